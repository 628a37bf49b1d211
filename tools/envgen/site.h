// What a zone's scenery builder fills for one environment: merged meshes by name, lamps of the
// night lighting, lit buoys and whole objects, assembled at the end into the template with its
// Environment descriptor, start, finish and stage board.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "envgen/recipe.h"
#include "envgen/scatter.h"
#include "envgen/scene_node.h"

namespace envgen {

// Shared materials of every environment (content/Materials/Environment/).
namespace material {
inline const std::string SCENERY = "Materials/Environment/Scenery";  // plain, vertex colours
inline const std::string GROUND = "Materials/Environment/Ground";    // mottled: grass, rock, sand
inline const std::string TILES = "Materials/Environment/Tiles";      // pool deck
inline const std::string STRIPES = "Materials/Environment/Stripes";  // ropes and float lines
inline const std::string CROWD = "Materials/Environment/Crowd";      // rows of heads
inline const std::string WOOD = "Materials/Environment/Wood";        // planks
inline const std::string LAMP = "Materials/Environment/Lamp";        // a lamp's glow, unlit
inline const std::string HALO = "Materials/Environment/LampHalo";    // soft additive halo
// The sea around the lane water: the ocean water of that difficulty, flat and without a rim.
inline std::string OpenSea(Difficulty difficulty) {
    return "Materials/Environment/OpenSea" + std::string(courses::DifficultyWord(difficulty));
}
}  // namespace material

// The world every course shares (see content/ART_DIRECTION.md and the water templates).
namespace world {
inline constexpr double WATER_LINE = -0.2;
// The lane water surface (content/Prefabs/Water, one for each zone and difficulty): 20 wide,
// from 10 behind the start to 390 beyond it, or 430 for the open sea's hard courses, which end
// beyond 380.
inline constexpr double WATER_START_X = 10.0;
inline constexpr double WATER_HALF_WIDTH = 10.0;
double WaterEndX(Family family, Difficulty difficulty);
// The start jump ends 1.21 lower than it begins, at the swimming height (pivot y = -1).
inline constexpr double SPAWN_Y = 0.21;
// The racers lie on the start platform with their hands near x = -1; its top is just under them.
inline constexpr double START_EDGE_X = -1.0;
inline constexpr double PLATFORM_TOP = 0.66;
}  // namespace world

struct Course {
    double length = 0.0;
    bool sixSwimmers = false;
    double waterEndX = 0.0;  // where the lane water under the course ends

    double FinishX() const { return -length; }
    // The outermost racers across the course, relative to the start point: the duel's two at
    // +-0.35, or the six-swimmer rivals at -0.7 and 4.3 (the player at 2.9 between them).
    double LaneMinZ() const { return sixSwimmers ? -0.7 : -0.35; }
    double LaneMaxZ() const { return sixSwimmers ? 4.3 : 0.35; }
    // The race camera at the start (before the start jump): the board faces it.
    V3 StartCamera() const { return {2.65, world::SPAWN_Y + 2.57, sixSwimmers ? 3.5 : 1.0}; }
};

class Site {
public:
    Site(const EnvironmentRecipe& recipe, const Course& course);

    const EnvironmentRecipe& recipe;
    const Course& course;
    Scatter scatter;

    // The parts of the merged mesh object `name` (made with `material` on first use). The
    // reference stays valid while the site lives.
    std::vector<Shape>& Mesh(const std::string& name, const std::string& material);
    // Part of the night lighting: a glowing shape, and a halo around it when `halo` > 0 (its
    // diameter).
    void Glow(Shape shape, double halo = 0.0);
    // A round lamp of the night lighting.
    void Lamp(V3 at, double diameter, const std::string& color = "#ffe3a0", double halo = 1.8);
    // A lit buoy floating at `at` (its waterline); buoys are listed in the order they are made.
    void Buoy(V3 at);
    // The stage number board, floating at the water line beside the lanes, where the racers'
    // camera at the start sees it whole, turned to face that camera.
    void StageBoard();
    Node& Add(Node node);

    // The environment's template root.
    Node Assemble(const std::string& name);

private:
    struct Entry {
        Node node;
        std::string material;  // set for merged meshes
        std::vector<Shape> shapes;
    };
    std::deque<Entry> entries_;
    std::vector<Shape> glows_;
    std::vector<Shape> halos_;
    std::vector<Node> buoys_;
    Node board_;
};

// The zones' scenery.
void BuildPool(Site& site);
void BuildOcean(Site& site);
void BuildRiver(Site& site);

// Pieces more than one zone uses.
// A line of floats lying along x (from x0 to x1) at the water line.
Shape FloatLineAlongX(double x0, double x1, double z, double diameter, std::string color);
// Across the course (along z) at `x`: its own object, so the stripes run across the line too.
Node FloatLineAcross(std::string name, double x, double z0, double z1, double diameter,
                     std::string color);
// The finish banner across the course, from z0 to z1, at height `y`, with "FINISH" facing the
// racers.
void FinishBanner(Site& site, double x, double z0, double z1, double y);
// A start platform of planks on posts, its front edge at the start, spanning z0..z1.
void StartPier(Site& site, double z0, double z1);
// A palm tree of `height` standing at `base`, leaning a little at random; `size` scales its
// trunk and leaves.
void Palm(Site& site, std::vector<Shape>& into, V3 base, double height, double size);
// `v` turned by Euler degrees (z first, then x, then y, as the engine composes them).
V3 Turn(V3 v, V3 rotation);
// Where the top of a cylinder or cone of `height` at `center` turned by `rotation` ends up.
V3 TopOf(V3 center, double height, V3 rotation);
// Colours people wear, for crowds and boats.
inline const char* const CLOTHES[] = {"#e8332a", "#ffd21f", "#1f6fe0", "#2fbf4f", "#ff8a1f",
                                      "#e83aa8", "#8a4fd8", "#22c8e0", "#f4f4f0", "#2d3f5c"};

}  // namespace envgen
