// Reading a generator's input file.
#include "courses/text_file.h"

#include <fstream>
#include <sstream>

namespace courses {

// Copies the file in binary mode, so line endings stay unchanged. An empty file gives an empty
// string, not an error.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace courses
