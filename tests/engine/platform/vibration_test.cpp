// The vibration switch: what reaches the backend and what does not.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "engine/platform/vibration.h"

namespace engine {
namespace {

// Sends durations through a VibrationService and reads back what a recording backend received. A
// duration gets through only when it is above zero and the service is enabled, which it is from
// construction. A service built without a backend still accepts calls and records them.
TEST(VibrationService, ForwardsPositiveDurationsOnlyWhileEnabled) {
    auto owned = std::make_unique<RecordingVibration>();
    // Taken before the move: the service then owns the backend, so this reference is good only
    // while the service lives.
    RecordingVibration& backend = *owned;
    VibrationService service(std::move(owned));
    EXPECT_TRUE(service.IsEnabled());

    for (int ms : {40, 0, -5, INT_MIN, 1}) service.Vibrate(ms);
    service.SetEnabled(false);
    EXPECT_FALSE(service.IsEnabled());
    service.Vibrate(200);
    service.SetEnabled(true);
    service.Vibrate(INT_MAX);

    EXPECT_EQ(backend.Calls(), (std::vector<int>{40, 1, INT_MAX}));
}

TEST(VibrationService, NullBackendFallsBackToRecording) {
    VibrationService service(nullptr);
    service.Vibrate(30);
    auto* recording = dynamic_cast<RecordingVibration*>(&service.Backend());
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(recording->Calls(), std::vector<int>{30});
}

}  // namespace
}  // namespace engine
