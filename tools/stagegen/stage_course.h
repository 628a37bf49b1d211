// The course a stage is raced on, as the game picks it: the race format from the stage number,
// the zone from the progression (five stages in the pool, five in the ocean, and again), the
// environment family from the zone or the six-swimmer rule, its length from the course table.
#pragma once

#include "courses/course_table.h"

namespace stagegen {

enum class Format { SOLO, DUEL, SIX_SWIMMER };

struct StageCourse {
    int stage = 0;
    Format format = Format::SOLO;
    courses::Family family = courses::Family::POOL;  // the environment's
    courses::Difficulty difficulty = courses::Difficulty::EASY;
    double length = 0.0;  // from the start (x = 0) to the finish (x = -length)
};

// Every tenth stage races five rivals, every other fifth stage one.
Format FormatOf(int stage);
// The zone of the stages on show when `stage` is played: the zone advances at 6, 11, 16, ...
// and alternates between the pool and the ocean (the river is never reached).
courses::Family ZoneOf(int stage);
StageCourse CourseOf(int stage, courses::Difficulty difficulty,
                     const courses::CourseTable& courses);

}  // namespace stagegen
