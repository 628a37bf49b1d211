// The open sea: sea all round the lane water, float lines along it, lit buoys, a start pier, the
// finish gate, a cargo ship, and islands, a harbour or cliffs on each side.
#include <cmath>

#include "envgen/site.h"

namespace envgen {

namespace {

using namespace world;

// The sea around the lane water, a little below it so the two never fight.
constexpr double SEA_Y = -0.45;
constexpr double SEA_REACH = 170.0;  // from the lane water's edge out to the fog
constexpr double SEA_BEHIND = 60.0;  // behind the start
constexpr double SEA_AHEAD = 560.0;  // beyond the start, past the lane water's end
constexpr const char* SAND = "#f2d49b";
constexpr const char* ROCK = "#8c8a84";
constexpr const char* WHITE = "#f4f4f0";
constexpr const char* IRON = "#3a3f48";

struct Ocean {
    Site& site;

    double L() const { return site.course.length; }
    bool Six() const { return site.course.sixSwimmers; }
    // Buoys and the finish gate stand this far out from the outermost lanes: clear of them
    // and of the jumping sharks' lane edges.
    double LeftMarks() const { return Six() ? -3.4 : -5.5; }
    double RightMarks() const { return Six() ? 8.2 : 5.5; }

    void Sea() {
        auto& sea = site.Mesh("OpenSea", material::OpenSea(site.recipe.difficulty));
        const double x0 = WATER_START_X + SEA_BEHIND, x1 = -SEA_AHEAD;
        for (const double s : {-1.0, 1.0})
            sea.push_back(Plane(x0 - x1, SEA_REACH,
                                {Mid(x0, x1), SEA_Y, s * (WATER_HALF_WIDTH + SEA_REACH * 0.5)},
                                ""));
        sea.push_back(Plane(SEA_BEHIND, 2 * WATER_HALF_WIDTH,
                            {WATER_START_X + SEA_BEHIND * 0.5, SEA_Y, 0}, ""));
        const double end = site.course.waterEndX;
        sea.push_back(Plane(end - x1, 2 * WATER_HALF_WIDTH, {Mid(end, x1), SEA_Y, 0}, ""));
    }

    void FloatLines() {
        auto& lines = site.Mesh("FloatLines", material::STRIPES);
        // Along both edges of the lane water, where it meets the open sea.
        for (const double s : {-1.0, 1.0})
            lines.push_back(FloatLineAlongX(WATER_START_X, site.course.waterEndX,
                                            s * (WATER_HALF_WIDTH - 0.05), 0.36,
                                            site.recipe.accent));
        if (!Six()) return;
        // The six-swimmer field: its lanes in two groups of three, roped apart and along
        // their outer sides.
        for (const double z : {-1.7, 1.8, 5.2})
            lines.push_back(
                FloatLineAlongX(START_EDGE_X, site.course.FinishX(), z, 0.22, site.recipe.accent));
    }

    void Buoys() {
        for (double x = -30.0; x > site.course.FinishX() + 15.0; x -= 60.0) {
            site.Buoy({x, WATER_LINE, LeftMarks()});
            if (x - 30.0 > site.course.FinishX() + 15.0)
                site.Buoy({x - 30.0, WATER_LINE, RightMarks()});
        }
    }

    void FinishGate() {
        const double x = site.course.FinishX();
        const double z0 = LeftMarks() + 0.8, z1 = RightMarks() - 0.8;
        auto& gate = site.Mesh("FinishGate", material::SCENERY);
        for (const double z : {z0 - 0.8, z1 + 0.8}) {
            gate.push_back(Cylinder(1.1, 7.6, {x, 3.4, z}, site.recipe.accent, 10));
            gate.push_back(Cylinder(1.14, 0.5, {x, 2.0, z}, "#ffffff", 10));
            gate.push_back(Sphere({1.3, 1.0, 1.3}, {x, 7.3, z}, site.recipe.accent, 10, 5));
            site.Lamp({x, 8.0, z}, 0.5, "#ffe3a0", 2.6);
        }
        FinishBanner(site, x, z0 - 0.8, z1 + 0.8, 6.4);
        site.Add(FloatLineAcross("FinishFloats", x, z0, z1, 0.34, "#e8332a"));
    }

    void Ship() {
        // Parallel to the course, on the side the race camera looks at, at the recipe's place.
        Node ship = Node::Named(
            "CargoShip", {-site.recipe.landmarkAt * L(), 0, Six() ? -33.0 : -30.0}, {0, 6, 0});
        ship.components.push_back(
            Json{{"type", "CargoShipLight"}, {"fields", {{"shipLight", "CargoShip/Lamps"}}}});
        std::vector<Shape> hull = {
            Box({56, 4.4, 11}, {0, 1.2, 0}, "#8a2a22"),
            Box({56.2, 1.4, 11.2}, {0, 3.7, 0}, "#1b2a4a"),
            Box({7.8, 4.4, 7.8}, {-28, 1.2, 0}, "#8a2a22", {0, 45, 0}),
            Box({7.9, 1.4, 7.9}, {-28, 3.7, 0}, "#1b2a4a", {0, 45, 0}),
            Cylinder(11, 5.8, {28, 1.9, 0}, "#1b2a4a", 10),
            Box({60, 0.3, 10.6}, {-1, 4.4, 0}, "#5c6b5a"),
            Box({6, 7, 10}, {25, 8.0, 0}, "#f4f4f0"),
            Box({6.1, 1.0, 10.1}, {25, 10.4, 0}, "#24303f"),
            Cylinder(2.4, 4.2, {28.5, 13.4, 0}, "#f4f4f0", 8),
            Cylinder(2.5, 1.0, {28.5, 14.6, 0}, site.recipe.accent, 8),
            Cylinder(0.35, 9, {-25, 9.0, 0}, "#d8d8d0", 6),
            Cylinder(0.3, 5, {23, 13.8, 0}, "#d8d8d0", 6),
        };
        const char* boxes[] = {"#c8463a", "#2f6fb8", "#e88a2a", "#3f8a4a", "#8c9096", "#d8b03a"};
        for (double x = -21; x < 19; x += 6.5)
            for (const double z : {-2.6, 2.6}) {
                const int stack = 1 + site.scatter.Pick(3);
                for (int level = 0; level < stack; ++level)
                    hull.push_back(Box({6.1, 2.5, 2.4}, {x, 5.8 + 2.55 * level, z},
                                       boxes[site.scatter.Pick(6)]));
            }
        ship.Add(MeshNode("Hull", material::SCENERY, std::move(hull)));
        // The lamps the ship shows at night: masthead, stern, bridge windows, deck floods.
        Node lamps = MeshNode("Lamps", material::LAMP,
                              {Sphere({0.6, 0.6, 0.6}, {-25, 13.8, 0}, "#fff6d8", 6, 4),
                               Sphere({0.6, 0.6, 0.6}, {23, 16.6, 0}, "#fff6d8", 6, 4),
                               Sphere({0.5, 0.5, 0.5}, {33.5, 5.2, 0}, "#fff6d8", 6, 4),
                               Box({6.2, 0.7, 10.2}, {25, 10.4, 0}, "#ffe9b8"),
                               Sphere({0.5, 0.5, 0.5}, {-28, 5.0, -4.6}, "#e8332a", 6, 4),
                               Sphere({0.5, 0.5, 0.5}, {-28, 5.0, 4.6}, "#2fbf4f", 6, 4)});
        lamps.Add(MeshNode("Halos", material::HALO,
                           {Sphere({4, 4, 4}, {-25, 13.8, 0}, "#ffe3a0", 8, 6),
                            Sphere({4, 4, 4}, {23, 16.6, 0}, "#ffe3a0", 8, 6),
                            Sphere({3, 3, 3}, {33.5, 5.2, 0}, "#ffe3a0", 8, 6)}));
        ship.Add(std::move(lamps));
        site.Add(std::move(ship));
    }

    // Sandy islets with a green crown and palms, from near the course out into the haze.
    void Islands(double s, double x0, double x1) {
        auto& land = site.Mesh(s < 0 ? "IslandsLeft" : "IslandsRight", material::GROUND);
        for (double x = x0; x > x1; x -= site.scatter.Range(38, 58)) {
            const double z = s * site.scatter.Range(28, 62), w = site.scatter.Range(10, 22);
            const double d = w * site.scatter.Range(0.6, 1.0), h = site.scatter.Range(3, 7);
            land.push_back(Sphere({w + 5, 1.6, d + 5}, {x, SEA_Y, z}, SAND, 10, 4));
            land.push_back(Sphere({w, h, d}, {x, SEA_Y, z}, "#5fae4a", 9, 5));
            const int palms = 1 + site.scatter.Pick(3);
            for (int p = 0; p < palms; ++p) {
                // Drawn in separate statements so every compiler takes them in this order.
                const double height = site.scatter.Range(4, 6.5);
                const V3 base{x + site.scatter.Range(-w, w) * 0.35, SEA_Y + h * 0.35,
                              z + site.scatter.Range(-d, d) * 0.3};
                Palm(site, land, base, height, 1.25);
            }
        }
        // Rocks just off the lane water, close enough to pass.
        for (double x = x0 - 20; x > x1; x -= site.scatter.Range(45, 80)) {
            const double size = site.scatter.Range(1.2, 2.6);
            land.push_back(Sphere({size * 1.4, size, size * 1.2},
                                  {x, SEA_Y, s * site.scatter.Range(15, 22)}, ROCK, 6, 4));
        }
    }

    void Harbour(double s, double x0, double x1) {
        auto& land = site.Mesh(s < 0 ? "HarbourLeft" : "HarbourRight", material::GROUND);
        auto& built =
            site.Mesh(s < 0 ? "HarbourBuiltLeft" : "HarbourBuiltRight", material::SCENERY);
        // The lighthouse on its rock, a quarter along the course.
        const double lx = -0.25 * L(), lz = s * 40.0;
        land.push_back(Sphere({18, 4, 14}, {lx, SEA_Y, lz}, ROCK, 8, 4));
        for (int band = 0; band < 4; ++band)
            built.push_back(Cylinder(3.0 - 0.2 * band, 3.2, {lx, 2.6 + 3.2 * band, lz},
                                     band % 2 ? "#e8332a" : WHITE, 10));
        built.push_back(Cylinder(3.6, 0.4, {lx, 15.0, lz}, IRON, 10));
        built.push_back(Cylinder(1.8, 1.6, {lx, 16.0, lz}, "#24303f", 8));
        built.push_back(Cone(2.6, 1.6, {lx, 17.6, lz}, "#e8332a", 8));
        site.Lamp({lx, 16.0, lz}, 2.0, "#fff6d8", 9.0);
        // A breakwater with a beacon at its head, and moored sailing boats.
        const double bz = s * 52.0;
        built.push_back(Box({120, 2.5, 5}, {lx - 70, 0.6, bz}, "#9a978c"));
        built.push_back(Cylinder(1.2, 4, {lx - 130, 3.0, bz}, "#2fbf4f", 8));
        site.Lamp({lx - 130, 5.4, bz}, 0.8, "#9bffb0", 3.5);
        for (double x = x0; x > x1; x -= site.scatter.Range(30, 55)) {
            const double z = s * site.scatter.Range(16, 30), heading = site.scatter.Range(-30, 30);
            const char* hullColour =
                site.scatter.Chance(0.5) ? WHITE : CLOTHES[site.scatter.Pick(8)];
            built.push_back(Box({5.5, 1.1, 1.9}, {x, SEA_Y + 0.3, z}, hullColour, {0, heading, 0}));
            built.push_back(Cylinder(0.14, 7.5, {x, SEA_Y + 4.5, z}, "#d8d8d0", 5));
            built.push_back(Part("cone", {0.08, 6.0, 3.4}, {x, SEA_Y + 4.2, z}, "#ffffff", 4,
                                 {0, heading + 90, 0}));
        }
    }

    // A rocky coast with white houses on top, out in the haze.
    void Cliffs(double s, double x0, double x1) {
        auto& land = site.Mesh(s < 0 ? "CliffsLeft" : "CliffsRight", material::GROUND);
        auto& houses = site.Mesh(s < 0 ? "HousesLeft" : "HousesRight", material::SCENERY);
        for (double x = x0 + 40; x > x1 - 60; x -= site.scatter.Range(16, 26)) {
            const double z = s * site.scatter.Range(48, 58), h = site.scatter.Range(7, 17);
            const double w = site.scatter.Range(14, 28), turn = site.scatter.Range(-25, 25);
            land.push_back(Box({w, h, 14}, {x, SEA_Y + h * 0.5 - 1, z}, "#a08a6c", {0, turn, 0}));
            land.push_back(Box({w + 1, 1.2, 15}, {x, SEA_Y + h - 0.8, z}, "#6aa84f", {0, turn, 0}));
            // Green hills behind the cliff tops and fallen rocks at their feet break the line.
            land.push_back(
                Sphere({w * 1.4, h * 0.9, 22}, {x, SEA_Y + h - 3, z + s * 12}, "#5f9a48", 8, 4));
            land.push_back(
                Sphere({5, 2.6, 4}, {x + site.scatter.Range(-6, 6), SEA_Y, z - s * 8}, ROCK, 6, 3));
            if (site.scatter.Chance(0.35)) continue;
            const double hx = x + site.scatter.Range(-5, 5), hz = z - s * 3, top = SEA_Y + h - 0.2;
            houses.push_back(Box({4, 3, 3.5}, {hx, top + 1.5, hz}, WHITE));
            houses.push_back(
                Part("cone", {5.4, 2, 4.8}, {hx, top + 4, hz}, "#c8463a", 4, {0, 45, 0}));
            site.Glow(Box({1.2, 1.0, 0.1}, {hx, top + 1.6, hz - s * 1.78}, "#ffe9b8"));
        }
        for (double x = x0; x > x1; x -= site.scatter.Range(40, 70)) {
            const double size = site.scatter.Range(1.5, 3.5);
            land.push_back(Sphere({size * 1.5, size, size * 1.2},
                                  {x, SEA_Y, s * site.scatter.Range(16, 30)}, ROCK, 6, 4));
        }
    }

    void Side(double s, Dressing dressing) {
        const double x0 = -10.0, x1 = site.course.FinishX() - 50.0;
        switch (dressing) {
            case Dressing::HARBOUR:
                Harbour(s, x0, x1);
                break;
            case Dressing::CLIFFS:
                Cliffs(s, x0, x1);
                break;
            default:
                Islands(s, x0, x1);
                break;
        }
    }
};

}  // namespace

void BuildOcean(Site& site) {
    Ocean ocean{site};
    ocean.Sea();
    ocean.FloatLines();
    ocean.Buoys();
    StartPier(site, site.course.LaneMinZ() - 1.3, site.course.LaneMaxZ() + 1.3);
    ocean.FinishGate();
    ocean.Ship();
    ocean.Side(-1.0, site.recipe.left);
    ocean.Side(1.0, site.recipe.right);
    site.StageBoard();
}

}  // namespace envgen
