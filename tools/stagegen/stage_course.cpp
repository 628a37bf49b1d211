// The race format, zone and course length of a stage.
#include "stagegen/stage_course.h"

namespace stagegen {

// CourseOf derives the format first because a six-swimmer stage takes its own course family
// instead of its zone's, and family and difficulty together pick the length.
Format FormatOf(int stage) {
    // Multiples of ten are multiples of five too, so this test comes first: 20 is six-swimmer, 15
    // a duel.
    if (stage % 10 == 0) return Format::SIX_SWIMMER;
    if (stage % 5 == 0) return Format::DUEL;
    return Format::SOLO;
}

courses::Family ZoneOf(int stage) {
    return ((stage - 1) / 5) % 2 == 0 ? courses::Family::POOL : courses::Family::OCEAN;
}

StageCourse CourseOf(int stage, courses::Difficulty difficulty,
                     const courses::CourseTable& courses) {
    StageCourse course;
    course.stage = stage;
    course.format = FormatOf(stage);
    course.family =
        course.format == Format::SIX_SWIMMER ? courses::Family::OCEAN_6PEOPLE : ZoneOf(stage);
    course.difficulty = difficulty;
    course.length = courses.Length(course.family, difficulty);
    return course;
}

}  // namespace stagegen
