// The daily notification as the frame loop drives it: drawn at start, scheduled a day ahead on
// going to the background, withdrawn on return, shown when its time comes while still away.
#include "game/services/local_notification_manager.h"

#include <gtest/gtest.h>

#include "../game_test_env.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/world.h"
#include "game/services/game_services.h"

namespace {

constexpr int64_t DAY = 24 * 60 * 60;

class NotificationTest : public ::testing::Test {
protected:
    NotificationTest() : env({testenv::Fixture("game/services/fixtures/content")}) {
        engine::Platform().clock.SetNow(*engine::ParseDateTime("2026-12-24T20:00:00"));
    }
    void Build(const std::string& catalogue) {
        manager = world.scene.CreateObject("LocalNotificationManager")
                      ->AddComponent<LocalNotificationManager>();
        manager->messages = catalogue;
        world.Step();  // Start draws the message
    }
    game::RecordingNotifier& Notifier() {
        return static_cast<game::RecordingNotifier&>(*game::Services().notifier);
    }
    int64_t Now() const { return engine::Platform().clock.Now().epochSeconds; }

    testenv::GameTestEnv env;
    engine::World world;
    LocalNotificationManager* manager = nullptr;
};

TEST_F(NotificationTest, BackgroundSchedulesADayAheadAndReturnWithdrawsIt) {
    Build("Data/Messages");
    ASSERT_FALSE(manager->title.empty());
    EXPECT_EQ(manager->title.substr(1), manager->body.substr(1));  // title i goes with body i
    world.SetApplicationPaused(true);
    EXPECT_EQ(manager->pendingAt, Now() + DAY);
    EXPECT_EQ(manager->pendingTitle, manager->title);
    // Back within a minute: nothing is left pending, nothing was shown.
    engine::Platform().clock.Shift(50);
    for (int i = 0; i < 3; ++i) world.Step();
    world.SetApplicationPaused(false);
    EXPECT_EQ(manager->pendingAt, 0);
    for (int i = 0; i < 3; ++i) world.Step();
    EXPECT_TRUE(Notifier().ShownList().empty());
}

TEST_F(NotificationTest, ShownWhenTheDayHasPassedInTheBackgroundAndGoneOnReturn) {
    Build("Data/Messages");
    const std::string title = manager->title;
    world.SetApplicationPaused(true);
    engine::Platform().clock.Shift(DAY - 1);
    world.Step();
    EXPECT_TRUE(Notifier().ShownList().empty());
    engine::Platform().clock.Shift(1);
    world.Step();
    ASSERT_EQ(Notifier().ShownList().size(), 1u);
    EXPECT_EQ(Notifier().ShownList()[0].title, title);
    EXPECT_TRUE(Notifier().Visible());
    world.Step();
    EXPECT_EQ(Notifier().ShownList().size(), 1u);  // once
    world.SetApplicationPaused(false);
    EXPECT_FALSE(Notifier().Visible());
    // The next pause schedules the same message again.
    world.SetApplicationPaused(true);
    EXPECT_EQ(manager->pendingTitle, title);
}

// A catalogue whose drawn message lacks a title or a body never schedules anything.
TEST_F(NotificationTest, MissingTextsScheduleNothing) {
    for (const char* catalogue : {"Data/NoTitles", "Data/Missing"}) {
        engine::World scratch;
        manager = scratch.scene.CreateObject("N")->AddComponent<LocalNotificationManager>();
        manager->messages = catalogue;
        scratch.Step();
        EXPECT_EQ(manager->title, "") << catalogue;
        EXPECT_EQ(manager->body, "") << catalogue;
        scratch.SetApplicationPaused(true);
        EXPECT_EQ(manager->pendingAt, 0) << catalogue;
    }
}

TEST_F(NotificationTest, BodyListShorterThanTitlesGivesEmptyBodiesPastItsEnd) {
    int scheduled = 0, draws = 0;
    for (uint32_t seed = 1; seed <= 24; ++seed) {
        engine::Platform().random.Seed(seed);
        engine::World scratch;
        manager = scratch.scene.CreateObject("N")->AddComponent<LocalNotificationManager>();
        manager->messages = "Data/ShortBodies";
        scratch.Step();
        ++draws;
        EXPECT_EQ(manager->body.empty(), manager->title != "T0") << manager->title;
        scratch.SetApplicationPaused(true);
        scheduled += manager->pendingAt != 0 ? 1 : 0;
        EXPECT_EQ(manager->pendingAt != 0, manager->title == "T0");
    }
    // The draw reaches the last title too, so some draws schedule nothing.
    EXPECT_LT(scheduled, draws);
    EXPECT_GT(scheduled, 0);
}

TEST_F(NotificationTest, GetMessagePastTheEndIsEmpty) {
    Build("Data/Messages");
    EXPECT_EQ(manager->GetitleMessage(2), "T2");
    EXPECT_EQ(manager->GetitleMessage(3), "");
    EXPECT_EQ(manager->GetBodyMessage(-1), "");
}

}  // namespace
