// The recipe of the 36 environments: one row per zone, difficulty and variant, saying what lines
// the course. The course itself (its length) comes from the course table and is shared by the
// three variants of a row's zone and difficulty.
#pragma once

#include <string>
#include <vector>

#include "courses/course_table.h"

namespace envgen {

using courses::Difficulty;
using courses::Family;

// What stands along one side of a course. Each zone has its own kinds.
enum class Dressing {
    // Pool
    STANDS,  // stepped stands full of spectators
    GARDEN,  // lawn, palms, sunshades and loungers
    HALL,    // the pool hall's wall with windows and banners
    // Ocean
    ISLANDS,  // sandy islets with palms
    HARBOUR,  // a lighthouse on its rock, moored sailing boats
    CLIFFS,   // a rocky coast with houses on top
    // River
    WOODLAND,  // broad-leaved trees
    MEADOW,    // willows, a cottage, a jetty
    PINES,     // dark pines between boulders
};

struct EnvironmentRecipe {
    Family family = Family::POOL;
    Difficulty difficulty = Difficulty::EASY;
    int variant = 1;                    // 1..3, as in the file name
    Dressing left = Dressing::STANDS;   // the -z side, the one the race camera looks at
    Dressing right = Dressing::STANDS;  // the +z side
    std::string accent;                 // flags, ropes, boards and banners: "#rrggbb"
    // Where the zone's landmark stands (the river's bridge, the ocean's cargo ship), as a
    // fraction of the course from the start.
    double landmarkAt = 0.5;
    unsigned seed = 1;  // the scatter of trees, rocks, reeds and islands

    // "EnvironmentPoolEasy1", "EnvironmentOceanHard6People3".
    std::string Name() const;
};

// Every environment, in file-name order within each family.
const std::vector<EnvironmentRecipe>& Recipes();

}  // namespace envgen
