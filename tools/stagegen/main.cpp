// tideline_stagegen: writes the stage templates of the recipe into a folder.
//   tideline_stagegen OUTPUT_DIR [RECIPE [CONTENT_DIR [COURSE_TABLE]]]
//   tideline_stagegen --curve [RECIPE ...]    prints each stage's course and pressure instead
// Files of the folder that the recipe no longer makes are removed.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "stagegen/stage_generator.h"

namespace {

// Turns the command line into either a folder of generated stage files or a printed table of
// figures. main loads the recipe, the course table and the object templates in that order, each
// only if the one before succeeded, with one error string shared by all. With --curve it then
// hands recipe and courses to PrintCurve; otherwise it generates the stages and writes them out.
// The exit code is 2 for wrong usage, 1 for a failed load, layout or generation, and 0 on success.
const char* FormatWord(stagegen::Format format) {
    switch (format) {
        case stagegen::Format::SOLO:
            return "solo";
        case stagegen::Format::DUEL:
            return "duel";
        case stagegen::Format::SIX_SWIMMER:
            return "six";
    }
    return "";
}

// Each row is printed as soon as its stage is laid out, so a failure partway leaves the earlier
// rows on stdout and returns 1.
int PrintCurve(const stagegen::Recipe& recipe, const courses::CourseTable& courses) {
    std::printf(
        "stage  format  family        difficulty  length  events  per100  tempo  pressure\n");
    for (const stagegen::StageRow& row : recipe.stages) {
        std::string error;
        const auto layout = stagegen::LayOut(row, courses, error);
        if (!layout) {
            std::cerr << error << "\n";
            return 1;
        }
        const stagegen::CurveFigures f = stagegen::Figures(*layout);
        std::printf("%5d  %-6s  %-12s  %-10s  %6.0f  %6d  %6.2f  %5.2f  %8.3f\n", row.stage,
                    FormatWord(layout->course.format),
                    std::string(courses::FamilyWord(layout->course.family)).c_str(),
                    std::string(courses::DifficultyWord(row.difficulty)).c_str(),
                    layout->course.length, f.events, f.density, f.tempo, f.pressure);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const bool curve = argc > 1 && std::string(argv[1]) == "--curve";
    const int first = curve ? 2 : 1;
    const int given = argc - first;
    if ((!curve && given < 1) || given > (curve ? 3 : 4)) {
        std::cerr << "usage: tideline_stagegen OUTPUT_DIR [RECIPE [CONTENT_DIR [COURSE_TABLE]]]\n"
                     "       tideline_stagegen --curve [RECIPE [CONTENT_DIR [COURSE_TABLE]]]\n";
        return 2;
    }
    const auto arg = [&](int i, const char* fallback) {
        return first + i < argc ? fs::path(argv[first + i]) : fs::path(fallback);
    };
    // Positions passed to arg count the output folder as 0. The offset cancels the extra option
    // word: the recipe is arg(1) from first = 1, or arg(0) from first = 2, which is argv[2] both
    // ways.
    const int offset = curve ? -1 : 0;  // --curve takes no output folder
    std::string error;
    const auto recipe = stagegen::Recipe::Load(arg(1 + offset, TIDELINE_STAGE_RECIPE), error);
    // A skipped load leaves `error` alone, so the message printed below is that of the first
    // failure.
    const auto courses =
        recipe ? courses::CourseTable::Load(arg(3 + offset, TIDELINE_COURSE_TABLE), error)
               : std::nullopt;
    const auto objects =
        courses ? stagegen::CourseObjects::Load(arg(2 + offset, TIDELINE_CONTENT_DIR), error)
                : std::nullopt;
    if (!objects) {
        std::cerr << error << "\n";
        return 1;
    }
    if (curve) return PrintCurve(*recipe, *courses);

    const auto files = stagegen::GenerateStages(*recipe, *courses, *objects, error);
    if (!files) {
        std::cerr << error << "\n";
        return 1;
    }
    const fs::path out = argv[first];
    const size_t written = courses::WriteGeneratedFolder(out, *files);
    std::cout << "wrote " << written << " stages to " << out.string() << "\n";
    return 0;
}
