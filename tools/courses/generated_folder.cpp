// Writing a generator's output folder.
#include "courses/generated_folder.h"

#include <fstream>
#include <set>

namespace courses {

// Writes the files first, then deletes the .json entries directly in the folder whose paths were
// not just written. Both passes build paths from the same folder, so they compare equal.
size_t WriteGeneratedFolder(const std::filesystem::path& folder,
                            const std::vector<GeneratedFile>& files) {
    namespace fs = std::filesystem;
    fs::create_directories(folder);
    std::set<fs::path> written;
    for (const GeneratedFile& file : files) {
        const fs::path path = folder / (file.name + ".json");
        std::ofstream(path, std::ios::binary) << file.text;
        written.insert(path);
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".json" && !written.count(entry.path()))
            fs::remove(entry.path());
    // Files sharing a name count once.
    return written.size();
}

}  // namespace courses
