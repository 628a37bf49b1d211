// The stage templates of the recipe: a StageData root over a gem group and a trap group, each
// trap a volume with the placements, marker and course object its event moves.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "courses/course_table.h"
#include "courses/generated_folder.h"
#include "stagegen/course_objects.h"
#include "stagegen/recipe.h"
#include "stagegen/stage_layout.h"

namespace stagegen {

using courses::GeneratedFile;

// The game's OBSTACLE value a hazard reports when it ends a run, and the tag the swimmer dies
// on; none for the harmless fin.
struct HazardKind {
    int obstacleType = 0;
    const char* tag = "";
};
std::optional<HazardKind> KindOf(Hazard hazard);

// "Stage12".
std::string StageName(int stage);

// The template of one laid-out stage.
Json StageTemplate(const StageLayout& layout, const CourseObjects& objects);

// Every stage of the recipe in order, or nothing with `error` naming the first row that does not
// fit its course.
std::optional<std::vector<GeneratedFile>> GenerateStages(const Recipe& recipe,
                                                         const courses::CourseTable& courses,
                                                         const CourseObjects& objects,
                                                         std::string& error);

}  // namespace stagegen
