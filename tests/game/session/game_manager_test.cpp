// The game session through the boot: its preload, the start of a game, the end of a run and
// the progression rules, with the outcome reaching the screen state machine.
#include "game/session/game_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "../game_test_env.h"
#include "engine/platform/build_info.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/vibration.h"
#include "engine/store/prefs.h"

namespace {

using Enums::OBSTACLE;
using Enums::UISTATE;
using Enums::ZONE;

// Runs the session inside a booted test game and checks its flags, its stored values and the
// screen that follows. Boot goes first, since it builds the game and steps it to the menu;
// StartRun then puts a run in play, and FinishGame ends it. A screen change asked for through the
// session or the UI shows only after a further world step, so tests step before they read the new
// state.
class SessionTest : public ::testing::Test {
protected:
    // A failed ASSERT here returns from Boot only; the test that called it carries on with its
    // next line.
    void Boot() { ASSERT_TRUE(testenv::BootGame(world, game)); }
    // The cast to a reference throws if the backend is not the recording one. Calls pile up over a
    // test, so several finished runs give several entries.
    const std::vector<int>& Vibrations() {
        return dynamic_cast<engine::RecordingVibration&>(engine::Platform().vibration.Backend())
            .Calls();
    }
    // A run in play, as the menu's start leaves it.
    void StartRun() {
        // FinishGame clears this flag, so a test that plays several runs has to call StartRun
        // before each one.
        game.session->isGameStarted = true;
        game.ui->UIState(UISTATE::INGAME, 0.0f);
        world.Step();
    }

    // Members are built in this order and destroyed in reverse, so the environment outlives the
    // world and the game.
    testenv::GameTestEnv env{{testenv::ScreenFixtures()}};
    engine::World world;
    testenv::GameScene game;
};

TEST_F(SessionTest, StartNamesTheObjectSetsTheFrameRateAndTheLogSwitch) {
    game = testenv::BuildGame(world);
    // Name, frame rate and log switch are first given values that differ from the expected ones,
    // so the checks pass only if the first step really sets them.
    game.session->gameObject->SetName("Session");
    world.time.targetFrameRate = 60;
    // Negating the build kind makes the starting value wrong in development and release builds
    // alike.
    QeLog::debugActive = !engine::IsDevelopmentBuild();
    world.Step();
    EXPECT_EQ(game.session->gameObject->Name(), "GameManager");
    EXPECT_EQ(world.time.targetFrameRate, 30);
    EXPECT_EQ(QeLog::debugActive, engine::IsDevelopmentBuild());
}

TEST_F(SessionTest, FreshInstallIsInThePoolAndWritesNothingBack) {
    // The capture has to exist before the boot, or the two init messages would be missed.
    engine::log::Capture capture;
    Boot();
    EXPECT_EQ(game.session->zone, 1);
    EXPECT_EQ(game.session->currentZone, ZONE::POOL);
    EXPECT_FALSE(engine::Prefs().HasKey("Zone"));
    EXPECT_EQ(game.session->weather, 1);
    EXPECT_EQ(capture.Count("[Qe >> GAMEMANAGER >> DEBUG]: Init..."), 1);
    EXPECT_EQ(capture.Count("[Qe >> GAMEMANAGER >> DEBUG]: Init Done!"), 1);
}

// A stored zone that names no zone would index the environment and water tables out of range.
TEST(SessionZoneTest, StoredZoneOutsideItsRangeReadsAsPoolWithOneWarning) {
    struct Case {
        std::optional<int> stored;
        int zone;
        bool warned;
    } cases[] = {{std::nullopt, 1, false},
                 {2, 2, false},
                 {3, 3, false},
                 {0, 1, true},
                 {4, 1, true},
                 {-7, 1, true}};
    for (const Case& c : cases) {
        // Each case gets its own environment and world, and the value is stored before the boot
        // because the zone is read during it.
        testenv::GameTestEnv env{{testenv::ScreenFixtures()}};
        engine::World world;
        if (c.stored) engine::Prefs().SetInt("Zone", *c.stored);
        engine::log::Capture capture;
        testenv::GameScene game;
        ASSERT_TRUE(testenv::BootGame(world, game));
        // -1000 only marks the case with nothing stored in a failure message.
        const int label = c.stored.value_or(-1000);
        EXPECT_EQ(game.session->zone, c.zone) << label;
        EXPECT_EQ(static_cast<int>(game.session->currentZone), c.zone) << label;
        EXPECT_EQ(capture.Count("Stored \"Zone\""), c.warned ? 1 : 0) << label;
        // The bad value is left for a zone advance to overwrite, not rewritten on load.
        if (c.stored) {
            EXPECT_EQ(engine::Prefs().GetInt("Zone"), *c.stored) << label;
        }
    }
}

// A scene whose session object carries no save data gets one added on the fly.
TEST_F(SessionTest, MissingSaveDataIsAddedOnTheSessionObject) {
    game = testenv::BuildGame(world, false);
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return game.AtMenu(); }, 600));
    ASSERT_TRUE(game.session->saveData);
    EXPECT_EQ(game.session->saveData->gameObject, game.session->gameObject);
    // Exactly one component: the session adds the missing save data once, not again on later
    // frames.
    EXPECT_EQ(game.session->gameObject->GetComponents<SaveData>().size(), 1u);
    EXPECT_EQ(game.session->weather, 1);
}

TEST_F(SessionTest, CurrentZoneStoresTheZone) {
    Boot();
    game.session->CurrentZone(ZONE::OCEAN);
    EXPECT_EQ(game.session->currentZone, ZONE::OCEAN);
    EXPECT_EQ(engine::Prefs().GetInt("Zone"), 2);
}

TEST_F(SessionTest, ALostRunOpensTheLoseScreenOnTheNextFrameAndChangesNothingElse) {
    Boot();
    StartRun();
    // Set beforehand so that the check below shows the lost run clearing it.
    game.session->isRevive = true;
    const int weather = game.session->weather;
    const int zone = game.session->zone;
    game.session->FinishGame(false, OBSTACLE::SHARK);
    EXPECT_FALSE(game.session->isGameStarted);
    EXPECT_TRUE(game.session->isGameEnded);
    EXPECT_FALSE(game.session->isRevive);
    EXPECT_EQ(Vibrations(), std::vector<int>{300});
    // Input is blocked at once, while the screen is still INGAME; LOSE arrives with the next step.
    EXPECT_FALSE(game.ui->canPressed);
    EXPECT_EQ(game.ui->currState, UISTATE::INGAME);
    world.Step();
    EXPECT_EQ(game.ui->currState, UISTATE::LOSE);
    EXPECT_TRUE(game.ui->lose->ActiveSelf());
    EXPECT_EQ(game.session->weather, weather);
    EXPECT_EQ(game.session->zone, zone);
}

TEST_F(SessionTest, WinsOpenTheWinScreenAndCycleTheWeatherThroughTheFirstThree) {
    Boot();
    game.session->weather = 1;
    // Starting from 1, four wins give 2, 3, then back to 1, then 2. Each new value is also stored
    // before the next frame.
    for (int expected : {2, 3, 1, 2}) {
        StartRun();
        game.session->FinishGame(true, OBSTACLE::NONE);
        EXPECT_TRUE(game.session->isGameEnded);
        EXPECT_FALSE(game.session->isGameStarted);
        EXPECT_EQ(game.session->weather, expected);
        EXPECT_EQ(engine::Prefs().GetInt("Weather"), expected);
        world.Step();
        EXPECT_EQ(game.ui->currState, UISTATE::WIN);
        EXPECT_TRUE(game.ui->win->ActiveSelf());
    }
    EXPECT_EQ(Vibrations(), (std::vector<int>{300, 300, 300, 300}));
}

TEST_F(SessionTest, StartGameResetsTheRunButDoesNotStartIt) {
    Boot();
    GameManager& session = *game.session;
    // Everything the reset touches starts at the opposite value, so a field left alone would fail
    // its check.
    session.isGameStarted = true;
    session.isGameEnded = true;
    session.isGamePaused = true;
    session.isRevive = true;
    session.gemOnStage = 4;
    session.StartRoutine(session.StartGame());
    // Thirty frames let the routine go on past its first part, and isGameStarted must still be
    // false after them.
    world.Steps(30);
    EXPECT_FALSE(session.isGameStarted);
    EXPECT_FALSE(session.isGameEnded);
    EXPECT_FALSE(session.isGamePaused);
    EXPECT_FALSE(session.isRevive);
    EXPECT_EQ(session.gemOnStage, 0);
}

TEST_F(SessionTest, ThePauseScreenMarksTheSessionPaused) {
    Boot();
    StartRun();
    game.ui->UIState(UISTATE::PAUSE, 0.0f);
    world.Step();
    EXPECT_TRUE(game.session->isGamePaused);
    EXPECT_EQ(world.time.timeScale, 0.0f);
}

// The world under the session: each game start applies the session's weather to sky, fog and
// light, and the reset between runs hides the finish confetti and every rival.
class SessionWorldTest : public ::testing::Test {
protected:
    testenv::GameTestEnv env{
        {testenv::WorldFixtures(), testenv::StageFixtures(), testenv::ScreenFixtures()}};
    engine::World world;
    testenv::GameScene game;
};

TEST_F(SessionWorldTest, EachGameStartAppliesTheSessionsWeather) {
    // Weather counts from 1 and the tables from 0, so a stored 3 picks fogColors[2] and
    // LIGHT_COLOR[2].
    engine::Prefs().SetInt("Weather", 3);
    ASSERT_TRUE(testenv::BootGame(world, game));
    EXPECT_EQ(world.renderSettings.skybox.Path(), "Skybox/SkyBoxNight");
    EXPECT_EQ(world.renderSettings.fogColor, game.resources->fogColors[2]);
    EXPECT_FLOAT_EQ(world.renderSettings.fogDensity, 0.02f);
    EXPECT_EQ(game.light->color, Const::LIGHT_COLOR[2]);

    // A win moves the weather on; the sky changes only with the next start.
    game.session->isGameStarted = true;
    // The win takes the weather from 3 round to 1, yet two frames later the night sky must still
    // be there.
    game.session->FinishGame(true, OBSTACLE::NONE);
    world.Steps(2);
    EXPECT_EQ(world.renderSettings.skybox.Path(), "Skybox/SkyBoxNight");
    game.session->ResetGame();
    game.session->StartRoutine(game.session->StartGame());
    // No step lies between StartRoutine and this check, so the routine has to apply the weather
    // before its first wait. Weather 1 picks LIGHT_COLOR[0].
    EXPECT_EQ(world.renderSettings.skybox.Path(), "Skybox/SkyBoxSunny");
    EXPECT_EQ(game.light->color, Const::LIGHT_COLOR[0]);
}

TEST_F(SessionWorldTest, ResetHidesTheConfettiAndEveryRival) {
    ASSERT_TRUE(testenv::BootGame(world, game));
    ResourceManager& rm = *game.resources;
    rm.SpawnConfetti(engine::Vec3(-10.0f, 0.0f, 0.0f));
    // The indexed overload fills the enemy list, while the one without an index spawns the
    // separate _enemy; the reset has to hide both kinds.
    for (int i = 0; i < 5; ++i) rm.SpawnEnemy(i, engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    rm.SpawnEnemy(engine::Vec3(0.0f), engine::Quat(1, 0, 0, 0));
    game.session->ResetGame();
    EXPECT_FALSE(rm.confetti->ActiveSelf());
    for (const auto& rival : rm.enemy) EXPECT_FALSE(rival->ActiveSelf());
    EXPECT_FALSE(rm._enemy->ActiveSelf());
}

}  // namespace
