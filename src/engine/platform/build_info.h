// What kind of build is running: development tools on or off, and the version string.
#pragma once

#include <string_view>

namespace engine {

// True in builds without NDEBUG, or when the environment has TIDELINE_DEVELOPMENT=1.
bool IsDevelopmentBuild();

// The project version the build was configured with (TIDELINE_VERSION).
std::string_view Version();

}  // namespace engine
