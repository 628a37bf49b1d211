// The daily chest screen on the booted game: the claim pays and stores the next deadline at
// once, the countdown text at a given time, the ready text, the slots' days and marks.
#include "game/screens/ui_daily.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "booted_game.h"
#include "engine/store/prefs.h"
#include "game/core/stored_value_ext.h"

namespace {

using Enums::UISTATE;

const std::string SLOT = "Canvas/Daily/Panel/Day";

class DailyTest : public testenv::BootedGame {
protected:
    UIDaily* Daily() const { return ui->uiDaily.Get(); }
    std::string Timer() const { return Daily()->timer->text; }
    std::vector<std::string> DayTexts() const {
        std::vector<std::string> texts;
        for (const UIDaily::RewardDetail& slot : Daily()->rewardDetail)
            texts.push_back(slot.dayText->text);
        return texts;
    }
    std::vector<bool> ClaimedMarks() const {
        std::vector<bool> marks;
        for (const UIDaily::RewardDetail& slot : Daily()->rewardDetail)
            marks.push_back(slot.claimed->ActiveSelf());
        return marks;
    }
    std::string Claim(int slot) const { return SLOT + std::to_string(slot + 1) + "/Claim"; }
};

TEST_F(DailyTest, AFirstStartsChestIsReadyAndItsClaimPaysOnceAndStoresTheDeadlineAtOnce) {
    Boot();
    ASSERT_NE(Daily(), nullptr);
    EXPECT_TRUE(save->DailyGiftReady());
    EXPECT_EQ(save->DailyStreak(), 1);
    Open(UISTATE::DAILY);
    EXPECT_EQ(DayTexts(), (std::vector<std::string>{"Day 1", "Today", "Day 3", "Day 4", "Day 5"}));
    EXPECT_EQ(Timer(), "YOU CAN CLAIM THE REWARD!");
    EXPECT_FALSE(driver->Press(Claim(0)));  // yesterday's slot
    const int gems = save->Gem();
    const int slotGems = Daily()->rewardDetail[1].gem;
    ASSERT_GT(slotGems, 0);

    ASSERT_TRUE(driver->Press(Claim(1)));
    Daily()->ClaimReward(1);  // a second press in the same frame pays nothing more
    EXPECT_EQ(save->Gem(), gems + slotGems);
    EXPECT_EQ(engine::Prefs().GetInt("Gem", -1), gems + slotGems);
    EXPECT_EQ(ui->uiGem->gemText->text, std::to_string(gems + slotGems));
    EXPECT_FALSE(save->DailyGiftReady());
    EXPECT_TRUE(Daily()->rewardDetail[1].claimed->ActiveSelf());
    EXPECT_FALSE(Daily()->rewardDetail[1].claim->interactable);
    const std::int64_t deadline = engine::Platform().clock.Now().epochSeconds + 86400;
    EXPECT_EQ(Quarvel::StoredValueExt::GetDateTime("nextDailyReward", {}).epochSeconds, deadline);
    world->Step();
    EXPECT_EQ(Timer().rfind("NEXT CHEST IN: ", 0), 0u) << Timer();

    // Killed without the quit step: the chest stays taken.
    KillAndBootAgain();
    EXPECT_FALSE(save->DailyGiftReady());
    EXPECT_EQ(save->Gem(), gems + slotGems);
    EXPECT_EQ(save->DailyStreak(), 1);
}

TEST_F(DailyTest, TheCountdownReadsTheTimeLeftAndTheReadyTextOnceTheDeadlineComes) {
    Boot();
    Open(UISTATE::DAILY);
    ASSERT_TRUE(driver->Press(Claim(1)));
    // 5 h 3 min 9 s before the deadline, on the second.
    const std::int64_t deadline = save->NextDailyReward().epochSeconds;
    engine::Platform().clock.SetNow(deadline - (5 * 3600 + 3 * 60 + 9));
    world->Step();
    EXPECT_EQ(Timer(), "NEXT CHEST IN: 05:03:09");
    engine::Platform().clock.SetNow(deadline);
    ASSERT_TRUE(RunUntil([&] { return save->DailyGiftReady(); }, 1.0));
    world->Step();
    EXPECT_EQ(Timer(), "YOU CAN CLAIM THE REWARD!");
    EXPECT_EQ(save->DailyStreak(), 2);
    EXPECT_EQ(DayTexts(), (std::vector<std::string>{"Day 1", "Day 2", "Today", "Day 4", "Day 5"}));
    EXPECT_TRUE(Daily()->rewardDetail[2].claim->interactable);
    EXPECT_EQ(ClaimedMarks(), (std::vector<bool>{true, true, false, false, false}));
}

// The row and the marks for a stored streak: today's slot is streak mod 5, the row streak div 5.
TEST_F(DailyTest, AStreakOfSevenWithTheChestTakenShowsTheSecondRow) {
    engine::Prefs().SetInt("DailyStreak", 7);
    engine::Prefs().SetInt("DailyGiftReady", 0);
    Quarvel::StoredValueExt::SetDateTime(
        "nextDailyReward", engine::DateTimeFromEpochUtc(testenv::SCENARIO_START + 3600));
    Boot();
    Open(UISTATE::DAILY);
    EXPECT_EQ(DayTexts(), (std::vector<std::string>{"Day 6", "Day 7", "Today", "Day 9", "Day 10"}));
    EXPECT_EQ(ClaimedMarks(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_FALSE(Daily()->rewardDetail[2].claim->interactable);
    EXPECT_EQ(Timer(), "NEXT CHEST IN: 01:00:00");
    EXPECT_EQ(Find(SLOT + "3")->GetComponent<engine::Animator>()->controllerPath,
              "Animations/UI/DailyToday");
    EXPECT_EQ(Find(SLOT + "1")->GetComponent<engine::Animator>()->controllerPath,
              "Animations/UI/DailyDay");
}

// A streak reaching a multiple of five starts a new row: every mark goes.
TEST_F(DailyTest, ANewRowClearsTheClaimedMarks) {
    engine::Prefs().SetInt("DailyStreak", 4);
    engine::Prefs().SetInt("DailyGiftReady", 0);
    Quarvel::StoredValueExt::SetDateTime(
        "nextDailyReward", engine::DateTimeFromEpochUtc(testenv::SCENARIO_START + 60));
    Boot();
    Open(UISTATE::DAILY);
    EXPECT_EQ(ClaimedMarks(), (std::vector<bool>{true, true, true, true, true}));
    driver->ShiftClock(61);
    ASSERT_TRUE(RunUntil([&] { return save->DailyGiftReady(); }, 1.0));
    world->Step();
    EXPECT_EQ(save->DailyStreak(), 5);
    EXPECT_EQ(ClaimedMarks(), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_EQ(DayTexts(), (std::vector<std::string>{"Today", "Day 7", "Day 8", "Day 9", "Day 10"}));
}

// Opened from the menu's button; closed by its own back button or by the back key.
TEST_F(DailyTest, BackClosesTheScreenToTheMenu) {
    for (bool backKey : {false, true}) {
        SCOPED_TRACE(backKey);
        Boot();
        ASSERT_TRUE(driver->Press("Canvas/MainMenu/Bottom/Daily"));
        ASSERT_TRUE(RunUntil([&] { return ui->currState == UISTATE::DAILY && ui->canPressed; },
                             1.0));
        EXPECT_TRUE(ui->daily->ActiveSelf());
        EXPECT_TRUE(ui->mainMenu->ActiveSelf());  // it opens over the menu
        if (backKey)
            driver->Back();
        else
            ASSERT_TRUE(driver->Press("Canvas/Daily/Panel/Back"));
        world->Step();
        EXPECT_FALSE(ui->canPressed);
        ASSERT_TRUE(RunUntil([&] { return AtMenu(); }, 1.0));
        EXPECT_FALSE(ui->daily->ActiveSelf());
    }
}

}  // namespace
