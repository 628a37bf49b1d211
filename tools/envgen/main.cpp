// tideline_envgen: writes the environment templates of the recipe into a folder.
//   tideline_envgen OUTPUT_DIR [COURSE_TABLE]
// Files of the folder that the recipe no longer makes are removed, so a renamed row leaves no
// stale environment behind.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>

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
    fs::create_directories(out);
    std::set<fs::path> written;
    for (const envgen::GeneratedFile& file : envgen::GenerateEnvironments(*courses)) {
        const fs::path path = out / (file.name + ".json");
        std::ofstream(path, std::ios::binary) << file.text;
        written.insert(path);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(out))
        if (entry.path().extension() == ".json" && !written.count(entry.path()))
            fs::remove(entry.path());
    std::cout << "wrote " << written.size() << " environments to " << out.string() << "\n";
    return 0;
}
