// Build identity, read from compile definitions and the environment.
#include "engine/platform/build_info.h"

#include <cstdlib>

#ifndef TIDELINE_VERSION
#error "TIDELINE_VERSION must be defined by the build"
#endif

namespace engine {

bool IsDevelopmentBuild() {
#ifndef NDEBUG
    return true;
#else
    // Read each time: it is asked rarely, and a test or launcher may set it after start-up.
    const char* flag = std::getenv("TIDELINE_DEVELOPMENT");
    return flag && std::string_view(flag) == "1";
#endif
}

std::string_view Version() { return TIDELINE_VERSION; }

}  // namespace engine
