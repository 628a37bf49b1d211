// Frame deltas and sleeps of the paced loop, on a made-up counter of 1000 ticks per second.
#include "frontend/frame_pacer.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(FramePacer, MeasuresEachFrameAndSleepsTheRestOfItsPeriod) {
    FramePacer pacer(1000, 25);                       // 40 ms frames
    EXPECT_NEAR(pacer.BeginFrame(5000), 0.04, 1e-9);  // the first frame counts one period
    EXPECT_NEAR(pacer.SecondsToWait(5010), 0.03, 1e-9);
    EXPECT_NEAR(pacer.BeginFrame(5041), 0.041, 1e-9);
    // The schedule holds: woken a millisecond late, the next frame is still due at 5080.
    EXPECT_NEAR(pacer.SecondsToWait(5060), 0.02, 1e-9);
}

TEST(FramePacer, ALongFrameRestartsTheScheduleInsteadOfRushing) {
    FramePacer pacer(1000, 25);
    pacer.BeginFrame(0);
    EXPECT_NEAR(pacer.BeginFrame(200), 0.2, 1e-9);  // a hitch of five periods
    EXPECT_NEAR(pacer.SecondsToWait(210), 0.03, 1e-9);
}

TEST(FramePacer, NoRateMeansNoSleep) {
    FramePacer pacer(1000, 0);
    pacer.BeginFrame(0);
    pacer.BeginFrame(3);
    EXPECT_NEAR(pacer.SecondsToWait(3), 0.0, 1e-9);
}

}  // namespace
}  // namespace frontend
