// The fade between a finished run and the menu, on the booted game.
#include "game/screens/ui_transition.h"

#include <gtest/gtest.h>

#include "booted_game.h"
#include "game/session/stage_manager.h"

namespace {

class TransitionTest : public testenv::BootedGame {
protected:
    float Alpha() const { return ui->uiTransition->background->color.a; }
};

TEST_F(TransitionTest, CoversTheScreenRebuildsTheStageAndUncoversIt) {
    Boot();
    ASSERT_NE(ui->uiTransition, nullptr);
    GameManager* session = GameManager::Instance();
    session->isGameEnded = true;  // a finished run
    const double startedAt = world->time.unscaledTime;
    ui->StartTransition();
    ui->UIState(Enums::UISTATE::MENU, 0.3f);
    EXPECT_TRUE(ui->transition->ActiveSelf());
    float peak = 0.0f;
    bool entered = false;
    while (ui->transition->ActiveSelf() && world->time.unscaledTime < startedAt + 3.0) {
        world->Step();
        peak = std::max(peak, Alpha());
        // Fully covered on the frame the menu's entry runs under it.
        if (!entered && ui->canPressed) {
            entered = true;
            EXPECT_NEAR(Alpha(), 1.0f, 1e-4f);
        }
    }
    EXPECT_TRUE(entered);
    EXPECT_FALSE(ui->transition->ActiveSelf());
    EXPECT_NEAR(peak, 1.0f, 1e-4f);
    EXPECT_NEAR(Alpha(), 0.0f, 1e-4f);
    EXPECT_FALSE(session->isGameEnded);  // reset under the cover
    EXPECT_TRUE(AtMenu());
}

// From the pause screen the time scale is put back to 1 first, so the fades still run.
TEST_F(TransitionTest, StartedAfterAPauseItStillFades) {
    Boot();
    Open(Enums::UISTATE::PAUSE);
    EXPECT_EQ(world->time.timeScale, 0.0f);
    world->time.timeScale = 1.0f;
    ui->StartTransition();
    ui->UIState(Enums::UISTATE::MENU, 0.3f);
    ASSERT_TRUE(RunUntil([&] { return !ui->transition->ActiveSelf(); }, 3.0));
    EXPECT_TRUE(AtMenu());
    EXPECT_FALSE(ui->pause->ActiveSelf());
}

}  // namespace
