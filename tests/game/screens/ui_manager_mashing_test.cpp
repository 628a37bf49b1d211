// A player who mashes: every button pressed twice in one frame, the back key on every frame of
// every switch delay, countdown, draw and fade. Each step must land where a single press would:
// nothing paid or reported twice, no screen left stuck with its gate closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/platform_services.h"
#include "game/screens/ui_manager.h"
#include "game/session/save_data.h"
#include "screen_scenario.h"

namespace {

using engine::FieldStep;
using Enums::UISTATE;

class MashingScenario : public screentest::ScreenScenario {
protected:
    // Both presses go in before the frame runs, as two taps landing in one frame do.
    void DoublePress(const std::string& path) {
        ASSERT_TRUE(Press(path)) << path;
        Press(path);
    }
    void DoublePressField(const std::string& component, const std::vector<FieldStep>& field) {
        ASSERT_TRUE(driver.PressField(component, field)) << component;
        driver.PressField(component, field);
    }
    // The back key on every frame while the gate stays closed, at most `seconds`; true once
    // the gate is open again in `state`.
    bool MashBackUntil(UISTATE state, double seconds) {
        for (int i = 0; i < screentest::FramesFor(seconds); ++i) {
            if (ui->canPressed && ui->currState == state) return true;
            if (!ui->canPressed) driver.Back();
            world.Step();
        }
        return ui->canPressed && ui->currState == state;
    }
    // The back key on every frame for `seconds`, gate open or not.
    void MashBackFor(double seconds) {
        for (int i = 0; i < screentest::FramesFor(seconds); ++i) {
            driver.Back();
            world.Step();
        }
    }
    int Count(const std::string& name) const {
        const std::vector<std::string> lines = Reports();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& l) {
            return l.find(" " + name + " ") != std::string::npos;
        }));
    }
    int Gems() const { return session->saveData->Gem(); }
};

TEST_F(MashingScenario, DoublePressesAndTheBackKeyThroughAWholeSessionActOnce) {
    ClearReports();

    // Menu: today's daily claim (a first start's streak is 1) twice in a frame pays once.
    DoublePress("MainMenu/Bottom/Daily");
    ASSERT_TRUE(MashBackUntil(UISTATE::DAILY, 2));
    const int beforeDaily = Gems();
    const int slotGems = ui->uiDaily->rewardDetail[1].gem;
    DoublePressField("UIDaily", {{"rewardDetail", -1}, {"", 1}, {"claim", -1}});
    world.Step();
    EXPECT_EQ(Gems(), beforeDaily + slotGems);
    // One back closes the screen; the rest fall into the delay.
    driver.Back();
    world.Step();
    ASSERT_TRUE(MashBackUntil(UISTATE::MENU, 2));
    EXPECT_EQ(Gems(), beforeDaily + slotGems);

    // Shop: buy twice, back all through the draw: one skin, paid once, the shop still open.
    session->saveData->Gem(200);
    DoublePress("MainMenu/Bottom/SkinSelect");
    ASSERT_TRUE(MashBackUntil(UISTATE::SKIN_SELECTION, 2));
    DoublePressField("UISkinSelection", {{"buySkin", -1}});
    ASSERT_TRUE(MashBackUntil(UISTATE::SKIN_SELECTION, 8));
    EXPECT_EQ(Gems(), 50);
    EXPECT_EQ(session->saveData->UnlockedSkin(), 2);
    driver.Back();
    world.Step();
    ASSERT_TRUE(MashBackUntil(UISTATE::MENU, 2));

    // Quit dialog: accept pressed while the decline's switch is pending does not quit.
    driver.Back();
    world.Step();
    ASSERT_TRUE(MashBackUntil(UISTATE::LEAVE, 1));
    driver.Back();
    world.Step();
    ASSERT_FALSE(ui->canPressed);
    driver.PressField("UILeaveConfirmation", {{"accept", -1}});
    ASSERT_TRUE(MashBackUntil(UISTATE::MENU, 2));
    EXPECT_FALSE(engine::Platform().quit.IsRequested());

    // Play twice: one start.
    DoublePress("MainMenu/Bottom/Play");
    ASSERT_TRUE(MashBackUntil(UISTATE::INGAME, 2));
    EXPECT_EQ(Count("GameStart"), 1);
    RunSeconds(1);

    // Pause twice, resume twice, back all through the 3-2-1: one countdown, play resumes.
    DoublePress("Gameplay/Top/Pause");
    ASSERT_TRUE(MashBackUntil(UISTATE::PAUSE, 1));
    DoublePress("Pause/Panel/Resume");
    const double resumedAt = world.time.unscaledTime;
    ASSERT_TRUE(MashBackUntil(UISTATE::INGAME, 5));
    EXPECT_NEAR(world.time.unscaledTime - resumedAt, 3.0, 0.1);
    world.Steps(2);  // the screen goes a physics step after the gate opens
    EXPECT_FALSE(ui->pause->ActiveSelf());
    EXPECT_EQ(world.time.timeScale, 1.0f);

    // Win: the claim twice and the back key all through the wait and the fade: 50 gems, once.
    session->FinishGame(true, Enums::OBSTACLE::NONE);
    ASSERT_TRUE(MashBackUntil(UISTATE::WIN, 2));
    const int beforeWin = Gems();
    DoublePress("Win/Panel/ClaimReward");
    ASSERT_TRUE(MashBackUntil(UISTATE::MENU, 4));
    RunSeconds(4);  // the count-up and the icons' flight
    EXPECT_EQ(Gems(), beforeWin + 50);
    EXPECT_EQ(Count("GameCompleted"), 1);
    EXPECT_EQ(Count("ClickAdsGems"), 1);

    // Lose: the back key through the first seconds retries nothing; retry twice leaves once.
    DoublePress("MainMenu/Bottom/Play");
    ASSERT_TRUE(MashBackUntil(UISTATE::INGAME, 2));
    RunSeconds(1);
    session->FinishGame(false, Enums::OBSTACLE::SHARK);
    ASSERT_TRUE(MashBackUntil(UISTATE::LOSE, 2));
    MashBackFor(2.3);
    EXPECT_EQ(ui->currState, UISTATE::LOSE);
    EXPECT_EQ(Count("ClickReviveAds"), 0);
    RunSeconds(0.3);
    DoublePress("Lose/Panel/Retry1");
    ASSERT_TRUE(MashBackUntil(UISTATE::MENU, 3));
    EXPECT_EQ(Count("ClickReviveAds"), 1);
    EXPECT_EQ(Count("GameEnded"), 1);
    // The fade has ended and the menu is usable.
    RunSeconds(0.5);
    EXPECT_FALSE(ui->transition->ActiveSelf());
    EXPECT_TRUE(AtMenu());
}

}  // namespace
