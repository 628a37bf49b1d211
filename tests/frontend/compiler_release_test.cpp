// When the renderer lets the shader compiler go: once per idle stretch after a build, never
// while programs are still being built frame after frame.
#include "frontend/compiler_release.h"

#include <gtest/gtest.h>

#include <vector>

namespace frontend {
namespace {

// The frames (1-based, counted from the start) at whose end a release is due.
std::vector<int> ReleaseFrames(const std::vector<int>& buildFrames, int frames) {
    CompilerRelease release;
    std::vector<int> due;
    for (int frame = 1; frame <= frames; ++frame) {
        for (int built : buildFrames)
            if (built == frame) release.Built();
        if (release.FrameEnded()) due.push_back(frame);
    }
    return due;
}

TEST(CompilerRelease, WaitsForAStretchWithoutBuildsAndReleasesOnce) {
    constexpr int IDLE = CompilerRelease::IDLE_FRAMES;
    struct Case {
        const char* what;
        std::vector<int> builds;
        std::vector<int> releases;
    } cases[] = {
        {"nothing built", {}, {}},
        {"one build", {1}, {IDLE}},
        {"a burst restarts the wait", {1, 2, IDLE / 2}, {IDLE / 2 - 1 + IDLE}},
        {"a build after the release brings the compiler back",
         {1, IDLE + 50},
         {IDLE, IDLE + 49 + IDLE}},
        {"builds every frame never release",
         [] {
             std::vector<int> every;
             for (int f = 1; f <= 4 * IDLE; ++f) every.push_back(f);
             return every;
         }(),
         {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReleaseFrames(c.builds, 4 * IDLE), c.releases) << c.what;
}

}  // namespace
}  // namespace frontend
