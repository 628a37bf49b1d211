// Writing a content generator's output: a folder of JSON files that holds exactly what the
// generator makes, so a renamed or dropped row leaves no stale file behind.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace courses {

struct GeneratedFile {
    std::string name;  // without the folder and ".json"
    std::string text;
};

// Writes every file into `folder` (made if missing) and removes the folder's other .json
// files; the number of files written.
size_t WriteGeneratedFolder(const std::filesystem::path& folder,
                            const std::vector<GeneratedFile>& files);

}  // namespace courses
