// Build identity as the game sees it: a debug build is a development build, which is what
// switches the game's debug log lines on.
#include <gtest/gtest.h>

#include "engine/platform/build_info.h"

namespace engine {
namespace {

TEST(BuildInfo, DebugBuildsAreDevelopmentBuilds) {
    EXPECT_FALSE(Version().empty());
#ifndef NDEBUG
    EXPECT_TRUE(IsDevelopmentBuild());
#endif
}

}  // namespace
}  // namespace engine
