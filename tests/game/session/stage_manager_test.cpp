// The stage catalogue through the boot and between runs: the template slot of a stage number,
// the 90 loads, the stage shown and the next ones prepared, placement by race format, and the
// progression a win brings.
#include "game/session/stage_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../../engine/store/temp_folder.h"
#include "../game_test_env.h"
#include "engine/assets/asset_database.h"
#include "engine/platform/log.h"
#include "engine/store/prefs.h"

namespace {

using Enums::DIFFICULTY;
using Enums::OBSTACLE;
using Enums::ZONE;

TEST(StageSlotTest, StageNumbersRepeatTheCatalogueOf90) {
    testenv::GameTestEnv env;
    engine::World world;
    StageManager& stages = *world.scene.CreateObject("Stages")->AddComponent<StageManager>();
    struct Case {
        int stage;
        int add;
        int slot;
    } cases[] = {{1, 0, 0},   {2, 0, 1},  {90, 0, 89}, {91, 0, 0}, {180, 0, 89},
                 {181, 0, 0}, {89, 2, 0}, {88, 2, 89}, {1, 1, 1},  {90, 1, 0}};
    for (const Case& c : cases) {
        stages.currentStage = c.stage;
        EXPECT_EQ(c.add == 0 ? stages.GetLatestStage() : stages.GetLatestStage(c.add), c.slot)
            << c.stage << " + " << c.add;
    }
}

class StageTest : public ::testing::Test {
protected:
    void Boot() { ASSERT_TRUE(testenv::BootGame(world, game)); }
    // Slots that have a scene copy, and which of them are visible.
    std::vector<int> Made() const {
        std::vector<int> slots;
        for (int i = 0; i < 90; ++i)
            if (game.stages->_stage[i]) slots.push_back(i);
        return slots;
    }
    std::vector<int> Visible() const {
        std::vector<int> slots;
        for (int i = 0; i < 90; ++i)
            if (game.stages->_stage[i] && game.stages->_stage[i]->ActiveSelf()) slots.push_back(i);
        return slots;
    }
    // A won run, then what the transition back to the menu does: reset and start again.
    void WinAndRestart() {
        game.session->isGameStarted = true;
        game.session->FinishGame(true, OBSTACLE::NONE);
        world.Steps(2);
        game.session->ResetGame();
        game.session->StartRoutine(game.session->StartGame());
        world.Steps(10);
    }

    testenv::GameTestEnv env{{testenv::StageFixtures(), testenv::ScreenFixtures()}};
    engine::World world;
    testenv::GameScene game;
};

TEST_F(StageTest, FreshInstallShowsStageOneAndPreparesTheNextTwo) {
    engine::log::Capture capture;
    Boot();
    EXPECT_EQ(game.stages->CurrentStage(), 1);
    EXPECT_FALSE(engine::Prefs().HasKey("Stage"));
    EXPECT_EQ(capture.Count("[Qe >> STAGEMANAGER >> DEBUG]: Load Raw Stage..."), 90);
    EXPECT_EQ(capture.Count("[Qe >> STAGEMANAGER >> DEBUG]: Load Raw Stage...90"), 1);
    EXPECT_EQ(capture.Count("This Path: Prefabs/Stage/Stage90 may not be found"), 1);
    EXPECT_EQ(Made(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Visible(), std::vector<int>{0});
    // Stage 1's difficulty is the session's now; StartGame ends by logging the slot.
    EXPECT_EQ(game.session->currentDiff, DIFFICULTY::HARD);
    int slotLines = 0;
    for (const auto& line : capture.Lines())
        if (line.level == engine::log::Level::WARNING && line.text == "0") ++slotLines;
    EXPECT_EQ(slotLines, 1);
    // Each copy's descriptor is its own StageData, and the copies are never at the scene's
    // mercy: they are not destroyed by being hidden.
    for (int slot : Made()) {
        ASSERT_TRUE(game.stages->_stageData[slot]);
        EXPECT_EQ(game.stages->_stageData[slot]->gameObject, game.stages->_stage[slot].Get());
    }
}

// Every template costs one physics step: the load lines come one per step.
struct LineCounter : engine::Component {
    TL_COMPONENT(LineCounter)
public:
    engine::log::Capture* capture = nullptr;
    std::vector<int> counts;
    void FixedUpdate() override { counts.push_back(capture->Count("Load Raw Stage...")); }
};

TEST_F(StageTest, EachTemplateLoadWaitsOnePhysicsStep) {
    engine::log::Capture capture;
    auto* counter = world.scene.CreateObject("Counter")->AddComponent<LineCounter>();
    counter->capture = &capture;
    game = testenv::BuildGame(world);
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return game.AtMenu(); }, 600));
    std::vector<int> seen;
    for (int c : counter->counts)
        if (c > 0 && (seen.empty() || seen.back() != c)) seen.push_back(c);
    std::vector<int> expected;
    for (int n = 1; n <= 90; ++n) expected.push_back(n);
    EXPECT_EQ(seen, expected);
    // No step holds two lines: between two consecutive counts there is never a jump.
    for (size_t i = 1; i < counter->counts.size(); ++i)
        EXPECT_LE(counter->counts[i] - counter->counts[i - 1], 1) << "step " << i;
}

TEST(StagePlaceTest, StagesSitAtTheLaneOffsetOfTheirRaceFormat) {
    struct Case {
        int stage;
        float z;
    } cases[] = {{10, 2.9f}, {15, 0.35f}, {7, 0.0f}, {5, 0.35f}};
    for (const Case& c : cases) {
        testenv::GameTestEnv env{{testenv::StageFixtures(), testenv::ScreenFixtures()}};
        engine::World world;
        engine::Prefs().SetInt("Stage", c.stage);
        testenv::GameScene game;
        ASSERT_TRUE(testenv::BootGame(world, game));
        const int slot = c.stage - 1;
        ASSERT_TRUE(game.stages->_stage[slot]) << c.stage;
        EXPECT_TRUE(game.stages->_stage[slot]->ActiveSelf()) << c.stage;
        const engine::Vec3 p = game.stages->_stage[slot]->transform.Position();
        EXPECT_EQ(p.x, 0.0f) << c.stage;
        EXPECT_EQ(p.y, 0.0f) << c.stage;
        EXPECT_NEAR(p.z, c.z, 1e-6f) << c.stage;
    }
}

TEST(StageStoreTest, AStoredStageBelowOneReadsAsOneWithOneWarning) {
    for (int stored : {0, -4}) {
        testenv::GameTestEnv env{{testenv::StageFixtures(), testenv::ScreenFixtures()}};
        engine::World world;
        engine::Prefs().SetInt("Stage", stored);
        engine::log::Capture capture;
        testenv::GameScene game;
        ASSERT_TRUE(testenv::BootGame(world, game));
        EXPECT_EQ(game.stages->CurrentStage(), 1) << stored;
        EXPECT_EQ(capture.Count("Stored \"Stage\""), 1) << stored;
        EXPECT_TRUE(game.stages->_stage[0]) << stored;
    }
}

// The scene's author may ask for more stages ahead, never fewer than two.
TEST(StageAheadTest, NextStageLoadedIsAtLeastTwo) {
    struct Case {
        int authored;
        int used;
        std::vector<int> made;
    } cases[] = {{0, 2, {0, 1, 2}}, {1, 2, {0, 1, 2}}, {4, 4, {0, 1, 2, 3, 4}}};
    for (const Case& c : cases) {
        testenv::GameTestEnv env{{testenv::StageFixtures(), testenv::ScreenFixtures()}};
        engine::World world;
        testenv::GameScene game = testenv::BuildGame(world);
        game.stages->nextStageLoaded = c.authored;
        ASSERT_TRUE(testenv::StepUntil(
            world, [&] { return game.AtMenu(); }, 600));
        EXPECT_EQ(game.stages->nextStageLoaded, c.used) << c.authored;
        std::vector<int> made;
        for (int i = 0; i < 90; ++i)
            if (game.stages->_stage[i]) made.push_back(i);
        EXPECT_EQ(made, c.made) << c.authored;
    }
}

TEST_F(StageTest, AWinShowsTheNextStageFromItsPreparedCopy) {
    Boot();
    const engine::GameObject* prepared = game.stages->_stage[1].Get();
    WinAndRestart();
    EXPECT_EQ(game.stages->CurrentStage(), 2);
    EXPECT_EQ(engine::Prefs().GetInt("Stage"), 2);
    EXPECT_EQ(Visible(), std::vector<int>{1});
    EXPECT_EQ(game.stages->_stage[1].Get(), prepared);       // reused, not made again
    EXPECT_EQ(Made(), (std::vector<int>{0, 1, 2, 3}));       // stage 4 is prepared now
    EXPECT_EQ(game.session->currentDiff, DIFFICULTY::HARD);  // Stage2's
}

TEST_F(StageTest, WinsAdvanceTheZoneEveryFiveStages) {
    Boot();
    struct Case {
        int from;
        int zone;
    } cases[] = {{4, 1}, {5, 2}, {6, 2}, {10, 1}, {15, 2}};
    for (const Case& c : cases) {
        game.stages->CurrentStage(c.from);
        game.session->isGameStarted = true;
        game.session->FinishGame(true, OBSTACLE::NONE);
        EXPECT_EQ(game.stages->CurrentStage(), c.from + 1);
        EXPECT_EQ(game.session->zone, c.zone) << c.from;
        EXPECT_EQ(static_cast<int>(game.session->currentZone), c.zone) << c.from;
        world.Steps(2);
    }
    EXPECT_EQ(engine::Prefs().GetInt("Zone"), 2);
}

TEST_F(StageTest, ABonusWinKeepsStageAndZoneButAdvancesTheWeather) {
    Boot();
    game.stages->isBonus = true;
    game.stages->CurrentStage(5);
    game.session->FinishGame(true, OBSTACLE::NONE);
    EXPECT_EQ(game.stages->CurrentStage(), 5);
    EXPECT_EQ(game.session->zone, 1);
    EXPECT_EQ(game.session->weather, 2);
}

TEST_F(StageTest, ALossChangesNeitherStageWeatherNorZone) {
    Boot();
    game.stages->CurrentStage(5);
    game.session->isGameStarted = true;
    game.session->FinishGame(false, OBSTACLE::ANCHOR);
    EXPECT_EQ(game.stages->CurrentStage(), 5);
    EXPECT_EQ(game.session->zone, 1);
    EXPECT_EQ(game.session->weather, 1);
}

TEST_F(StageTest, TheGemLineHasNoSpaceBeforeTheStageNumber) {
    Boot();
    game.stages->CurrentStage(12);
    game.session->gemOnStage = 3;
    engine::log::Capture capture;
    game.session->FinishGame(false, OBSTACLE::BUOY);
    EXPECT_EQ(capture.Count("Gem collected on stage12: 3"), 1);
}

// A stage whose template is missing is reported when it is to be shown; the game goes on with
// nothing on show instead of failing.
TEST(StageMissingTest, AMissingTemplateIsReportedAndTheMenuStillOpens) {
    testenv::GameTestEnv env{{testenv::StageFixtures(), testenv::ScreenFixtures()}};
    engine::World world;
    engine::Prefs().SetInt("Stage", 50);
    engine::log::Capture capture;
    testenv::GameScene game;
    ASSERT_TRUE(testenv::BootGame(world, game));
    for (int slot : {49, 50, 51})
        EXPECT_EQ(capture.Count("Stage slot " + std::to_string(slot) +
                                " has no template (Prefabs/Stage/Stage" + std::to_string(slot + 1) +
                                ") | Therefore break the loop"),
                  1)
            << slot;
    for (int i = 0; i < 90; ++i) EXPECT_FALSE(game.stages->_stage[i]) << i;
}

// The boot only looks the templates up. Each is read when its stage's copy is made and is not
// kept after, so the menu holds no template; one found at boot that then fails to read is
// reported as missing when its stage is to be made, and the stages after it are made still.
TEST(StageTemplateTest, TemplatesAreReadWhenTheirCopyIsMadeAndNotKept) {
    engine::testing::TempFolder broken;
    std::filesystem::create_directories(broken.Path() / "Prefabs/Stage");
    std::ofstream(broken.Path() / "Prefabs/Stage/Stage2.json") << "{\"kind\": \"template\", ";
    testenv::GameTestEnv env{{broken.Path(), testenv::StageFixtures(), testenv::ScreenFixtures()}};
    engine::World world;
    engine::log::Capture capture;
    testenv::GameScene game;
    ASSERT_TRUE(testenv::BootGame(world, game));

    EXPECT_EQ(capture.Count("Prefabs/Stage/Stage2.json: "), 1);  // read once, when made
    EXPECT_EQ(capture.Count("Stage slot 1 has no template (Prefabs/Stage/Stage2) | Therefore "
                            "break the loop"),
              1);
    EXPECT_TRUE(game.stages->_rawStage[1]);
    EXPECT_TRUE(game.stages->_stage[0] && game.stages->_stage[2]);
    EXPECT_FALSE(game.stages->_stage[1]);
    // A template the cache kept would come back the same twice.
    for (const char* path : {"Prefabs/Stage/Stage1", "Prefabs/Stage/Stage3"})
        EXPECT_NE(engine::Assets().LoadUnkept<engine::Template>(path),
                  engine::Assets().LoadUnkept<engine::Template>(path))
            << path;
}

// Under the world resources: copies live under their stage parent, and showing a stage shows
// its water and waits for its environment, so the racers stand at the start when it ends.
TEST(StageWorldTest, CopiesSitUnderTheStageParentAndAShowWaitsForItsEnvironment) {
    testenv::GameTestEnv env{
        {testenv::WorldFixtures(), testenv::StageFixtures(), testenv::ScreenFixtures()}};
    engine::World world;
    // Stage 14 has no template; the boot prepares stage 15 but shows nothing, so stage 15's
    // environment (pool EASY) is not loaded yet when its prepared copy is shown.
    engine::Prefs().SetInt("Stage", 14);
    testenv::GameScene game;
    ASSERT_TRUE(testenv::BootGame(world, game));
    ResourceManager& rm = *game.resources;
    ASSERT_TRUE(game.stages->_stage[14]);
    EXPECT_EQ(game.stages->_stage[14]->transform.Parent(), &rm.stageParent->transform);
    for (const auto& variant : rm._environment[0][0]) ASSERT_FALSE(variant);

    game.stages->CurrentStage(15);
    const engine::RoutineHandle show =
        game.stages->StartRoutine(game.stages->_StartStage(game.stages->GetLatestStage()));
    EXPECT_TRUE(show.IsRunning());  // the environment's load takes a physics step
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return !show.IsRunning(); }, 30));
    EXPECT_TRUE(game.stages->_stage[14]->ActiveSelf());
    EXPECT_TRUE(rm.water[0][0]->ActiveSelf());  // Stage15 is EASY
    EXPECT_FALSE(rm.water[0][1]->ActiveSelf());
    const int v = rm.currentVariant;
    ASSERT_TRUE(rm._environment[0][0][v]);
    EXPECT_TRUE(rm._environment[0][0][v]->ActiveSelf());
    const engine::Vec3 start = rm.EnvironmentStartLine(ZONE::POOL, DIFFICULTY::EASY, v);
    EXPECT_TRUE(rm._enemy->ActiveSelf());
    EXPECT_NEAR(rm._enemy->transform.Position().z, start.z - 0.35f, 1e-5f);
    EXPECT_NEAR(rm.player[0]->transform.Position().z, start.z + 0.35f, 1e-5f);
}

}  // namespace
