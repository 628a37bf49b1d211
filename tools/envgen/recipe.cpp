// The environments, row by row. Change a row and run `make environments` to write the files.
#include "envgen/recipe.h"

namespace envgen {

namespace {

// Bright accents of the player suits (content/ART_DIRECTION.md).
constexpr const char* RED = "#e8332a";
// The pool's lane ropes compare the accent with this exact text to choose the outer ropes' colour.
// A change here has to be repeated there, or a yellow accent gives four ropes of nearly one
// colour.
constexpr const char* YELLOW = "#ffd21f";
// The pool also uses this value directly, for every fourth pennant and for some of the hall's
// banners. With a blue accent the pennants therefore simply alternate blue and white.
constexpr const char* BLUE = "#1f6fe0";
constexpr const char* GREEN = "#2fbf4f";
constexpr const char* ORANGE = "#ff8a1f";
constexpr const char* MAGENTA = "#e83aa8";
constexpr const char* PURPLE = "#8a4fd8";
constexpr const char* CYAN = "#22c8e0";

using enum Dressing;
// Short names for the enum values, so that a table row fits on one line. The dressings need none,
// because the using declaration above brings their names in directly.
constexpr Family POOL = Family::POOL;
constexpr Family OCEAN = Family::OCEAN;
constexpr Family RIVER = Family::RIVER;
// A family of its own and not a flag on OCEAN, so its rows can reuse the same difficulties and
// variants without clashing with the ocean's.
constexpr Family OCEAN6 = Family::OCEAN_6PEOPLE;
constexpr Difficulty EASY = Difficulty::EASY;
constexpr Difficulty NORMAL = Difficulty::NORMAL;
constexpr Difficulty HARD = Difficulty::HARD;

}  // namespace

// Builds the name from family, difficulty and variant alone. Two rows that share all three would
// get the same name, however much their dressings or seeds differ, so each combination may appear
// only once in the table.
std::string EnvironmentRecipe::Name() const {
    // Made a std::string first so that + can join it to the literals below.
    const std::string difficultyWord(courses::DifficultyWord(difficulty));
    const std::string number = std::to_string(variant);
    // Here the difficulty stands in the middle of the family's words, between Ocean and 6People,
    // so the general form can't produce it. Hard with variant 3 gives
    // EnvironmentOceanHard6People3.
    if (family == Family::OCEAN_6PEOPLE)
        return "EnvironmentOcean" + difficultyWord + "6People" + number;
    // The other families put their word first: pool, easy and variant 1 give EnvironmentPoolEasy1.
    return "Environment" + std::string(courses::FamilyWord(family)) + difficultyWord + number;
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference. It holds 4 families by 3 difficulties by 3 variants, 36 rows. The fields of a row
// must follow the order of the struct, as designated initializers require. Pool rows leave out
// landmarkAt and get its default of 0.5. A seed encodes its row: hundreds for the family's place
// in the table, tens for the difficulty counted from 0, units for the variant, so the river's hard
// variant 2 has 322. A new seed rearranges the scattered scenery and nothing else.
const std::vector<EnvironmentRecipe>& Recipes() {
    // One row per environment, kept on one line each.
    // clang-format off
    static const std::vector<EnvironmentRecipe> rows = {
        // The pool: stands, gardens or the hall along each side; flags in the accent colour.
        {.family = POOL, .difficulty = EASY, .variant = 1, .left = STANDS, .right = GARDEN, .accent = BLUE, .seed = 101},
        {.family = POOL, .difficulty = EASY, .variant = 2, .left = GARDEN, .right = STANDS, .accent = RED, .seed = 102},
        {.family = POOL, .difficulty = EASY, .variant = 3, .left = HALL, .right = GARDEN, .accent = YELLOW, .seed = 103},
        {.family = POOL, .difficulty = NORMAL, .variant = 1, .left = STANDS, .right = HALL, .accent = GREEN, .seed = 111},
        {.family = POOL, .difficulty = NORMAL, .variant = 2, .left = GARDEN, .right = GARDEN, .accent = ORANGE, .seed = 112},
        {.family = POOL, .difficulty = NORMAL, .variant = 3, .left = HALL, .right = STANDS, .accent = MAGENTA, .seed = 113},
        {.family = POOL, .difficulty = HARD, .variant = 1, .left = STANDS, .right = STANDS, .accent = RED, .seed = 121},
        {.family = POOL, .difficulty = HARD, .variant = 2, .left = GARDEN, .right = HALL, .accent = PURPLE, .seed = 122},
        {.family = POOL, .difficulty = HARD, .variant = 3, .left = HALL, .right = HALL, .accent = CYAN, .seed = 123},

        // The open sea: what lies on each side, and where along the course the cargo ship is.
        {.family = OCEAN, .difficulty = EASY, .variant = 1, .left = ISLANDS, .right = HARBOUR, .accent = YELLOW, .landmarkAt = 0.35, .seed = 201},
        {.family = OCEAN, .difficulty = EASY, .variant = 2, .left = HARBOUR, .right = ISLANDS, .accent = ORANGE, .landmarkAt = 0.6, .seed = 202},
        {.family = OCEAN, .difficulty = EASY, .variant = 3, .left = CLIFFS, .right = ISLANDS, .accent = RED, .landmarkAt = 0.8, .seed = 203},
        {.family = OCEAN, .difficulty = NORMAL, .variant = 1, .left = ISLANDS, .right = CLIFFS, .accent = ORANGE, .landmarkAt = 0.5, .seed = 211},
        {.family = OCEAN, .difficulty = NORMAL, .variant = 2, .left = HARBOUR, .right = HARBOUR, .accent = YELLOW, .landmarkAt = 0.3, .seed = 212},
        {.family = OCEAN, .difficulty = NORMAL, .variant = 3, .left = CLIFFS, .right = HARBOUR, .accent = MAGENTA, .landmarkAt = 0.7, .seed = 213},
        {.family = OCEAN, .difficulty = HARD, .variant = 1, .left = ISLANDS, .right = ISLANDS, .accent = RED, .landmarkAt = 0.65, .seed = 221},
        {.family = OCEAN, .difficulty = HARD, .variant = 2, .left = HARBOUR, .right = CLIFFS, .accent = ORANGE, .landmarkAt = 0.4, .seed = 222},
        {.family = OCEAN, .difficulty = HARD, .variant = 3, .left = CLIFFS, .right = CLIFFS, .accent = YELLOW, .landmarkAt = 0.85, .seed = 223},

        // The river: the banks' woods, and where the bridge crosses.
        {.family = RIVER, .difficulty = EASY, .variant = 1, .left = WOODLAND, .right = MEADOW, .accent = RED, .landmarkAt = 0.45, .seed = 301},
        {.family = RIVER, .difficulty = EASY, .variant = 2, .left = MEADOW, .right = PINES, .accent = YELLOW, .landmarkAt = 0.7, .seed = 302},
        {.family = RIVER, .difficulty = EASY, .variant = 3, .left = PINES, .right = WOODLAND, .accent = BLUE, .landmarkAt = 0.3, .seed = 303},
        {.family = RIVER, .difficulty = NORMAL, .variant = 1, .left = WOODLAND, .right = PINES, .accent = ORANGE, .landmarkAt = 0.6, .seed = 311},
        {.family = RIVER, .difficulty = NORMAL, .variant = 2, .left = MEADOW, .right = WOODLAND, .accent = MAGENTA, .landmarkAt = 0.35, .seed = 312},
        {.family = RIVER, .difficulty = NORMAL, .variant = 3, .left = PINES, .right = MEADOW, .accent = RED, .landmarkAt = 0.8, .seed = 313},
        {.family = RIVER, .difficulty = HARD, .variant = 1, .left = WOODLAND, .right = WOODLAND, .accent = PURPLE, .landmarkAt = 0.5, .seed = 321},
        {.family = RIVER, .difficulty = HARD, .variant = 2, .left = MEADOW, .right = MEADOW, .accent = CYAN, .landmarkAt = 0.75, .seed = 322},
        {.family = RIVER, .difficulty = HARD, .variant = 3, .left = PINES, .right = PINES, .accent = ORANGE, .landmarkAt = 0.4, .seed = 323},

        // The six-swimmer races: the open sea with its lanes roped apart.
        {.family = OCEAN6, .difficulty = EASY, .variant = 1, .left = ISLANDS, .right = CLIFFS, .accent = MAGENTA, .landmarkAt = 0.45, .seed = 401},
        {.family = OCEAN6, .difficulty = EASY, .variant = 2, .left = HARBOUR, .right = ISLANDS, .accent = YELLOW, .landmarkAt = 0.7, .seed = 402},
        {.family = OCEAN6, .difficulty = EASY, .variant = 3, .left = CLIFFS, .right = HARBOUR, .accent = ORANGE, .landmarkAt = 0.3, .seed = 403},
        {.family = OCEAN6, .difficulty = NORMAL, .variant = 1, .left = ISLANDS, .right = HARBOUR, .accent = RED, .landmarkAt = 0.6, .seed = 411},
        {.family = OCEAN6, .difficulty = NORMAL, .variant = 2, .left = HARBOUR, .right = CLIFFS, .accent = MAGENTA, .landmarkAt = 0.35, .seed = 412},
        {.family = OCEAN6, .difficulty = NORMAL, .variant = 3, .left = CLIFFS, .right = ISLANDS, .accent = YELLOW, .landmarkAt = 0.75, .seed = 413},
        {.family = OCEAN6, .difficulty = HARD, .variant = 1, .left = ISLANDS, .right = ISLANDS, .accent = ORANGE, .landmarkAt = 0.5, .seed = 421},
        {.family = OCEAN6, .difficulty = HARD, .variant = 2, .left = HARBOUR, .right = HARBOUR, .accent = RED, .landmarkAt = 0.8, .seed = 422},
        {.family = OCEAN6, .difficulty = HARD, .variant = 3, .left = CLIFFS, .right = CLIFFS, .accent = MAGENTA, .landmarkAt = 0.4, .seed = 423},
    };
    // clang-format on
    return rows;
}

}  // namespace envgen
