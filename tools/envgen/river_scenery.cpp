// The river: sloping banks and meadows either side of the lane water, reeds and rocks at the
// water's edge, woods, willows or pines, a stone bridge across, a jetty to start from and a
// wooded hill where the river bends out of sight.
#include <cmath>

#include "envgen/site.h"

namespace envgen {

namespace {

using namespace world;

// The meadow's level. The bank slope, both ends of the river, the bridge's ramps and the trees all
// take it from here, so they move together.
constexpr double GROUND_TOP = 0.4;
// The bank rises from under the water to the meadow, above the lane water's edge.
constexpr double BANK_FOOT = 9.0, BANK_FOOT_Y = -0.9;
// The distance from the centre line at which the slope reaches the meadow. Ends makes its slabs
// twice this wide to close the gap between the two banks.
constexpr double BANK_TOP = 10.4;
// The width of each meadow slab, not its outer edge: the slab starts at 10.3 and so ends at 65.3.
constexpr double GROUND_OUT = 55.0;
constexpr double BEHIND_X = 60.0, BEYOND_X = -560.0;
constexpr const char* MUD = "#8a7a55";
constexpr const char* ROCK = "#8c8f94";
constexpr const char* BARK = "#6b4a2a";
constexpr const char* STONE = "#b9a58a";
constexpr const char* IRON = "#3a3f48";

// Places the river's shapes into the site it holds by reference. The course runs towards negative
// x, y is up, and s is -1 or 1 for the two banks, multiplying each z and each tilt that has to be
// mirrored.
struct River {
    Site& site;

    // Any dressing other than meadow or pines gets the woodland's green.
    const char* Grass(Dressing d) const {
        return d == Dressing::MEADOW ? "#8cc65a" : d == Dressing::PINES ? "#5f9a48" : "#73b352";
    }

    void Banks(double s, Dressing dressing) {
        auto& ground = site.Mesh(s < 0 ? "BankLeft" : "BankRight", material::GROUND);
        const double len = BEHIND_X - BEYOND_X, xc = Mid(BEHIND_X, BEYOND_X);
        // The slope: a slab turned about x so its top runs from the foot to the meadow's edge.
        const double dz = BANK_TOP - BANK_FOOT, dy = GROUND_TOP - BANK_FOOT_Y;
        // The slope rises 1.3 over 1.4, which makes about 43 degrees. The sign of s in the
        // rotation makes each bank climb away from the water.
        const double angle = std::atan2(dy, dz) * 180.0 / 3.14159265358979;
        // The extra 0.6 lets the slab run 0.3 past the foot and the meadow's edge, so no crack
        // opens at either.
        const double width = std::hypot(dz, dy) + 0.6, thick = 0.6;
        const V3 rotation{s * -angle, 0, 0};
        const V3 normal = Turn({0, 1, 0}, rotation);
        const V3 topMid{xc, Mid(BANK_FOOT_Y, GROUND_TOP), s * Mid(BANK_FOOT, BANK_TOP)};
        // topMid lies on the surface wanted, but a box is placed by its centre, so it is pushed
        // back half its thickness along its own normal. Moving it straight down would shift the
        // slope sideways.
        ground.push_back(Box({len, thick, width}, topMid - normal * (thick * 0.5), MUD, rotation));
        ground.push_back(Box({len, 1.2, GROUND_OUT},
                             {xc, GROUND_TOP - 0.6, s * (BANK_TOP - 0.1 + GROUND_OUT * 0.5)},
                             Grass(dressing)));
    }

    // The ends of the lane water: a bank behind the start, and a hill where the river turns.
    void Ends() {
        // Both end slabs overlap the water by 1 so that no gap shows where they meet. They run
        // across both banks' width, and the grass follows the left dressing even if the right one
        // differs.
        const double end = site.course.waterEndX;
        auto& ground = site.Mesh("RiverEnds", material::GROUND);
        const char* grass = Grass(site.recipe.left);
        ground.push_back(Box({BEHIND_X - WATER_START_X + 1, 1.2, 2 * BANK_TOP},
                             {Mid(BEHIND_X, WATER_START_X - 1), GROUND_TOP - 0.6, 0}, grass));
        ground.push_back(Box({end - BEYOND_X + 1, 1.2, 2 * BANK_TOP},
                             {Mid(end + 1, BEYOND_X), GROUND_TOP - 0.6, 0}, grass));
        ground.push_back(Sphere({70, 36, 150}, {end - 28, -8, 0}, "#4f8a3f", 10, 5));
        auto& trees = site.Mesh("HillTrees", material::GROUND);
        // Trees stand on the hill by solving its ellipsoid for y. The half axes 35, 18 and 75 are
        // half the sphere's sizes, so a change to the hill must be made here too. At x = end - 28
        // and z = 0 the result is -8 + 18 = 10. The max keeps the root's argument from going
        // negative; with these ranges it gets no lower than about 0.067.
        for (int k = 0; k < 10; ++k) {
            const double z = site.scatter.Range(-55, 55), x = end - site.scatter.Range(6, 30);
            const double t = std::abs(z) / 75.0;
            const double y =
                -8 + 18 * std::sqrt(std::max(0.0, 1 - t * t - std::pow((x - end + 28) / 35, 2)));
            // Sunk by 0.5 so that the trunk meets the ground on a slope too.
            Pine(trees, {x, y - 0.5, z}, site.scatter.Range(6, 9));
        }
    }

    // spacing is the average step: 8 gives gaps of 4 to 12. BuildRiver passes 8 for the left bank
    // and 30 for the right, which leaves the right one much thinner.
    void Reeds(double s, double spacing) {
        auto& reeds = site.Mesh(s < 0 ? "ReedsLeft" : "ReedsRight", material::SCENERY);
        const char* greens[] = {"#5f8f3a", "#7aa848", "#4f7a34"};
        for (double x = 6.0; x > site.course.FinishX() - 40;
             x -= site.scatter.Range(spacing * 0.5, spacing * 1.5)) {
            const double z = s * site.scatter.Range(9.1, 9.7);
            const int blades = 2;
            for (int b = 0; b < blades; ++b) {
                const double h = site.scatter.Range(0.9, 1.6);
                const V3 tilt{site.scatter.Range(-12, 12), 0, site.scatter.Range(-12, 12)};
                const V3 base{x + site.scatter.Range(-0.4, 0.4), WATER_LINE - 0.1,
                              z + site.scatter.Range(-0.3, 0.3)};
                // The offset to the blade's middle is turned by the same tilt as the blade, so its
                // foot stays at base, just under the water line, and only the tip leans. The
                // reed's head below uses the same trick at 0.8 of the height.
                reeds.push_back(
                    Cone(0.12, h, base + Turn({0, h * 0.5, 0}, tilt), greens[b % 3], 4, tilt));
                if (b == 0 && site.scatter.Chance(0.5))
                    reeds.push_back(Cylinder(0.11, 0.3, base + Turn({0, h * 0.8, 0}, tilt),
                                             "#6b4a2a", 4, tilt));
            }
        }
    }

    void Rocks(double s) {
        auto& rocks = site.Mesh(s < 0 ? "RocksLeft" : "RocksRight", material::GROUND);
        for (double x = -8.0; x > site.course.FinishX() - 40; x -= site.scatter.Range(16, 34)) {
            // Size, wetness, position and then the step are drawn in this order. Only the chosen
            // branch of the position draws, so a rock costs the same number of draws either way.
            const double size = site.scatter.Range(0.6, 1.6);
            // Some at the water's edge (well clear of the lanes), the rest on the bank.
            const bool wet = site.scatter.Chance(0.4);
            const double z =
                s * (wet ? site.scatter.Range(7.6, 8.8) : site.scatter.Range(10.8, 15));
            // A rock in the water is centred a little under the surface, so one of size 1 shows
            // 0.35 above it. A rock on the bank is centred on the ground and thus half buried.
            const double y = wet ? WATER_LINE - size * 0.15 : GROUND_TOP;
            rocks.push_back(Sphere({size * 1.4, size, size * 1.2}, {x, y, z}, ROCK, 5, 3));
        }
    }

    void BroadTree(std::vector<Shape>& into, V3 base, double height) {
        const char* greens[] = {"#3f8a3a", "#4f9a3f", "#5fa845", "#3a7a3a"};
        const char* green = greens[site.scatter.Pick(4)];
        into.push_back(Cylinder(0.4, height * 0.5, base + V3{0, height * 0.25, 0}, BARK, 6));
        // The crown spans about 0.39 to 0.85 of the height and covers the trunk's end at 0.5. The
        // optional second ball reaches slightly above the nominal height.
        const double crown = height * 0.55;
        into.push_back(
            Sphere({crown, crown * 0.85, crown}, base + V3{0, height * 0.62, 0}, green, 6, 4));
        if (site.scatter.Chance(0.5))
            into.push_back(Sphere({crown * 0.7, crown * 0.6, crown * 0.7},
                                  base + V3{crown * 0.25, height * 0.88, -crown * 0.15}, green, 5,
                                  3));
    }

    void Willow(std::vector<Shape>& into, V3 base, double height) {
        into.push_back(Cylinder(0.55, height * 0.55, base + V3{0, height * 0.27, 0}, BARK, 6));
        into.push_back(Sphere({height * 0.9, height * 0.55, height * 0.9},
                              base + V3{0, height * 0.6, 0}, "#8ab84e", 7, 4));
        // A broad cylinder hangs below the crown, down to about 0.23 of the height, and gives the
        // drooping outline.
        into.push_back(
            Cylinder(height * 0.8, height * 0.35, base + V3{0, height * 0.4, 0}, "#7aa848", 8));
    }

    void Pine(std::vector<Shape>& into, V3 base, double height) {
        into.push_back(Cylinder(0.35, height * 0.3, base + V3{0, height * 0.15, 0}, BARK, 5));
        for (int tier = 0; tier < 2; ++tier) {
            // The second tier is narrower and 0.3 of the height further up, and the two overlap.
            // For a height of 8 the widths are 4.0 and 2.8 and the tips are at 5.8 and 8.2. Ends
            // uses this method for the hill's trees as well.
            const double w = height * (0.5 - 0.15 * tier), h = height * 0.55;
            into.push_back(Cone(w, h, base + V3{0, height * (0.45 + 0.3 * tier), 0},
                                tier % 2 ? "#2f6a36" : "#285c30", 7));
        }
    }

    void Trees(double s, Dressing dressing) {
        auto& trees = site.Mesh(s < 0 ? "TreesLeft" : "TreesRight", material::GROUND);
        // The side the race camera looks at is wooded densely, the other sparsely.
        const double spacing = (dressing == Dressing::MEADOW ? 16.0 : 10.0) * (s < 0 ? 1.0 : 2.5);
        for (double x = 10.0; x > site.course.FinishX() - 50;
             x -= site.scatter.Range(spacing * 0.6, spacing * 1.4)) {
            // Mostly near the bank; every third further out, towards the haze.
            const double z = s * (site.scatter.Chance(0.33) ? site.scatter.Range(30, 50)
                                                            : site.scatter.Range(13, 30));
            const V3 base{x, GROUND_TOP, z};
            switch (dressing) {
                case Dressing::MEADOW:
                    Willow(trees, base, site.scatter.Range(5, 7));
                    break;
                case Dressing::PINES:
                    Pine(trees, base, site.scatter.Range(6, 10));
                    if (site.scatter.Chance(0.3)) {
                        const double size = site.scatter.Range(1.5, 3);
                        trees.push_back(Sphere({size * 1.5, size, size * 1.3},
                                               {x + 3, GROUND_TOP, z - s * 2}, ROCK, 6, 4));
                    }
                    break;
                // Woodland, and any dressing from another zone, gets broad-leaved trees.
                default:
                    BroadTree(trees, base, site.scatter.Range(5, 8));
                    if (site.scatter.Chance(0.25))
                        trees.push_back(Sphere({2.2, 1.3, 2.0},
                                               {x + 2.5, GROUND_TOP + 0.4, z - s * 2}, "#4f8f3a", 6,
                                               4));
                    break;
            }
        }
        // Comes after the loop and takes no draws, so the cottage doesn't disturb the scatter.
        if (dressing == Dressing::MEADOW) Cottage(s);
    }

    // A cottage with a fence along the bank and a rowing boat at its jetty.
    void Cottage(double s) {
        auto& built = site.Mesh(s < 0 ? "CottageLeft" : "CottageRight", material::SCENERY);
        // A fifth of the way along plus 20: a course of length 100 puts it at x = -40.
        const double x = -0.2 * site.course.length - 20, z = s * 19.0;
        built.push_back(Box({7, 3.6, 5}, {x, GROUND_TOP + 1.8, z}, "#f1ece0"));
        built.push_back(
            Part("cone", {9.6, 3.2, 7.4}, {x, GROUND_TOP + 5.2, z}, "#c8463a", 4, {0, 45, 0}));
        built.push_back(
            Box({1.0, 1.9, 0.1}, {x + 1.5, GROUND_TOP + 0.95, z - s * 2.52}, "#6b4a2a"));
        built.push_back(Box({1.2, 2.2, 1.2}, {x - 2, GROUND_TOP + 6.2, z}, "#9a978c"));
        for (const double wx : {-2.0, 1.2})
            site.Glow(Box({1.1, 0.9, 0.1},
                          {wx + x - (wx < 0 ? 0.0 : -0.8), GROUND_TOP + 2.1, z - s * 2.56},
                          "#ffe9b8"));
        // Fourteen posts, from x + 14 down to x - 12, under a rail 28 long.
        for (double fx = x + 14; fx > x - 14; fx -= 2.0)
            built.push_back(Cylinder(0.12, 1.0, {fx, GROUND_TOP + 0.5, s * 11.6}, "#c89a62", 4));
        built.push_back(Box({28, 0.1, 0.08}, {x, GROUND_TOP + 0.8, s * 11.6}, "#c89a62"));
        auto& wood = site.Mesh(s < 0 ? "BoatJettyLeft" : "BoatJettyRight", material::WOOD);
        // Runs from the fence line at 11.6 out past the bank's foot to 7.6, with its top level
        // with the meadow. The boat lies 0.1 beside it.
        wood.push_back(Box({2.4, 0.2, 4.0}, {x + 8, GROUND_TOP - 0.1, s * 9.6}, "#c89a62"));
        wood.push_back(Box({3.4, 0.5, 1.3}, {x + 11, WATER_LINE + 0.1, s * 8.6}, "#e8332a"));
    }

    void Bridge() {
        // The fraction is measured from x = 0 towards the finish: 0.45 of a length of 200 gives
        // -90.
        const double x = -site.recipe.landmarkAt * site.course.length;
        auto& stone = site.Mesh("Bridge", material::GROUND);
        constexpr double DECK_BOTTOM = 6.0;  // clear of a jumping swimmer and the camera above it
        stone.push_back(Box({4.6, 0.8, 34}, {x, DECK_BOTTOM + 0.4, 0}, STONE));
        for (const double dx : {-2.1, 2.1})
            stone.push_back(Box({0.4, 0.9, 34}, {x + dx, DECK_BOTTOM + 1.25, 0}, STONE));
        for (const double s : {-1.0, 1.0}) {
            stone.push_back(
                Box({4.6, DECK_BOTTOM + 1, 3}, {x, (DECK_BOTTOM - 1) * 0.5, s * 11.8}, STONE));
            // The arch springs from the piers and meets the deck well outside the lanes.
            const double r = 14.0, cy = -6.5;
            double prevZ = 10.3, prevY = cy + std::sqrt(r * r - prevZ * prevZ);
            for (const double z : {9.0, 7.6, 6.4}) {
                const double y = cy + std::sqrt(r * r - z * z);
                const double len = std::hypot(prevZ - z, y - prevY);
                const double tilt = std::atan2(y - prevY, prevZ - z) * 180.0 / 3.14159265358979;
                stone.push_back(Box({4.4, 0.7, len + 0.2},
                                    {x, Mid(y, prevY) + 0.35, s * Mid(z, prevZ)}, "#a89478",
                                    {s * tilt, 0, 0}));
                // Fills the space between an arch piece and the deck. The last piece leaves only
                // about 0.049 and is skipped.
                if (DECK_BOTTOM - y > 0.05)
                    stone.push_back(Box({4.3, DECK_BOTTOM - y, prevZ - z},
                                        {x, Mid(DECK_BOTTOM, y), s * Mid(z, prevZ)}, STONE));
                prevZ = z;
                prevY = y;
            }
            // The road down to the meadows.
            const double rampDrop = DECK_BOTTOM + 0.8 - GROUND_TOP, rampLen = 22.0;
            const double rampTilt = std::atan2(rampDrop, rampLen) * 180.0 / 3.14159265358979;
            stone.push_back(Box({4.6, 0.8, std::hypot(rampLen, rampDrop)},
                                {x, GROUND_TOP + rampDrop * 0.5 - 0.4, s * (17 + rampLen * 0.5)},
                                STONE, {s * rampTilt, 0, 0}));
            for (const double dx : {-2.1, 2.1}) {
                site.Mesh("BridgeLamps", material::SCENERY)
                    .push_back(Cylinder(0.14, 1.6, {x + dx, DECK_BOTTOM + 2.5, s * 8}, IRON, 6));
                site.Lamp({x + dx, DECK_BOTTOM + 3.4, s * 8}, 0.4, "#ffe3a0", 2.2);
            }
        }
    }

    void Lanterns() {
        auto& posts = site.Mesh("Lanterns", material::SCENERY);
        for (double x = -12.0; x > site.course.FinishX() + 5; x -= 25.0)
            for (const double z : {-11.0, 11.0}) {
                // The left bank gets every lantern and the right every second one. The places -12,
                // -37 and -62 divide to 0.48, 1.48 and 2.48, which truncate to 0, 1 and 2, so the
                // middle one is left out on the right.
                if (z > 0 && static_cast<int>(-x / 25.0) % 2) continue;
                posts.push_back(Cylinder(0.16, 1.8, {x, GROUND_TOP + 0.9, z}, IRON, 6));
                posts.push_back(Box({0.4, 0.45, 0.4}, {x, GROUND_TOP + 2.0, z}, IRON));
                site.Lamp({x, GROUND_TOP + 2.0, z}, 0.32, "#ffd98a", 1.6);
            }
    }

    void Finish() {
        const double x = site.course.FinishX();
        auto& posts = site.Mesh("FinishPosts", material::SCENERY);
        for (const double z : {-11.5, 11.5}) {
            posts.push_back(Cylinder(0.4, 7.4, {x, GROUND_TOP + 3.7, z}, site.recipe.accent, 8));
            site.Lamp({x, GROUND_TOP + 7.6, z}, 0.5, "#ffe3a0", 2.4);
        }
        // Hangs between the inner sides of the posts, below their tops at 7.4 over the ground. The
        // line of floats below marks the same x on the water.
        FinishBanner(site, x, -11.3, 11.3, 6.6);
        site.Add(FloatLineAcross("FinishFloats", x, -9.7, 9.7, 0.34, "#e8332a"));
    }

    void Buoys() {
        // Channel marks, alternating sides, well outside the lanes.
        int k = 0;
        // An even k puts the buoy at -5.5 and an odd one at 5.5, so the first is at x = -45 on the
        // left and the second at -115 on the right. None is placed in the last 20 before the
        // finish.
        for (double x = -45.0; x > site.course.FinishX() + 20; x -= 70.0, ++k)
            site.Buoy({x, WATER_LINE, k % 2 ? 5.5 : -5.5});
    }
};

}  // namespace

// Reeds, Rocks, Trees and Ends share the site's scatter, and the left bank draws first. Any change
// in the number of draws on the left therefore moves the right bank's plants and the hill's trees
// as well.
void BuildRiver(Site& site) {
    River river{site};
    for (const double s : {-1.0, 1.0}) {
        const Dressing dressing = s < 0 ? site.recipe.left : site.recipe.right;
        river.Banks(s, dressing);
        river.Reeds(s, s < 0 ? 8.0 : 30.0);
        river.Rocks(s);
        river.Trees(s, dressing);
    }
    river.Ends();
    StartPier(site, -1.65, 1.65);
    river.Bridge();
    river.Lanterns();
    river.Finish();
    river.Buoys();
    site.StageBoard();
}

}  // namespace envgen
