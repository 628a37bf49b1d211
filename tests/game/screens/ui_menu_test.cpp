// The main menu: play starts the run after the menu's exit, the level and daily badge, and the
// sound and vibration switches, stored and applied again at the next start.
#include "game/screens/ui_menu.h"

#include <gtest/gtest.h>

#include "engine/platform/platform_services.h"
#include "engine/platform/vibration.h"
#include "engine/store/prefs.h"
#include "game/world/audio_manager.h"
#include "screen_scenario.h"

namespace {

using Enums::UISTATE;
using screentest::ScreenScenario;

TEST_F(ScreenScenario, PlayStartsTheRunAfterTheMenusExitAndIgnoresKeysMeanwhile) {
    EXPECT_EQ(TextAt("MainMenu/Bottom/LevelPlate/StageText"), "Level 1");
    ASSERT_TRUE(Press("MainMenu/Bottom/Play"));
    // At once: the run is on and the state reads INGAME while the menu still shows.
    EXPECT_TRUE(session->isGameStarted);
    EXPECT_EQ(ui->currState, UISTATE::INGAME);
    EXPECT_FALSE(ui->canPressed);
    EXPECT_EQ(ui->uiMenu->anim->CurrentStateName(), "StartGameMenu");
    // A second press and the back key during the delay change nothing.
    EXPECT_TRUE(Press("MainMenu/Bottom/Play"));
    driver.Back();
    world.Step();
    EXPECT_TRUE(ui->mainMenu->ActiveSelf());
    EXPECT_FALSE(ui->leaveConfirm->ActiveSelf());

    RunSeconds(0.35);
    EXPECT_EQ(ui->currState, UISTATE::INGAME);
    EXPECT_TRUE(ui->canPressed);
    EXPECT_FALSE(ui->mainMenu->ActiveSelf());
    EXPECT_TRUE(ui->gameplay->ActiveSelf());
    EXPECT_EQ(TextAt("Gameplay/Top/LevelPlate/CurrentStageText"), "Level 1");
    EXPECT_FALSE(ui->leaveConfirm->ActiveSelf());
}

TEST_F(ScreenScenario, TheMenuShowsTheStageAndTheDailyBadgeAtEachRefresh) {
    stages->CurrentStage(7);
    session->saveData->DailyGiftReady(false);
    ui->UpdateUIMenu();
    EXPECT_EQ(TextAt("MainMenu/Bottom/LevelPlate/StageText"), "Level 7");
    EXPECT_FALSE(ActiveAt("MainMenu/Bottom/Daily/DailyReady"));
    session->saveData->DailyGiftReady(true);
    ui->UpdateUIMenu();
    EXPECT_TRUE(ActiveAt("MainMenu/Bottom/Daily/DailyReady"));
}

TEST_F(ScreenScenario, ThePressesVibrateAndClickOnlyWhileVibrationIsOn) {
    auto& vibration =
        dynamic_cast<engine::RecordingVibration&>(engine::Platform().vibration.Backend());
    vibration.Clear();
    ASSERT_TRUE(Press("MainMenu/Top/Vibrate"));  // vibrates once, before switching off
    ASSERT_TRUE(Press("MainMenu/Top/Sound"));
    EXPECT_EQ(vibration.Calls(), std::vector<int>{50});
    ASSERT_TRUE(Press("MainMenu/Top/Vibrate"));  // on again: its own vibration came while off
    ASSERT_TRUE(Press("MainMenu/Top/Sound"));
    EXPECT_EQ(vibration.Calls(), (std::vector<int>{50, 50}));
}

// The switches as a player leaves them survive the restart, and the first menu applies them.
TEST(MenuSettings, SoundAndVibrationSwitchesSurviveARestart) {
    testenv::GameTestEnv env{screentest::Folders()};
    engine::Prefs().SetInt("FirstTutorial", 1);
    {
        engine::World world;
        engine::AutomationDriver driver{world};
        game::Boot(world);
        UIManager* ui = UIManager::Instance();
        ASSERT_TRUE(testenv::StepUntil(
            world, [&] { return ui->canPressed && ui->mainMenu->ActiveSelf(); }, 900));
        ASSERT_TRUE(driver.Press("Canvas/MainMenu/Top/Sound"));
        ASSERT_TRUE(driver.Press("Canvas/MainMenu/Top/Vibrate"));
        EXPECT_EQ(engine::Prefs().GetInt("Sound", -1), 0);
        EXPECT_EQ(engine::Prefs().GetInt("Vibrate", -1), 0);
        EXPECT_TRUE(AudioManager::Instance()->audioSourceSFX->Mute());
        EXPECT_FALSE(engine::Platform().vibration.IsEnabled());
    }
    // A new process: the platform's switch starts on again, the store keeps the settings.
    testenv::GameTestEnv::Clear();
    engine::World world;
    game::Boot(world);
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(engine::Platform().vibration.IsEnabled());
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return ui->canPressed && ui->mainMenu->ActiveSelf(); }, 900));
    UIMenu* menu = ui->uiMenu.Get();
    ASSERT_NE(menu, nullptr);
    for (engine::Toggle* toggle : {menu->soundToggle.Get(), menu->vibrateToggle.Get()}) {
        EXPECT_FALSE(toggle->IsOn());
        EXPECT_EQ(toggle->TargetGraphic()->color, (engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
    }
    EXPECT_EQ(menu->soundImg->spritePath, "Sprites/Ring");
    EXPECT_EQ(menu->vibrateImg->spritePath, "Sprites/Ring");
    EXPECT_TRUE(AudioManager::Instance()->audioSourceSFX->Mute());
    EXPECT_FALSE(engine::Platform().vibration.IsEnabled());
}

}  // namespace
