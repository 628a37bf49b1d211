// The environments of the recipe as template files.
#pragma once

#include <string>
#include <vector>

#include "courses/course_table.h"
#include "courses/generated_folder.h"
#include "envgen/recipe.h"

namespace envgen {

using courses::GeneratedFile;

// The template text of one environment.
std::string GenerateEnvironment(const EnvironmentRecipe& recipe,
                                const courses::CourseTable& courses);
// Every environment of the recipe, in recipe order.
std::vector<GeneratedFile> GenerateEnvironments(const courses::CourseTable& courses);

}  // namespace envgen
