// The stage recipe (tools/stages/recipe.txt): one row per stage with its difficulty, its trap
// events and its gem patterns, read into plain records. Where along the course things go is
// checked later, against the stage's course (stage_layout.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "courses/course_table.h"

namespace stagegen {

using courses::Difficulty;

inline constexpr int STAGE_COUNT = 90;

// The trap events a stage uses; the values are the game's TRAPS members. SHARK2 plays nothing
// and is refused.
enum class TrapKind { JUMP = 0, DIVE = 1, CHASE = 2, FLOAT = 3, SHARK = 4, SHARK_CHASE = 5 };
inline constexpr int TRAP_KIND_COUNT = 6;

// What a trap moves: a copy of the course object of that name (Prefabs/Obstacles/), except
// the fin, which is harmless.
enum class Hazard { ANCHOR, DIVER, BOAT, JETSKI, BUOY, FIN, SHARK };

enum class GemPattern {
    LINE,  // on the surface, where every swimmer passes
    DEEP,  // at dive depth: only a diving swimmer takes them
    ARC,   // an arch above the surface that only a jump reaches
};

// A distance along the course from the start: a share of the course ("40%") or units ("120").
struct Place {
    double value = 0.0;
    bool share = false;

    double Units(double courseLength) const { return share ? value / 100.0 * courseLength : value; }
};

struct TrapRow {
    TrapKind kind = TrapKind::JUMP;
    Hazard hazard = Hazard::ANCHOR;
    bool left = false;  // SHARK: waits on the left (-z) and jumps to the right
    Place at;           // where the swimmer sets it off
    double duration = 0.0;
    std::optional<double> lead;  // how far beyond `at` the hazard meets the lane; kind default
};

struct GemRow {
    GemPattern pattern = GemPattern::LINE;
    Place from;
    Place to;            // equal to `from` for an arc
    double every = 0.0;  // spacing in units; 0 for the pattern's default
};

struct StageRow {
    int line = 0;  // in the recipe file, for messages
    int stage = 0;
    Difficulty difficulty = Difficulty::EASY;
    std::vector<TrapRow> traps;
    std::vector<GemRow> gems;
};

struct Recipe {
    std::vector<StageRow> stages;  // stages 1 to 90, in order

    // Every stage exactly once, in order, each row well formed; or nothing with `error` set to
    // "line N: what is wrong".
    static std::optional<Recipe> Parse(std::string_view text, std::string& error);
    static std::optional<Recipe> Load(const std::filesystem::path& file, std::string& error);
};

// As the recipe writes them: "jump", "shark_chase"; "anchor", "jetski"; "line", "arc".
std::string_view TrapWord(TrapKind kind);
std::string_view HazardWord(Hazard hazard);
std::string_view PatternWord(GemPattern pattern);

}  // namespace stagegen
