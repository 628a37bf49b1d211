// The pause screen: opened by its button, the back key or the application going to the
// background; time stands still until the 3-2-1 countdown in real time ends; home leaves.
#include "game/screens/ui_pause.h"

#include <gtest/gtest.h>

#include "screen_scenario.h"

namespace {

using Enums::UISTATE;

class PauseScenario : public screentest::ScreenScenario {
protected:
    void SetUp() override {
        ScreenScenario::SetUp();
        StartRun();
    }
    std::string Countdown() const { return TextAt("Pause/CountdownText"); }
};

TEST_F(PauseScenario, PauseFreezesTimeAndResumeCountsDownInRealTime) {
    ASSERT_TRUE(Press("Gameplay/Top/Pause"));
    world.Step();
    ASSERT_EQ(ui->currState, UISTATE::PAUSE);
    EXPECT_TRUE(ui->pause->ActiveSelf());
    EXPECT_TRUE(ui->gameplay->ActiveSelf());  // the overlay stays under the pause screen
    EXPECT_TRUE(session->isGamePaused);
    const double frozenAt = world.time.time;
    RunSeconds(2.0);
    EXPECT_EQ(world.time.time, frozenAt);
    EXPECT_EQ(world.time.timeScale, 0.0f);

    ASSERT_TRUE(Press("Pause/Panel/Resume"));
    EXPECT_FALSE(ui->canPressed);
    EXPECT_EQ(ui->uiPause->anim->CurrentStateName(), "ClosePause");
    EXPECT_TRUE(ActiveAt("Pause/CountdownText"));
    EXPECT_EQ(Countdown(), "3");
    // A second press, home and the back key during the countdown do nothing.
    EXPECT_TRUE(Press("Pause/Panel/Resume"));
    EXPECT_TRUE(Press("Pause/Panel/Home"));
    driver.Back();
    world.Steps(29);
    EXPECT_EQ(Countdown(), "3");
    world.Steps(2);
    EXPECT_EQ(Countdown(), "2");
    world.Steps(30);
    EXPECT_EQ(Countdown(), "1");
    EXPECT_EQ(world.time.time, frozenAt);
    EXPECT_EQ(ui->currState, UISTATE::PAUSE);

    world.Steps(30);
    EXPECT_EQ(ui->currState, UISTATE::INGAME);
    EXPECT_EQ(world.time.timeScale, 1.0f);
    EXPECT_FALSE(session->isGamePaused);
    EXPECT_TRUE(ui->canPressed);
    EXPECT_FALSE(ActiveAt("Pause/CountdownText"));
    world.Steps(2);  // the pause screen goes one physics step later
    EXPECT_FALSE(ui->pause->ActiveSelf());
    EXPECT_GT(world.time.time, frozenAt);
    EXPECT_TRUE(session->isGameStarted);  // home was ignored
}

TEST_F(PauseScenario, TheBackKeyAndTheApplicationGoingAwayOpenThePause) {
    driver.Back();
    world.Steps(2);
    ASSERT_EQ(ui->currState, UISTATE::PAUSE);
    // The back key while paused is resume.
    driver.Back();
    world.Steps(2);
    EXPECT_EQ(Countdown(), "3");
    RunSeconds(3.0);
    ASSERT_EQ(ui->currState, UISTATE::INGAME);

    world.SetApplicationPaused(true);
    world.Step();
    EXPECT_EQ(ui->currState, UISTATE::PAUSE);
    EXPECT_EQ(world.time.timeScale, 0.0f);
    world.SetApplicationPaused(false);  // coming back changes nothing
    world.Steps(10);
    EXPECT_EQ(ui->currState, UISTATE::PAUSE);
}

TEST_F(PauseScenario, HomeLeavesForTheMenuWithTimeRunning) {
    ASSERT_TRUE(Press("Gameplay/Top/Pause"));
    world.Step();
    ASSERT_TRUE(Press("Pause/Panel/Home"));
    EXPECT_FALSE(session->isGameStarted);
    EXPECT_EQ(world.time.timeScale, 1.0f);
    ASSERT_TRUE(RunUntilState(UISTATE::MENU));
    EXPECT_TRUE(ui->mainMenu->ActiveSelf());
    EXPECT_FALSE(ui->pause->ActiveSelf());
    EXPECT_FALSE(ui->gameplay->ActiveSelf());
    // The menu plays its opening again after the play button faded it out.
    EXPECT_EQ(ui->uiMenu->anim->CurrentStateName(), "OpenMainMenu");
}

}  // namespace
