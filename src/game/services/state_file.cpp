// Whole-file reads and replace-by-rename writes.
#include "game/services/state_file.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace game {

// A file that cannot be opened, an empty one and bad JSON all give the same discarded value;
// parsing does not throw.
nlohmann::json ReadStateFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return nlohmann::json(nlohmann::json::value_t::discarded);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

bool WriteStateFile(const std::filesystem::path& file, const nlohmann::json& state) {
    // This result is not returned: if the folder is still missing, opening the scratch file fails
    // below.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path scratch = file;
    scratch += ".tmp";
    {
        // The block closes the stream before the rename.
        std::ofstream out(scratch, std::ios::trunc);
        out << state.dump(2) << '\n';
        if (!out) return false;
    }
    std::filesystem::rename(scratch, file, ec);
    return !ec;
}

}  // namespace game
