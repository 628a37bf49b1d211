// The saved player state through the boot: defaults and stored keys, values stored at once,
// garbled stores, and the daily chest's timing with the clock moving as the frames pass.
#include "game/session/save_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "../game_test_env.h"
#include "engine/platform/local_clock.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"

namespace {

using engine::LocalDateTime;

LocalDateTime At(const char* iso) { return *engine::ParseDateTime(iso); }

const LocalDateTime START = At("2026-12-24T08:00:00");
constexpr int DAY = 86400;

class SaveDataTest : public ::testing::Test {
protected:
    SaveDataTest() { engine::Platform().clock.SetNow(START); }

    // Frames with the local clock following the real time of each, as in a headless run.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step();
            engine::Platform().clock.Advance(world.time.unscaledDeltaTime);
        }
    }
    void Boot() {
        game = testenv::BuildGame(world);
        for (int i = 0; i < 600 && !game.AtMenu(); ++i) Frames(1);
        ASSERT_TRUE(game.AtMenu());
    }
    // Boots until the save data has been loaded, not further: the first restore pass is done.
    void BootUntilLoaded() {
        game = testenv::BuildGame(world);
        for (int i = 0; i < 100 && !game.save->restoring && !game.save->dgr; ++i) Frames(1);
    }
    static void StoreDate(const char* key, const LocalDateTime& time) {
        engine::Prefs().SetString(key, time.ToText());
    }
    static std::string Stored(const char* key) { return engine::Prefs().GetString(key, "-"); }
    LocalDateTime Now() const { return engine::Platform().clock.Now(); }

    testenv::GameTestEnv env{{testenv::ScreenFixtures()}};
    engine::World world;
    testenv::GameScene game;
};

TEST_F(SaveDataTest, FirstStartReadsTheDefaultsAndWritesTheEightSkinKeys) {
    Boot();
    const SaveData& save = *game.save;
    EXPECT_TRUE(save.character.Get(0));
    for (int i = 1; i < 8; ++i) EXPECT_FALSE(save.character.Get(i)) << i;
    EXPECT_EQ(save.Gem(), 0);
    EXPECT_EQ(save.CurrentSkin(), 1);
    EXPECT_EQ(save.UnlockedSkin(), 1);
    EXPECT_EQ(save.Theme(), 1);
    EXPECT_EQ(save.Weather(), 1);
    EXPECT_EQ(save.SelectedSkin(), 0);
    EXPECT_TRUE(save.FirstTimePlaying());
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(engine::Prefs().GetInt("c" + std::to_string(n), -1), n == 1 ? 1 : 0) << n;
    // The defaults are not written back.
    for (const char* key : {"Gem", "Character", "UnlockedSkin", "Theme", "Weather", "SelectedSkin",
                            "FirstTimePlaying"})
        EXPECT_FALSE(engine::Prefs().HasKey(key)) << key;
    // The session copies the skin and the weather.
    EXPECT_EQ(game.session->skinIndex, 1);
    EXPECT_EQ(game.session->weather, 1);
}

TEST_F(SaveDataTest, StoredValuesComeBackAtTheNextStart) {
    engine::Prefs().SetInt("c3", 1);
    engine::Prefs().SetInt("Gem", 420);
    engine::Prefs().SetInt("Character", 3);
    engine::Prefs().SetInt("SelectedSkin", 2);
    engine::Prefs().SetInt("UnlockedSkin", 2);
    engine::Prefs().SetInt("Theme", 4);
    engine::Prefs().SetInt("Weather", 5);  // FOG: a weather the progression never reaches
    engine::Prefs().SetInt("FirstTimePlaying", 0);
    Boot();
    const SaveData& save = *game.save;
    EXPECT_TRUE(save.character.Get(2));
    EXPECT_EQ(save.Gem(), 420);
    EXPECT_EQ(save.CurrentSkin(), 3);
    EXPECT_EQ(save.SelectedSkin(), 2);
    EXPECT_EQ(save.UnlockedSkin(), 2);
    EXPECT_EQ(save.Theme(), 4);
    EXPECT_EQ(save.Weather(), 5);
    EXPECT_FALSE(save.FirstTimePlaying());
    EXPECT_EQ(game.session->skinIndex, 3);
    EXPECT_EQ(game.session->weather, 5);
}

TEST_F(SaveDataTest, EveryPropertyStoresUnderItsKeyAtOnce) {
    Boot();
    SaveData& save = *game.save;
    struct Case {
        const char* key;
        std::function<void()> write;
        int stored;
    } cases[] = {
        {"Gem", [&] { save.Gem(57); }, 57},
        {"Character", [&] { save.CurrentSkin(4); }, 4},
        {"UnlockedSkin", [&] { save.UnlockedSkin(3); }, 3},
        {"Theme", [&] { save.Theme(2); }, 2},
        {"Weather", [&] { save.Weather(3); }, 3},
        {"SelectedSkin", [&] { save.SelectedSkin(6); }, 6},
        {"DailyStreak", [&] { save.DailyStreak(9); }, 9},
        {"DailyGiftReady", [&] { save.DailyGiftReady(false); }, 0},
        {"FirstTimePlaying", [&] { save.FirstTimePlaying(false); }, 0},
        {"c5", [&] { save.character.Set(4, true); }, 1},
    };
    for (const Case& c : cases) {
        c.write();
        EXPECT_EQ(engine::Prefs().GetInt(c.key, -1), c.stored) << c.key;
    }
}

// Stored values that would index a table read as their default, with one warning each.
TEST(SaveDataStoreTest, OutOfRangeValuesReadAsTheDefaultWithOneWarning) {
    struct Case {
        const char* key;
        int stored;
        int read;
        bool warned;
        bool ownSkin4 = false;
    } cases[] = {
        {"Weather", 0, 1, true},
        {"Weather", 6, 1, true},
        {"Weather", 4, 4, false},
        {"SelectedSkin", 8, 0, true},
        {"SelectedSkin", -1, 0, true},
        {"SelectedSkin", 3, 0, true},
        {"SelectedSkin", 3, 3, false, true},
        {"DailyStreak", -2, 0, true},
        {"DailyStreak", 12, 12, false},
        {"Character", 9, 1, true},
        {"Character", 0, 1, true},
        {"Character", 8, 8, false},
    };
    for (const Case& c : cases) {
        testenv::GameTestEnv env{{testenv::ScreenFixtures()}};
        engine::World world;
        engine::Prefs().SetInt(c.key, c.stored);
        if (c.ownSkin4) engine::Prefs().SetInt("c4", 1);
        engine::log::Capture capture;
        testenv::GameScene game;
        ASSERT_TRUE(testenv::BootGame(world, game));
        const SaveData& save = *game.save;
        const std::string key = c.key;
        const int read = key == "Weather"        ? save.Weather()
                         : key == "SelectedSkin" ? save.SelectedSkin()
                         : key == "DailyStreak"
                             ? save.DailyStreak() - 1  // the first chest adds one
                             : save.CurrentSkin();
        EXPECT_EQ(read, c.read) << c.key << " " << c.stored;
        EXPECT_EQ(capture.Count("Stored \"" + key + "\""), c.warned ? 1 : 0)
            << c.key << " " << c.stored;
    }
}

TEST_F(SaveDataTest, FirstStartMakesTheFirstChestReadyAtOnceAndStoresTheTimestamps) {
    BootUntilLoaded();
    const SaveData& save = *game.save;
    EXPECT_TRUE(save.DailyGiftReady());
    EXPECT_EQ(save.DailyStreak(), 1);
    EXPECT_EQ(engine::Prefs().GetInt("DailyGiftReady"), 1);
    EXPECT_EQ(engine::Prefs().GetInt("DailyStreak"), 1);
    // Stored the moment they changed, not only at quit.
    EXPECT_EQ(Stored("nextDailyReward"), SaveData::AddDuration(START, DAY).ToText());
    EXPECT_EQ(Stored("lastAddedTime"), save.LastAddedTime().ToText());
    EXPECT_EQ(save.LastAddedTime().epochSeconds - START.epochSeconds, 0);
    Frames(1);
    EXPECT_FALSE(save.restoring);
}

TEST_F(SaveDataTest, AwayThreeDaysGivesExactlyOneChestDueADayAfterTheLaterTime) {
    // The last chest was claimed at START: its deadline a day on, the last ready time earlier.
    StoreDate("nextDailyReward", SaveData::AddDuration(START, DAY));
    StoreDate("lastAddedTime", SaveData::AddDuration(START, -3600));
    engine::Prefs().SetInt("DailyStreak", 4);
    engine::Platform().clock.SetNow(SaveData::AddDuration(START, 3 * DAY));
    Boot();
    const SaveData& save = *game.save;
    EXPECT_TRUE(save.DailyGiftReady());
    EXPECT_EQ(save.DailyStreak(), 5);
    EXPECT_EQ(save.NextDailyReward().ToIso(), SaveData::AddDuration(START, 2 * DAY).ToIso());
    EXPECT_EQ(Stored("nextDailyReward"), save.NextDailyReward().ToText());
}

TEST_F(SaveDataTest, AWaitingChestBecomesReadyOnTheFrameItsDeadlineComes) {
    const LocalDateTime deadline = SaveData::AddDuration(START, 2);
    StoreDate("nextDailyReward", deadline);
    StoreDate("lastAddedTime", SaveData::AddDuration(START, -DAY + 2));
    engine::Prefs().SetInt("DailyStreak", 1);
    BootUntilLoaded();
    SaveData& save = *game.save;
    ASSERT_TRUE(save.restoring);
    while (Now().epochSeconds < deadline.epochSeconds) {
        EXPECT_FALSE(save.DailyGiftReady());
        Frames(1);
    }
    // The routines run after the clock moved on to the deadline: the next frame sees it.
    Frames(1);
    EXPECT_TRUE(save.DailyGiftReady());
    EXPECT_EQ(save.DailyStreak(), 2);
    EXPECT_EQ(save.NextDailyReward().ToIso(), SaveData::AddDuration(deadline, DAY).ToIso());
    EXPECT_EQ(Stored("nextDailyReward"), save.NextDailyReward().ToText());
}

// Several restore routines (boot, each menu entry) run side by side; one chest is one step of
// the streak.
TEST_F(SaveDataTest, ManyRestoreRoutinesStillAddOneToTheStreak) {
    Boot();
    SaveData& save = *game.save;
    ASSERT_EQ(save.DailyStreak(), 1);
    // What the daily screen's claim does: the deadline a little ahead, the chest taken.
    save.NextDailyReward(SaveData::AddDuration(Now(), 1));
    save.DailyGiftReady(false);
    for (int i = 0; i < 3; ++i) {
        game.ui->UIState(Enums::UISTATE::MENU, 0.0f);
        Frames(1);
    }
    Frames(60);
    EXPECT_TRUE(save.DailyGiftReady());
    EXPECT_EQ(save.DailyStreak(), 2);
}

// A claim followed by a kill (no quit notification) must not give the chest again.
TEST(SaveDataRestartTest, AClaimSurvivesAKill) {
    testenv::GameTestEnv env{{testenv::ScreenFixtures()}};
    engine::Platform().clock.SetNow(START);
    std::string claimedDeadline;
    {
        engine::World world;
        testenv::GameScene game;
        ASSERT_TRUE(testenv::BootGame(world, game));
        ASSERT_TRUE(game.save->DailyGiftReady());
        game.save->NextDailyReward(SaveData::AddDuration(START, DAY));
        game.save->DailyGiftReady(false);
        claimedDeadline = game.save->NextDailyReward().ToIso();
        // Killed: the world goes without Quit().
    }
    testenv::GameTestEnv::Clear();
    engine::Platform().clock.SetNow(SaveData::AddDuration(START, 60));
    engine::World world;
    testenv::GameScene game;
    ASSERT_TRUE(testenv::BootGame(world, game));
    EXPECT_FALSE(game.save->DailyGiftReady());
    EXPECT_EQ(game.save->NextDailyReward().ToIso(), claimedDeadline);
    EXPECT_EQ(game.save->DailyStreak(), 1);
}

TEST_F(SaveDataTest, QuitStoresBothTimestamps) {
    Boot();
    game.save->nextDailyReward = SaveData::AddDuration(START, 5000);
    game.save->lastAddedTime = SaveData::AddDuration(START, 7);
    world.Quit();
    EXPECT_EQ(Stored("nextDailyReward"), SaveData::AddDuration(START, 5000).ToText());
    EXPECT_EQ(Stored("lastAddedTime"), SaveData::AddDuration(START, 7).ToText());
}

TEST_F(SaveDataTest, UnreadableDateTimeReadsAsNowWithOneWarning) {
    engine::Prefs().SetString("nextDailyReward", "24/12/2026 08:00");
    engine::Prefs().SetString("lastAddedTime", "");
    engine::Prefs().SetInt("DailyStreak", 2);
    engine::log::Capture capture;
    BootUntilLoaded();
    EXPECT_EQ(capture.Count("Stored value \"nextDailyReward\" is not a date-time"), 1);
    EXPECT_EQ(capture.Count("lastAddedTime"), 0);  // empty text is simply now
    // Read as now, the deadline has come.
    EXPECT_TRUE(game.save->DailyGiftReady());
    EXPECT_EQ(game.save->DailyStreak(), 3);
}

// A deadline days ahead comes from a clock set back; it is brought to a day from now, stored.
TEST_F(SaveDataTest, ADeadlineMoreThanADayAheadIsBroughtToADay) {
    StoreDate("nextDailyReward", SaveData::AddDuration(START, 3 * DAY));
    StoreDate("lastAddedTime", SaveData::AddDuration(START, 2 * DAY));
    engine::Prefs().SetInt("DailyStreak", 3);
    engine::log::Capture capture;
    BootUntilLoaded();
    EXPECT_FALSE(game.save->DailyGiftReady());
    EXPECT_EQ(game.save->NextDailyReward().ToIso(), SaveData::AddDuration(START, DAY).ToIso());
    EXPECT_EQ(Stored("nextDailyReward"), SaveData::AddDuration(START, DAY).ToText());
    EXPECT_EQ(capture.Count("lies more than a day ahead"), 1);

    // The clock is set back again while the game runs: the routine notices too.
    engine::Platform().clock.Shift(-2.0 * DAY);
    Frames(2);
    EXPECT_EQ(game.save->NextDailyReward().epochSeconds - Now().epochSeconds, DAY);
    EXPECT_EQ(capture.Count("lies more than a day ahead"), 2);
}

TEST(SaveDataTimerTextTest, CountdownText) {
    struct Case {
        bool ready;
        std::int64_t secondsLeft;
        const char* text;
    } cases[] = {
        {true, 500, "YOU CAN CLAIM THE REWARD!"},
        {false, 5 * 3600 + 3 * 60 + 9, "NEXT CHEST IN: 05:03:09"},
        {false, 59, "NEXT CHEST IN: 00:00:59"},
        {false, DAY, "NEXT CHEST IN: 24:00:00"},  // just claimed: a whole day, not zero
        {false, DAY - 1, "NEXT CHEST IN: 23:59:59"},
        {false, 0, "NEXT CHEST IN: 00:00:00"},
        {false, -42, "NEXT CHEST IN: 00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveData::TimerText(c.ready, c.secondsLeft), c.text);
}

TEST(SaveDataTimeTest, AddDurationMovesTheInstantAndTheReading) {
    const LocalDateTime later = SaveData::AddDuration(At("2026-12-31T23:59:30"), 45);
    EXPECT_EQ(later.ToIso(), "2027-01-01T00:00:15");
    EXPECT_EQ(later.epochSeconds, At("2027-01-01T00:00:15").epochSeconds);
}

}  // namespace
