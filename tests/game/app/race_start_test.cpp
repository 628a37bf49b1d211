// The developer start of a stage: after the boot, the stage shown with the progress a player
// reaching it has, and the run started as the menu's play button starts it.
#include "game/app/race_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "../game_test_env.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/app/game_boot.h"
#include "game/bot/tap_forecast.h"
#include "game/player/move_tap.h"
#include "game/player/target.h"
#include "game/world/resource_manager.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> WithFixtures() { return testenv::StageAndScreenFixturesOverShipped(); }

class RaceStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A returning player: the first-run hint would stop time at the indicator's first top.
        engine::Prefs().SetInt("FirstTutorial", 1);
        game::Boot(world);
        session = GameManager::Instance();
        stages = StageManager::Instance();
        ui = UIManager::Instance();
        ASSERT_TRUE(session && stages && ui);
    }
    testenv::GameTestEnv env{WithFixtures()};
    engine::World world;
    GameManager* session = nullptr;
    StageManager* stages = nullptr;
    UIManager* ui = nullptr;
};

TEST_F(RaceStartTest, AfterTheBootTheStageIsShownAndTheRunStartedAsThePlayButtonDoes) {
    game::RaceStart* start = game::StartRaceAfterBoot(world, 7);
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return start->started; }, 900));
    EXPECT_EQ(stages->CurrentStage(), 7);
    EXPECT_EQ(engine::Prefs().GetInt("Stage", 0), 7);
    EXPECT_EQ(session->CurrentZone(), Enums::ZONE::OCEAN);
    EXPECT_EQ(engine::Prefs().GetInt("Zone", 0), 2);
    EXPECT_EQ(session->weather, 1);
    EXPECT_EQ(session->saveData->Theme(), 2);  // the first section's five wins behind
    EXPECT_TRUE(stages->_stage[6] && stages->_stage[6]->ActiveSelf());
    EXPECT_TRUE(session->isGameStarted);
    EXPECT_FALSE(session->isGameEnded);
    EXPECT_EQ(ui->currState, Enums::UISTATE::INGAME);
    // The overlay's state is entered 0.35 s after the press, after the boot's menu entry.
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return ui->gameplay && ui->gameplay->ActiveSelf(); }, 30));
    EXPECT_FALSE(ui->mainMenu->ActiveSelf());
    EXPECT_EQ(ui->currState, Enums::UISTATE::INGAME);
    // The swimmer jumps in; halfway through the jump its indicator runs for a tap in the air.
    const MoveTap* move = ResourceManager::Instance()->playerMove[0].Get();
    ASSERT_NE(move, nullptr);
    const Target* indicator = game::IndicatorOf(*move);
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return game::ForecastTap(*move, indicator).read; }, 30));
}

// A zone and weather given to the race command stand in for the progression's, as a stored
// value would: the stage is raced on that zone's water under that weather's sky.
TEST_F(RaceStartTest, AGivenZoneAndWeatherAreRacedInPlaceOfTheStages) {
    struct Case {
        int stage, zone, weather;
    };
    const ResourceManager* resources = ResourceManager::Instance();
    game::RaceStart* start = nullptr;
    for (const Case c : {Case{2, 3, 5}, Case{7, 3, 4}, Case{3, 1, 0}, Case{6, 0, 2}}) {
        SCOPED_TRACE(testing::Message() << c.stage << " " << c.zone << " " << c.weather);
        if (!start) {
            start = game::StartRaceAfterBoot(world, c.stage, c.zone, c.weather);
        } else {
            start->zone = c.zone;
            start->weather = c.weather;
            start->Begin(c.stage);
        }
        ASSERT_TRUE(testenv::StepUntil(
            world, [&] { return start->started; }, 900));
        const Enums::ZONE zone =
            c.zone != 0 ? static_cast<Enums::ZONE>(c.zone) : game::ZoneOfStage(c.stage);
        const int weather = c.weather != 0 ? c.weather : game::WeatherOfStage(c.stage);
        EXPECT_EQ(session->CurrentZone(), zone);
        EXPECT_EQ(engine::Prefs().GetInt("Zone", 0), static_cast<int>(zone));
        EXPECT_EQ(session->weather, weather);
        const auto sky = resources->weather[Enums::WeatherIndex(static_cast<Enums::WEATHER>(weather))];
        EXPECT_EQ(world.renderSettings.skybox.Path(), sky.Path());
        const int difficulty = static_cast<int>(stages->_stageData[c.stage - 1]->stageDiff);
        const auto& surface = resources->water[Enums::ZoneIndex(zone)][difficulty];
        EXPECT_TRUE(surface && surface->ActiveSelf());
    }
}

// The play button starts the rivals the stage shows: the duel rival, the five race rivals.
TEST_F(RaceStartTest, TheRivalsOfADuelAndASixSwimmerStageSetOff) {
    const ResourceManager* resources = ResourceManager::Instance();
    ASSERT_TRUE(testenv::StepUntil(
        world, [] { return game::RaceStart::BootDone(); }, 900));
    game::RaceStart* start = world.scene.CreateObject("Start")->AddComponent<game::RaceStart>();
    for (const int stage : {5, 10}) {
        SCOPED_TRACE(stage);
        start->Begin(stage);
        ASSERT_TRUE(testenv::StepUntil(
            world, [&] { return start->started; }, 900));
        std::vector<engine::GameObject*> rivals;
        if (stage == 5) {
            rivals.push_back(resources->_enemy.Get());
        } else {
            for (const auto& rival : resources->enemy) rivals.push_back(rival.Get());
        }
        std::vector<float> from;
        for (engine::GameObject* rival : rivals) {
            ASSERT_TRUE(rival && rival->ActiveSelf());
            from.push_back(rival->transform.Position().x);
        }
        world.Steps(6 * 30);
        for (size_t i = 0; i < rivals.size(); ++i)
            EXPECT_LT(rivals[i]->transform.Position().x, from[i] - 1.0f) << i;
    }
}

// The zone and weather given to a stage are those the session's own progression reaches.
TEST_F(RaceStartTest, ZoneAndWeatherOfAStageFollowTheWinsThatLeadThere) {
    ASSERT_TRUE(testenv::StepUntil(
        world, [] { return game::RaceStart::BootDone(); }, 900));
    for (int stage = 1; stage <= 13; ++stage) {
        SCOPED_TRACE(stage);
        ASSERT_EQ(stages->CurrentStage(), stage);
        EXPECT_EQ(session->CurrentZone(), game::ZoneOfStage(stage));
        EXPECT_EQ(session->weather, game::WeatherOfStage(stage));
        session->isGameStarted = true;
        session->FinishGame(true, Enums::OBSTACLE::NONE);
    }
    for (const auto& [stage, theme] : {std::pair{1, 1}, {5, 1}, {6, 2}, {10, 2}, {11, 3}, {90, 18}})
        EXPECT_EQ(game::ThemeOfStage(stage), theme) << stage;
    EXPECT_EQ(game::ZoneOfStage(91), Enums::ZONE::POOL);
    EXPECT_EQ(game::WeatherOfStage(91), 1);
}

}  // namespace
