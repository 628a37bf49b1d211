// The quit dialog on the booted game: the back key on the menu asks, a second back key or "no"
// keeps the game, "yes" quits, and nothing answers while the way back to the menu runs.
#include "game/screens/ui_leave_confirmation.h"

#include <gtest/gtest.h>

#include "booted_game.h"

namespace {

using Enums::UISTATE;

const char* const YES = "Canvas/LeaveConfirmation/Dialog/Yes";
const char* const NO = "Canvas/LeaveConfirmation/Dialog/No";

class LeaveTest : public testenv::BootedGame {
protected:
    void AskToLeave() {
        driver->Back();
        ASSERT_TRUE(
            RunUntil([&] { return ui->currState == UISTATE::LEAVE && ui->canPressed; }, 1.0));
        EXPECT_TRUE(ui->leaveConfirm->ActiveSelf());
        EXPECT_TRUE(ui->mainMenu->ActiveSelf());  // the menu stays underneath
    }
};

TEST_F(LeaveTest, EscapeAsksAndASecondEscapeKeepsTheGame) {
    Boot();
    AskToLeave();
    auto& vibration =
        static_cast<engine::RecordingVibration&>(engine::Platform().vibration.Backend());
    const size_t vibrations = vibration.Calls().size();
    driver->Back();
    world->Step();
    EXPECT_FALSE(ui->canPressed);
    EXPECT_EQ(vibration.Calls().size(), vibrations + 1);
    // During the way back "yes" does nothing.
    driver->Press(YES);
    EXPECT_FALSE(engine::Platform().quit.IsRequested());
    ASSERT_TRUE(RunUntil([&] { return AtMenu(); }, 1.0));
    EXPECT_FALSE(ui->leaveConfirm->ActiveSelf());
    EXPECT_FALSE(engine::Platform().quit.IsRequested());
}

TEST_F(LeaveTest, NoKeepsTheGameAndYesQuits) {
    Boot();
    AskToLeave();
    ASSERT_TRUE(driver->Press(NO));
    ASSERT_TRUE(RunUntil([&] { return AtMenu(); }, 1.0));
    EXPECT_FALSE(engine::Platform().quit.IsRequested());
    AskToLeave();
    ASSERT_TRUE(driver->Press(YES));
    EXPECT_TRUE(engine::Platform().quit.IsRequested());
}

}  // namespace
