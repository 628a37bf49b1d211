/*
 * Returns the first non-empty candidate as a path, without creating the directory; an environment
 * variable set to an empty string counts as unset.
 */
#include "engine/platform/data_dir.h"

#include <cstdlib>

namespace engine {

std::filesystem::path ResolveDataDir(const std::string& overrideDir) {
    if (!overrideDir.empty()) return std::filesystem::path(overrideDir);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tideline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "tideline";
    return std::filesystem::current_path() / ".tideline";
}

}  // namespace engine
