// The main menu: play starts the run after the menu's exit, the level and daily badge, and the
// sound and vibration switches, stored and applied again at the next start.
#include "game/screens/ui_menu.h"

#include <gtest/gtest.h>

#include "engine/platform/platform_services.h"
#include "engine/platform/vibration.h"
#include "engine/store/prefs.h"
#include "game/world/audio_manager.h"
#include "game/world/resource_manager.h"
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

TEST_F(ScreenScenario, PlayJumpsTheSwimmerIntoTheWater) {
    const engine::GameObject* swimmer = ResourceManager::Instance()->player[0].Get();
    ASSERT_NE(swimmer, nullptr);
    const engine::Vec3 before = swimmer->transform.Position();
    ASSERT_TRUE(Press("MainMenu/Bottom/Play"));
    RunSeconds(2.0);
    // The start jump carries it forward, along -x.
    EXPECT_LT(swimmer->transform.Position().x, before.x - 1.0f);
}

// Play sets off the rivals on show: the duel rival on a duel stage, all five in a six-swimmer
// race, nobody on a solo stage.
TEST_F(ScreenScenario, PlaySetsOffTheStagesRivals) {
    struct Case {
        int stage;
        int racing;
    };
    for (const Case& c : {Case{7, 0}, Case{15, 1}, Case{10, 5}}) {
        SCOPED_TRACE(c.stage);
        stages->CurrentStage(c.stage);
        const engine::RoutineHandle shown = session->StartRoutine(session->StartGame());
        ASSERT_TRUE(testenv::StepUntil(
            world, [&] { return !shown.IsRunning(); }, 600));
        const ResourceManager* resources = ResourceManager::Instance();
        std::vector<engine::GameObject*> rivals;
        for (const auto& rival : resources->enemy)
            if (rival && rival->ActiveSelf()) rivals.push_back(rival.Get());
        if (resources->_enemy && resources->_enemy->ActiveSelf())
            rivals.push_back(resources->_enemy.Get());
        ASSERT_EQ(static_cast<int>(rivals.size()), c.racing);
        std::vector<engine::Vec3> before;
        for (const engine::GameObject* rival : rivals)
            before.push_back(rival->transform.Position());

        ASSERT_TRUE(Press("MainMenu/Bottom/Play"));
        RunSeconds(5.0);
        for (size_t i = 0; i < rivals.size(); ++i)
            EXPECT_LT(rivals[i]->transform.Position().x, before[i].x - 1.0f) << i;
        session->FinishGame(false, Enums::OBSTACLE::RACE);
        ASSERT_TRUE(RunUntilState(UISTATE::LOSE));
        RunSeconds(2.5);
        ASSERT_TRUE(Press("Lose/Panel/Retry1"));
        ASSERT_TRUE(RunUntilState(UISTATE::MENU));
    }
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

// Each switch reports its new state as the services expect it: sound as the mute flag,
// vibration as the switch itself.
TEST_F(ScreenScenario, TheSwitchesReportTheirNewState) {
    ClearReports();
    ASSERT_TRUE(Press("MainMenu/Top/Sound"));
    ASSERT_TRUE(Press("MainMenu/Top/Vibrate"));
    ASSERT_TRUE(Press("MainMenu/Top/Sound"));
    ASSERT_TRUE(Press("MainMenu/Top/Vibrate"));
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             R"(social Sound {"Sound":true})",
                             R"(social Vibrate {"Vibrate":false})",
                             R"(social Sound {"Sound":false})",
                             R"(social Vibrate {"Vibrate":true})",
                         }));
}

TEST_F(ScreenScenario, PlayReportsTheStartOfTheStagePlayed) {
    stages->CurrentStage(7);
    ClearReports();
    StartRun();
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             R"(analytics Progression {"level":"7","status":"Start"})",
                             R"(social GameStart {"Stage":7})",
                         }));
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
    // The off icons, which differ from the on ones by more than the grey.
    EXPECT_EQ(menu->soundImg->spritePath, menu->sound[1]);
    EXPECT_EQ(menu->vibrateImg->spritePath, menu->vibrate[1]);
    EXPECT_NE(menu->sound[1], menu->sound[0]);
    EXPECT_NE(menu->vibrate[1], menu->vibrate[0]);
    EXPECT_TRUE(AudioManager::Instance()->audioSourceSFX->Mute());
    EXPECT_FALSE(engine::Platform().vibration.IsEnabled());
    // Applying a stored off setting is a switch like the player's, reported the same way.
    std::vector<std::string> switches;
    const auto& sink = static_cast<const game::RecordingEventSink&>(*game::Services().events);
    for (const game::ServiceEvent& e : sink.Events())
        if (e.name == "Sound" || e.name == "Vibrate") switches.push_back(e.parameters.dump());
    EXPECT_EQ(switches, (std::vector<std::string>{R"({"Sound":true})", R"({"Vibrate":false})"}));
}

}  // namespace
