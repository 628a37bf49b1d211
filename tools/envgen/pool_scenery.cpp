// The pool: a tiled deck around the lane water, lane ropes, start blocks, backstroke flags,
// floodlights, and along each side stands, a garden or the pool hall.
#include <cmath>

#include "envgen/site.h"

namespace envgen {

namespace {

using namespace world;

// Height of the tiles and the base level for nearly everything that stands on the deck: the
// methods below add half a shape's height to it, because shapes are placed by their centre.
constexpr double DECK_TOP = 0.15;
constexpr double DECK_BOTTOM = -1.2;
constexpr double EDGE = 9.8;         // the deck's edge over the lane water
constexpr double DECK_OUTER = 16.0;  // where the side's dressing begins
constexpr double BACK_X = 18.0;      // the deck behind the start
// Has to lie beyond DeckEnd(), or the park slab in Grounds gets a negative length. With the deck
// ending 19 past the wall, that holds as long as wallX stays above -376.
constexpr double END_X = -395.0;     // the deck beyond the end wall covers the rest of the water
// Centre lines of the start blocks, 4 apart. ROPES holds the midpoints, so -6 lies halfway between
// -8 and -4. Move one array and the other has to follow, or a rope runs into a block's lane.
constexpr double LANES[] = {-8.0, -4.0, 0.0, 4.0, 8.0};
// Ropes between lanes 4 wide: clear of every lane a race uses (solo, duel and six-swimmer).
constexpr double ROPES[] = {-6.0, -2.0, 2.0, 6.0};

constexpr const char* TILE = "#e8f8fa";
constexpr const char* COPING = "#1a9fb8";
constexpr const char* TOUCH_PAD = "#ffd21f";
constexpr const char* STEEL = "#c9d0d6";
constexpr const char* IRON = "#4a525c";
constexpr const char* CONCRETE = "#c7ced6";
constexpr const char* LAWN = "#79c35c";

// Places the pool's shapes from two inputs: the site that collects them and the wall's x. The race
// runs towards negative x, so a length is the near end minus the far end. y points up, z runs
// across, and a parameter s of -1 or 1 picks the side and mirrors the offsets. The site is held by
// reference and has to outlive the struct.
struct Pool {
    Site& site;
    double wallX;  // the end wall's face, just beyond the finish

    // The tiled deck ends behind the end stands; a park covers the rest of the water.
    double DeckEnd() const { return wallX - 19.0; }
    // With wallX = -100 the deck ends at -119, which gives a length of 18 + 119 = 137 and a centre
    // at -50.5.
    double Length() const { return BACK_X - DeckEnd(); }
    double CentreX() const { return Mid(BACK_X, DeckEnd()); }

    // Four slabs leave a rectangular hole for the water: two long ones beside it, and one across
    // each end that fills only the width between them. They meet edge to edge, so EDGE and the two
    // wall positions must stay the same in all four.
    void Deck() {
        auto& deck = site.Mesh("Deck", material::TILES);
        const double height = DECK_TOP - DECK_BOTTOM, y = Mid(DECK_TOP, DECK_BOTTOM);
        for (const double s : {-1.0, 1.0}) {
            deck.push_back(Box({Length(), height, DECK_OUTER - EDGE},
                               {CentreX(), y, s * Mid(EDGE, DECK_OUTER)}, TILE));
            // The coping lies on the tiles: its centre is 0.03 above DECK_TOP and it is 0.06
            // thick, so it starts at the tile surface. The 0.25 offset is half its width, which
            // keeps its inner side flush with the water's edge.
            deck.push_back(Box({START_EDGE_X - wallX, 0.06, 0.5},
                               {Mid(START_EDGE_X, wallX), DECK_TOP + 0.03, s * (EDGE + 0.25)},
                               COPING));
        }
        deck.push_back(Box({BACK_X - START_EDGE_X, height, 2 * EDGE},
                           {Mid(BACK_X, START_EDGE_X), y, 0}, TILE));
        deck.push_back(
            Box({wallX - DeckEnd(), height, 2 * EDGE}, {Mid(wallX, DeckEnd()), y, 0}, TILE));
        // The offsets have opposite signs because the deck lies at larger x behind the start but
        // at smaller x behind the end wall. Each strip thus rests on tiles and not over the water.
        for (const double x : {START_EDGE_X + 0.25, wallX - 0.25})
            deck.push_back(Box({0.5, 0.06, 2 * EDGE}, {x, DECK_TOP + 0.03, 0}, COPING));
        // Touch pads on both walls, the finish one facing the racers.
        deck.push_back(Box({0.12, 0.44, 2 * EDGE - 0.4}, {wallX + 0.04, -0.1, 0}, TOUCH_PAD));
        // Mirrors the finish pad: 0.02 of its thickness sits inside the wall and 0.10 stands out
        // into the pool. Its top is at 0.12, just under the tiles at 0.15.
        deck.push_back(
            Box({0.12, 0.44, 2 * EDGE - 0.4}, {START_EDGE_X - 0.04, -0.1, 0}, TOUCH_PAD));
    }

    // Lawns beside the pool and a park beyond its end, with trees.
    void Grounds() {
        // Both lawn slabs are centred so that their tops come out at 0.16: 0.01 + 0.15 beside the
        // pool, and -0.64 + 0.8 for the thicker one beyond its end. Change one thickness without
        // its centre and a step appears between them.
        auto& lawn = site.Mesh("Grounds", material::GROUND);
        constexpr double OUT = 50.0, Y = DECK_TOP - 0.14;
        for (const double s : {-1.0, 1.0})
            lawn.push_back(Box({Length(), 0.3, OUT - DECK_OUTER},
                               {CentreX(), Y, s * Mid(DECK_OUTER, OUT)}, LAWN));
        lawn.push_back(
            Box({DeckEnd() - END_X, 1.6, 2 * OUT}, {Mid(DeckEnd(), END_X), Y - 0.65, 0}, LAWN));
        // The trees start 6 beyond the deck and stop 5 short of the park's end. Both the gap and
        // the size come from the site's scatter, so the number of trees, and with it the number of
        // draws taken before the later methods run, depends on the seed.
        for (double x = DeckEnd() - 6.0; x > END_X + 5; x -= site.scatter.Range(9, 16)) {
            const V3 base{x, DECK_TOP, site.scatter.Range(-40, 40)};
            // The trunk reaches 0.5 of h and the crown spans 0.4 to 0.9 of it, so the two overlap
            // at any size. For h = 6 the trunk ends at 3.0 and the crown runs from 2.4 to 5.4.
            const double h = site.scatter.Range(4, 7);
            lawn.push_back(Cylinder(0.4, h * 0.5, base + V3{0, h * 0.25, 0}, "#6b4a2a", 6));
            lawn.push_back(
                Sphere({h * 0.6, h * 0.5, h * 0.6}, base + V3{0, h * 0.65, 0}, "#4f9a3f", 7, 5));
        }
    }

    void LaneRopes() {
        auto& ropes = site.Mesh("LaneRopes", material::STRIPES);
        // The outer ropes are yellow unless the accent is that same yellow, in which case they
        // turn blue to stay distinct from the inner pair. The test compares the colour's text, so
        // the accent has to be spelled exactly like this.
        const std::string outer = site.recipe.accent == "#ffd21f" ? "#1f6fe0" : "#ffd21f";
        // Red floats mark the last five metres before each wall.
        const double x0 = START_EDGE_X - 5.0, x1 = wallX + 5.0;
        // Each rope is three pieces that meet at x0 and x1: a coloured middle and a red piece at
        // either end. The ropes at -2 and 2 pass the test against 4 and take the accent; those at
        // -6 and 6 take the outer colour.
        for (const double z : ROPES) {
            ropes.push_back(
                FloatLineAlongX(x0, x1, z, 0.18, std::abs(z) < 4 ? site.recipe.accent : outer));
            ropes.push_back(FloatLineAlongX(START_EDGE_X, x0, z, 0.19, "#e8332a"));
            ropes.push_back(FloatLineAlongX(x1, wallX, z, 0.19, "#e8332a"));
        }
    }

    void StartBlocks() {
        auto& blocks = site.Mesh("StartBlocks", material::SCENERY);
        for (const double z : LANES) {
            const double width = z == 0.0 ? 1.4 : 1.0;  // the middle one holds both duel racers
            // The plate's top is exactly PLATFORM_TOP, since its centre sits half its thickness
            // lower. It reaches 0.05 out over the water's edge.
            blocks.push_back(
                Box({2.0, 0.12, width}, {START_EDGE_X + 0.95, PLATFORM_TOP - 0.06, z}, "#f4f4f0"));
            // The height left between the tiles and the underside of the 0.12 thick plate, so the
            // stand fills the gap whatever PLATFORM_TOP is. PLATFORM_TOP must therefore be more
            // than 0.27.
            const double stand = PLATFORM_TOP - 0.12 - DECK_TOP;
            blocks.push_back(Box({0.9, stand, width * 0.7},
                                 {START_EDGE_X + 1.3, DECK_TOP + stand * 0.5, z},
                                 site.recipe.accent));
            blocks.push_back(Box({0.08, 0.3, 0.5}, {START_EDGE_X - 0.03, PLATFORM_TOP - 0.3, z},
                                 site.recipe.accent));
        }
    }

    // Pennant lines across the pool five metres from each wall.
    void Flags() {
        auto& flags = site.Mesh("Flags", material::SCENERY);
        const std::string colours[] = {site.recipe.accent, "#ffffff", "#1f6fe0", "#ffffff"};
        for (const double x : {START_EDGE_X - 5.0, wallX + 5.0}) {
            for (const double z : {-12.4, 12.4})
                flags.push_back(Cylinder(0.14, 3.9, {x, DECK_TOP + 1.95, z}, STEEL, 6));
            // A cylinder stands upright by default; the quarter turn about x lays it along z. Its
            // length, 24.8, is the distance between the posts at -12.4 and 12.4.
            flags.push_back(Cylinder(0.05, 24.8, {x, 3.9, 0}, IRON, 4, {90, 0, 0}));
            int k = 0;
            // Gives 24 pennants, from -11.5 to 11.5. The bound is a little over 11.5 so that
            // rounding can't drop the last one. The half turn points the cones down, with their
            // wide ends just below the line.
            for (double z = -11.5; z <= 11.51; z += 1.0, ++k)
                flags.push_back(
                    Part("cone", {0.06, 0.5, 0.42}, {x, 3.62, z}, colours[k % 4], 4, {180, 0, 0}));
        }
    }

    void Lamps() {
        auto& posts = site.Mesh("DeckLamps", material::SCENERY);
        for (double x = -12.0; x > wallX + 6.0; x -= 24.0)
            for (const double z : {-10.9, 10.9}) {
                posts.push_back(Cylinder(0.16, 0.9, {x, DECK_TOP + 0.45, z}, IRON, 6));
                site.Lamp({x, DECK_TOP + 1.05, z}, 0.34, "#ffe3a0", 1.4);
            }
    }

    // z is the distance from the centre line without a sign; s puts the towers on their side. Each
    // dressing passes its own distance: 28.3 behind the stands, 34 in the garden, and 19 for the
    // hall, where the posts rise through the building's roof.
    void Floodlights(double s, double z) {
        auto& towers = site.Mesh("Floodlights", material::SCENERY);
        for (double x = -20.0; x > wallX - 10.0; x -= 80.0) {
            towers.push_back(Cylinder(0.5, 15.0, {x, DECK_TOP + 7.5, s * z}, STEEL, 6));
            towers.push_back(Box({3.4, 1.6, 0.6}, {x, DECK_TOP + 15.6, s * z}, IRON));
            // Subtracting from z before multiplying by s moves the panel towards the water on both
            // sides. It ends 0.08 in front of the lamp housing's face, so the housing doesn't
            // cover it.
            site.Glow(Box({3.1, 1.3, 0.1}, {x, DECK_TOP + 15.6, s * (z - 0.33)}, "#fff6d8"), 6.0);
        }
    }

    // Stands across the far end, facing the finish: where the race ends, and a wall to the view.
    void EndStands() {
        // This reference is still used after the next Mesh call and beside Glow calls, as in
        // several methods here. It relies on the site keeping earlier meshes where they are when
        // it adds another.
        auto& steps = site.Mesh("EndStands", material::SCENERY);
        auto& crowd = site.Mesh("EndCrowd", material::CROWD);
        constexpr int ROWS = 6;
        const double front = wallX - 6.0, width = 2 * DECK_OUTER;
        for (int i = 0; i < ROWS; ++i) {
            // Each row is a full block from the deck up, 0.7 higher and 2.0 further back than the
            // one before, so the first is 0.7 high and the sixth 4.2. The two blocks of spectators
            // leave an aisle 1.6 wide in the middle.
            const double h = 0.7 * (i + 1), x = front - 1.0 - 2.0 * i;
            steps.push_back(Box({2.0, h, width}, {x, DECK_TOP + h * 0.5, 0}, CONCRETE));
            for (const double z : {-8.0, 8.0})
                crowd.push_back(Box({0.9, 0.75, 14.4}, {x - 0.4, DECK_TOP + h + 0.375, z},
                                    CLOTHES[site.scatter.Pick(10)]));
        }
        // Six rows of 2.0 behind a front at wallX - 6 put this at wallX - 18.3, and the wall's far
        // face at wallX - 18.6. DeckEnd() is wallX - 19, so another row would need a longer deck.
        const double back = front - 2.0 * ROWS - 0.3;
        steps.push_back(Box({0.6, 7.0, width}, {back, DECK_TOP + 3.5, 0}, "#e9edf0"));
        steps.push_back(Box({0.7, 0.5, width}, {back, DECK_TOP + 6.9, 0}, site.recipe.accent));
        // The scoreboard over the middle aisle.
        steps.push_back(Box({0.4, 3.0, 7.0}, {back + 0.5, DECK_TOP + 9.0, 0}, "#14233d"));
        steps.push_back(Box({0.5, 3.3, 7.3}, {back + 0.3, DECK_TOP + 9.0, 0}, site.recipe.accent));
        // Its front is 0.045 ahead of the dark panel's, which in turn stands 0.15 out from the
        // accent frame. That order in depth keeps all three visible.
        site.Glow(Box({0.05, 2.4, 6.2}, {back + 0.72, DECK_TOP + 9.0, 0}, "#fff1b0"));
    }

    void FinishGantry() {
        const double x = wallX - 1.5;
        auto& posts = site.Mesh("FinishPosts", material::SCENERY);
        for (const double z : {-11.8, 11.8}) {
            posts.push_back(Cylinder(0.32, 6.8, {x, DECK_TOP + 3.4, z}, STEEL, 8));
            site.Lamp({x, DECK_TOP + 7.0, z}, 0.5, "#ffe3a0", 2.4);
        }
        FinishBanner(site, x, -11.6, 11.6, 6.0);
    }

    // Along the course beside the pool, the way the race camera sees it: from the start to
    // just past the end wall.
    double SideStart() const { return -3.0; }
    // Has to be smaller than SideStart(), as the stands take the difference as their length.
    double SideEnd() const { return wallX - 1.0; }

    void Stands(double s) {
        auto& steps = site.Mesh(s < 0 ? "StandsLeft" : "StandsRight", material::SCENERY);
        auto& crowd = site.Mesh(s < 0 ? "CrowdLeft" : "CrowdRight", material::CROWD);
        const double len = SideStart() - SideEnd(), xc = Mid(SideStart(), SideEnd());
        constexpr int ROWS = 5;
        constexpr double BAY = 24.0, AISLE = 1.6;
        for (int i = 0; i < ROWS; ++i) {
            const double h = 0.7 * (i + 1);
            steps.push_back(Box({len, h, 2.0},
                                {xc, DECK_TOP + h * 0.5, s * (DECK_OUTER + 1.0 + 2.0 * i)},
                                CONCRETE));
        }
        const std::string boards[] = {site.recipe.accent, "#ffffff", "#2d3f5c"};
        int bay = 0;
        // Only whole bays get spectators, boards and a post; a remainder shorter than 24 at the
        // far end keeps bare steps. The first bay runs from -3 to -27 and its people from -3.8 to
        // -26.2, so neighbouring bays leave an aisle of 1.6 between them.
        for (double x0 = SideStart(); x0 - BAY > SideEnd() - 0.01; x0 -= BAY, ++bay) {
            const double bx = x0 - BAY * 0.5, bayLen = BAY - AISLE;
            for (int i = 0; i < ROWS; ++i) {
                const double top = DECK_TOP + 0.7 * (i + 1);
                if (site.scatter.Chance(0.88))
                    crowd.push_back(Box({bayLen, 0.75, 0.9},
                                        {bx, top + 0.375, s * (DECK_OUTER + 1.4 + 2.0 * i)},
                                        CLOTHES[site.scatter.Pick(10)]));
                else
                    steps.push_back(Box({bayLen, 0.45, 0.8},
                                        {bx, top + 0.225, s * (DECK_OUTER + 1.4 + 2.0 * i)},
                                        site.recipe.accent));
            }
            // Advertising boards along the deck, and the roof's posts in the aisles.
            steps.push_back(Box({bayLen, 0.8, 0.15}, {bx, DECK_TOP + 0.4, s * (DECK_OUTER - 0.25)},
                                boards[bay % 3]));
            steps.push_back(
                Cylinder(0.3, 7.4, {x0, DECK_TOP + 3.7, s * (DECK_OUTER + 0.4)}, STEEL, 6));
        }
        // 16 + 10 + 0.3 = 26.3, which puts the inner face of the 0.6 thick wall right against the
        // last row.
        const double back = DECK_OUTER + 2.0 * ROWS + 0.3;
        steps.push_back(Box({len, 6.0, 0.6}, {xc, DECK_TOP + 3.0, s * back}, "#e9edf0"));
        steps.push_back(Box({len, 0.5, 0.7}, {xc, DECK_TOP + 5.9, s * back}, site.recipe.accent));
        steps.push_back(
            Box({len, 0.35, 11.5}, {xc, DECK_TOP + 7.6, s * (DECK_OUTER + 5.5)}, "#f2f4f6"));
        Floodlights(s, back + 2.0);
    }

    void Garden(double s) {
        auto& ground = site.Mesh(s < 0 ? "GardenLeft" : "GardenRight", material::GROUND);
        auto& things = site.Mesh(s < 0 ? "SunshadesLeft" : "SunshadesRight", material::SCENERY);
        ground.push_back(
            Box({Length(), 1.4, 1.4}, {CentreX(), DECK_TOP + 0.7, s * 40.0}, "#3f8a3a"));
        // An odd k plants only its palm. Since just even values reach the sunshade, k % 4
        // alternates the colours: white for 0, the accent for 2, white for 4.
        int k = 0;
        for (double x = SideStart() - 4.0; x > SideEnd(); x -= 14.0, ++k) {
            // Drawn before the call: the order of a call's arguments is the compiler's choice,
            // and GCC's differs between x86-64 and ARM64 (it moved every palm there).
            const double height = site.scatter.Range(4.2, 5.6);
            // Braces evaluate their values from left to right, so these two draws keep their order
            // on every compiler. Parentheses of a constructor call would not promise that.
            const V3 base{x + site.scatter.Range(-3, 3), DECK_TOP,
                          s * site.scatter.Range(18.5, 23.0)};
            Palm(site, ground, base, height, 1.0);
            if (k % 2) continue;
            // A sunshade over two loungers, between the palms.
            const double sx = x - 7.0, sz = s * 18.2;
            things.push_back(Cylinder(0.08, 2.4, {sx, DECK_TOP + 1.2, sz}, "#f4f4f0", 5));
            things.push_back(Cone(2.6, 0.7, {sx, DECK_TOP + 2.55, sz},
                                  k % 4 ? site.recipe.accent : "#ffffff", 8));
            for (const double dx : {-0.6, 0.6})
                things.push_back(Box({0.7, 0.2, 1.9}, {sx + dx, DECK_TOP + 0.35, sz - s * 0.2},
                                     "#f4f4f0", {-s * 8, 0, 0}));
        }
        // A beach bar near the start.
        auto& bar = site.Mesh(s < 0 ? "BarLeft" : "BarRight", material::WOOD);
        bar.push_back(Box({4.0, 2.6, 3.0}, {-22.0, DECK_TOP + 1.3, s * 27.0}, "#c89a62"));
        // A cone with four sides serves as a pyramid roof, turned 45 degrees to line up with the
        // walls. At 3.6 with a height of 2.0, its base rests on the bar's top at 2.6.
        bar.push_back(Part("cone", {6.4, 2.0, 5.4}, {-22.0, DECK_TOP + 3.6, s * 27.0}, "#d9b56a", 4,
                           {0, 45, 0}));
        site.Lamp({-19.8, DECK_TOP + 2.2, s * 25.4}, 0.3);
        Floodlights(s, 34.0);
    }

    void Hall(double s) {
        auto& hall = site.Mesh(s < 0 ? "HallLeft" : "HallRight", material::SCENERY);
        // face is the wall's pool side, and everything hung on it subtracts a multiple of s to
        // come out towards the water. z is the middle of the wall, which is 1.0 thick.
        const double face = s * DECK_OUTER, z = s * (DECK_OUTER + 0.5);
        hall.push_back(Box({Length(), 9.5, 1.0}, {CentreX(), DECK_TOP + 4.75, z}, "#f1ece0"));
        hall.push_back(Box({Length(), 0.6, 1.1}, {CentreX(), DECK_TOP + 0.3, z}, "#5a6470"));
        hall.push_back(
            Box({Length(), 0.5, 1.4}, {CentreX(), DECK_TOP + 9.6, z}, site.recipe.accent));
        // The rest of the building behind its pool-side wall, its outer windows one long band.
        constexpr double DEPTH = 14.0;
        const double body = s * (DECK_OUTER + 1.0 + DEPTH * 0.5);
        hall.push_back(Box({Length(), 9.0, DEPTH}, {CentreX(), DECK_TOP + 4.5, body}, "#e6e0d2"));
        hall.push_back(
            Box({Length(), 0.4, DEPTH + 0.4}, {CentreX(), DECK_TOP + 9.2, body}, "#b9b4a8"));
        hall.push_back(Box({Length() - 4.0, 2.2, 0.1},
                           {CentreX(), DECK_TOP + 5.0, s * (DECK_OUTER + 1.0 + DEPTH + 0.05)},
                           "#2b4a6b"));
        int k = 0;
        // Windows are 5 wide and 8 apart, which leaves gaps of 3 centred at x - 4. Banners hang in
        // every second gap. Plants stand in the gaps for k = 1, 4, 7 and so on; where both fall
        // together, the banner ends well above the plant.
        for (double x = SideStart() - 2.0; x > SideEnd(); x -= 8.0, ++k) {
            hall.push_back(Box({5.0, 3.0, 0.1}, {x, DECK_TOP + 5.6, face - s * 0.03}, "#2b4a6b"));
            site.Glow(Box({4.8, 2.8, 0.05}, {x, DECK_TOP + 5.6, face - s * 0.09}, "#ffe9b8"));
            if (k % 2 == 0)
                hall.push_back(Box({1.4, 3.4, 0.08}, {x - 4.0, DECK_TOP + 5.6, face - s * 0.05},
                                   k % 4 ? site.recipe.accent : "#1f6fe0"));
            // Potted plants along the wall.
            if (k % 3 == 1) {
                hall.push_back(
                    Cylinder(0.7, 0.7, {x - 4.0, DECK_TOP + 0.35, face - s * 0.6}, "#c8643c", 8));
                hall.push_back(Sphere({1.2, 1.1, 1.2}, {x - 4.0, DECK_TOP + 1.2, face - s * 0.6},
                                      "#3f8a3a", 7, 4));
            }
        }
        // The clock, facing the pool, near the start.
        hall.push_back(
            Cylinder(2.4, 0.2, {-16.0, DECK_TOP + 7.9, face - s * 0.1}, "#ffffff", 12, {90, 0, 0}));
        hall.push_back(
            Box({0.12, 0.9, 0.06}, {-16.0, DECK_TOP + 8.25, face - s * 0.22}, "#1b2230"));
        hall.push_back(Box({0.7, 0.12, 0.06}, {-16.3, DECK_TOP + 7.9, face - s * 0.22}, "#1b2230"));
        // A lifeguard's chair half-way.
        const double cx = wallX * 0.5, cz = s * 14.2;
        for (const double dx : {-0.45, 0.45})
            for (const double dz : {-0.45, 0.45})
                hall.push_back(
                    Cylinder(0.1, 2.2, {cx + dx, DECK_TOP + 1.1, cz + dz}, "#f4f4f0", 5));
        hall.push_back(Box({1.1, 0.15, 1.1}, {cx, DECK_TOP + 2.2, cz}, "#e8332a"));
        // The back rest is on the side away from the water, so the chair faces the pool on either
        // side.
        hall.push_back(Box({1.1, 0.9, 0.12}, {cx, DECK_TOP + 2.7, cz + s * 0.5}, "#e8332a"));
        Floodlights(s, 19.0);
    }
};

}  // namespace

// Grounds, the side dressings and EndStands draw from one scatter in turn. Reordering these calls,
// or adding a draw to one, changes what the later ones place even with the same seed.
void BuildPool(Site& site) {
    Pool pool{site, site.course.FinishX() - 0.5};
    pool.Deck();
    pool.Grounds();
    pool.LaneRopes();
    pool.StartBlocks();
    pool.Flags();
    pool.Lamps();
    for (const double s : {-1.0, 1.0}) {
        // The negative side takes the recipe's left. A dressing that belongs to another zone isn't
        // rejected: it ends up in the default and gives a hall.
        switch (s < 0 ? site.recipe.left : site.recipe.right) {
            case Dressing::STANDS:
                pool.Stands(s);
                break;
            case Dressing::GARDEN:
                pool.Garden(s);
                break;
            default:
                pool.Hall(s);
                break;
        }
    }
    pool.EndStands();
    pool.FinishGantry();
    site.StageBoard();
}

}  // namespace envgen
