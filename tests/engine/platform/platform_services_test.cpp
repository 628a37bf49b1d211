// The global services: front-end backends plug in, and a reset brings back clean defaults.
#include <gtest/gtest.h>

#include "engine/platform/platform_services.h"

namespace engine {
namespace {

// The services are global, so each test resets them before it runs and again afterwards, to keep
// its backends and switches from reaching other tests.
class PlatformServicesTest : public ::testing::Test {
protected:
    void SetUp() override { ResetPlatformForTests(); }
    void TearDown() override { ResetPlatformForTests(); }
};

TEST_F(PlatformServicesTest, ReplacedBackendsReceiveCallsAndKeepTheSwitch) {
    auto vibration = std::make_unique<RecordingVibration>();
    // The reference is taken before the move, because the pointer is empty afterwards.
    RecordingVibration& vibrationBackend = *vibration;
    // The switch belongs to the service, not the backend: turned off before the swap, it still
    // blocks the 50, and only the 60 arrives.
    Platform().vibration.SetEnabled(false);
    Platform().SetVibrationBackend(std::move(vibration));
    Platform().vibration.Vibrate(50);
    Platform().vibration.SetEnabled(true);
    Platform().vibration.Vibrate(60);
    EXPECT_EQ(vibrationBackend.Calls(), std::vector<int>{60});

    auto opener = std::make_unique<RecordingUrlOpener>();
    RecordingUrlOpener& openerBackend = *opener;
    Platform().SetUrlOpenerBackend(std::move(opener));
    EXPECT_TRUE(Platform().urlOpener.OpenUrl("https://example.com"));
    EXPECT_EQ(openerBackend.Urls().size(), 1u);

    // Passing null installs a recording opener, so the service is not left without a backend.
    Platform().SetUrlOpenerBackend(nullptr);
    EXPECT_NE(dynamic_cast<RecordingUrlOpener*>(&Platform().urlOpener.Backend()), nullptr);
}

TEST_F(PlatformServicesTest, ResetRestoresDefaultsInPlace) {
    PlatformServices* before = &Platform();
    // Takes the first value of a fresh, default-seeded generator, to compare with after the reset.
    const std::uint64_t firstDefault = Random().NextUint64();

    Platform().vibration.SetEnabled(false);
    Platform().quit.Request();
    Platform().clock.SetNow(std::int64_t{0});
    Platform().random.Seed(77);
    Platform().random.NextUint64();
    Platform().SetVibrationBackend(std::make_unique<RecordingVibration>());
    ASSERT_TRUE(Platform().quit.IsRequested());

    ResetPlatformForTests();

    // The address must not change, so a pointer obtained before a reset still works.
    EXPECT_EQ(&Platform(), before);
    EXPECT_TRUE(Platform().vibration.IsEnabled());
    EXPECT_FALSE(Platform().quit.IsRequested());
    EXPECT_FALSE(Platform().clock.IsManual());
    EXPECT_EQ(Platform().random.NextUint64(), firstDefault);
    Platform().vibration.Vibrate(10);
    auto* recording = dynamic_cast<RecordingVibration*>(&Platform().vibration.Backend());
    ASSERT_NE(recording, nullptr);
    // Exactly one call shows that the new backend starts with an empty record.
    EXPECT_EQ(recording->Calls(), std::vector<int>{10});
}

}  // namespace
}  // namespace engine
