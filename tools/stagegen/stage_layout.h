// Where everything of a stage goes, in course coordinates (x from the start, 0, to the finish,
// -length; z across, 0 on the racer's lane; y up, the water line at -0.2), worked out from its
// recipe row and its course, with the checks that keep a stage playable and inside its course.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "envgen/scene_node.h"
#include "stagegen/recipe.h"
#include "stagegen/stage_course.h"

namespace stagegen {

using envgen::V3;

// Heights the swimmer's body reaches (its capsule spans the pivot + 0.45 to + 0.95): at the
// surface the pivot is at -1, diving at -1.45, at the top of a jump at 2.
namespace heights {
inline constexpr double WATER_LINE = -0.2;
inline constexpr double SURFACE_GEM = -0.05;  // the gem template's riding height
inline constexpr double DEEP_GEM = -0.8;      // below a swimmer at the surface, in a diver's way
inline constexpr double ARC_LOW = 0.5;        // above the surface swimmer's reach
inline constexpr double ARC_HIGH = 1.5;
inline constexpr double TRAP_VOLUME = -1.0;  // the swimmer's pivot
}  // namespace heights

// Course distances the checks keep (units).
namespace clearance {
inline constexpr double START = 12.0;    // the start jump and first strokes: no trap
inline constexpr double FINISH = 8.0;    // no hazard this close to the finish
inline constexpr double BOARD = 15.0;    // the stage board stands on the left of the start
inline constexpr double TRAP_GAP = 4.0;  // between two trap volumes
inline constexpr double GEM_START = 3.0;
inline constexpr double GEM_FINISH = 2.0;
inline constexpr int MAX_GEMS = 60;
}  // namespace clearance

struct GemSpot {
    GemPattern pattern = GemPattern::LINE;
    V3 at;
};

struct Marker {
    V3 at;
    bool active = false;
    V3 scale;
};

struct TrapLayout {
    TrapKind kind = TrapKind::JUMP;
    Hazard hazard = Hazard::ANCHOR;
    bool left = false;
    double duration = 0.0;
    double at = 0.0;    // distance of the volume from the start
    double meet = 0.0;  // distance where the hazard meets the lane
    V3 volume;          // the trap object's position
    V3 boxCenter;
    V3 boxSize;
    std::optional<V3> start;  // the placements the event uses (the jumping shark uses none)
    std::optional<V3> end;
    V3 objectAt;  // where the moved object is authored (its start)
    V3 objectRotation;
    bool objectActive = true;
    std::optional<Marker> marker;
};

struct StageLayout {
    StageCourse course;
    Difficulty difficulty = Difficulty::EASY;
    std::vector<GemSpot> gems;
    std::vector<TrapLayout> traps;  // in recipe order
};

// The layout of `row` on its course, or nothing with `error` saying which item breaks which
// rule ("line N: stage S, jump at 95%: ...").
std::optional<StageLayout> LayOut(const StageRow& row, const courses::CourseTable& courses,
                                  std::string& error);

// How hard a stage presses: hazard events per 100 units of course, their mean tempo (1 / the
// event's duration) and the product of the two. The harmless fin counts for nothing.
struct CurveFigures {
    int events = 0;
    double density = 0.0;
    double tempo = 0.0;
    double pressure = 0.0;
};
CurveFigures Figures(const StageLayout& layout);

}  // namespace stagegen
