// tideline_envgen: writes the environment templates of the recipe into a folder.
//   tideline_envgen OUTPUT_DIR [COURSE_TABLE]
// Files of the folder that the recipe no longer makes are removed, so a renamed row leaves no
// stale environment behind.
#include <filesystem>
#include <iostream>

#include "envgen/environment_generator.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: tideline_envgen OUTPUT_DIR [COURSE_TABLE]\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[1];
    std::string error;
    const auto courses =
        courses::CourseTable::Load(argc > 2 ? argv[2] : TIDELINE_COURSE_TABLE, error);
    if (!courses) {
        std::cerr << error << "\n";
        return 1;
    }
    const size_t written =
        courses::WriteGeneratedFolder(out, envgen::GenerateEnvironments(*courses));
    std::cout << "wrote " << written << " environments to " << out.string() << "\n";
    return 0;
}
