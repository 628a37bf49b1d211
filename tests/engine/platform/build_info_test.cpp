// Build identity as the game sees it.
#include <gtest/gtest.h>

#include "engine/platform/build_info.h"

namespace engine {
namespace {

TEST(BuildInfo, VersionAndDevelopmentFlag) {
    EXPECT_FALSE(Version().empty());
    EXPECT_EQ(Version(), TIDELINE_VERSION);
#ifndef NDEBUG
    EXPECT_TRUE(IsDevelopmentBuild());
#endif
}

}  // namespace
}  // namespace engine
