// Where saves and logs live: --data-dir, else $XDG_DATA_HOME/tideline, else ~/.local/share/tideline.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

std::filesystem::path ResolveDataDir(const std::string& overrideDir = {});

}  // namespace engine
