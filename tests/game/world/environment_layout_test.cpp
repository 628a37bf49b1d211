// Environments as the stage manager shows them: the variant drawn, loaded once and then only
// shown, the racers of each race format at the start, the stage board and the night lighting,
// one environment at a time, and the course queries of the screens.
#include "game/world/resource_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../game_test_env.h"
#include "engine/platform/log.h"
#include "engine/render/text_mesh.h"
#include "engine/store/prefs.h"
#include "engine/world.h"

namespace {

using Enums::DIFFICULTY;
using Enums::WEATHER;
using Enums::ZONE;

// The course runs along world -x (the pool course below goes from x 1.5 to x -58.5), and this yaw
// of -90 turns a racer that way.
const engine::Quat FACING = engine::EulerToQuat({0.0f, -90.0f, 0.0f});

// A quaternion and its negative are the same rotation, hence the absolute value. The threshold
// lets through about half a degree: a spawn rotation only 5 degrees off the course facing has a
// dot of about 0.999 and counts as different.
bool SameRotation(const engine::Quat& a, const engine::Quat& b) {
    return std::abs(glm::dot(a, b)) > 0.99999f;
}

bool Near(const engine::Vec3& a, const engine::Vec3& b) { return glm::distance(a, b) < 1e-4f; }

// Every environment object of both families that is active.
std::vector<engine::GameObject*> ShownEnvironments(const ResourceManager& rm) {
    // Slots stay empty until their variant is loaded, so each reference is tested before it is
    // read. Only the object's own active flag counts here, not that of its parents.
    std::vector<engine::GameObject*> shown;
    for (const auto& zone : rm._environment)
        for (const auto& variants : zone)
            for (const auto& e : variants)
                if (e && e->ActiveSelf()) shown.push_back(e.Get());
    // The six-swimmer family has no zone level: its slots go by difficulty and variant only. Both
    // families land in one list, so a caller that expects one entry also checks that the two are
    // not on show together.
    for (const auto& variants : rm.environment_6People)
        for (const auto& e : variants)
            if (e && e->ActiveSelf()) shown.push_back(e.Get());
    return shown;
}

// Runs a routine hosted by `host` until it ends; false if it does not end in time.
bool RunToEnd(engine::World& world, engine::Component& host, engine::Routine routine) {
    // The routine is moved into the host, which runs it as the world is stepped; the handle is
    // what is left here to tell when it has ended.
    const engine::RoutineHandle handle = host.StartRoutine(std::move(routine));
    return testenv::StepUntil(
        world, [&] { return !handle.IsRunning(); }, 30);
}

// Boots the game on a chosen stage and keeps its resource manager at hand. A test calls Boot
// itself, so that it can first set up whatever must see the boot, such as a log capture.
class EnvironmentTest : public ::testing::Test {
protected:
    void Boot(int stage) {
        // The stage must be stored before the boot, which reads it to pick the first environment.
        engine::Prefs().SetInt("Stage", stage);
        ASSERT_TRUE(testenv::BootGame(world, game));
        rm = game.resources;
    }
    // Checks that exactly one environment is on show and returns it. The check is an EXPECT
    // because the ASSERT macros need a void function; with none on show the result is null.
    engine::GameObject* Shown() {
        const auto shown = ShownEnvironments(*rm);
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? nullptr : shown[0];
    }
    // Counts the race rivals only; the duel rival is a separate object, `_enemy`, and is left out.
    int RivalsShown() const {
        int n = 0;
        for (const auto& rival : rm->enemy) n += rival->ActiveSelf() ? 1 : 0;
        return n;
    }

    // Declared before the world and the scene so that it is built first and destroyed last: the
    // world lives wholly within the test environment.
    testenv::GameTestEnv env{
        {testenv::WorldFixtures(), testenv::StageFixtures(), testenv::ScreenFixtures()}};
    engine::World world;
    testenv::GameScene game;
    ResourceManager* rm = nullptr;
};

// The first game after the boot shows the stored stage: its environment at the origin, the
// racers of its format at that environment's player spawn P, the board with its number.
TEST(EnvironmentPlacementTest, EachRaceFormatPlacesItsRacersAtTheStart) {
    // One swimmer expected at the start: who it is, how far along z from the spawn P it stands,
    // and which way it faces.
    struct Racer {
        int rival;  // race rival 0..4, -1 the duel rival, -2 the player
        float lane;
        bool spawnRotation;  // else the course facing
    };
    // One stage for each race format: 20 is a six-swimmer race, 15 a duel, 7 a solo swim. The
    // spawn rotations (-80, -85, -95) differ from the course facing on purpose of the check: a
    // racer given the wrong one of the two fails the comparison.
    struct Case {
        int stage;
        std::string environment;  // followed by the variant number 1..3
        engine::Vec3 spawn;       // P, once the environment stands at the origin
        engine::Quat spawnRotation;
        std::string water;
        std::vector<Racer> racers;
    } cases[] = {
        {20,
         "EnvironmentOceanNormal6People",
         {2.0f, -1.0f, -0.5f},
         engine::EulerToQuat({0, -80, 0}),
         "Water_PoolNormal",
         {{0, -0.7f, false},
          {1, 0.0f, false},
          {2, 0.7f, false},
          {3, 3.6f, false},
          {4, 4.3f, false},
          {-2, 2.9f, false}}},
        {15,
         "EnvironmentPoolEasy",
         {1.5f, -1.0f, 0.2f},
         engine::EulerToQuat({0, -85, 0}),
         "Water_PoolEasy",
         {{-1, -0.35f, false}, {-2, 0.35f, false}}},
        {7,
         "EnvironmentPoolNormal",
         {0.0f, -1.0f, 0.0f},
         engine::EulerToQuat({0, -95, 0}),
         "Water_PoolNormal",
         {{-2, 0.0f, true}}},
    };
    for (const Case& c : cases) {
        // Each case gets its own environment and world, since the test is about the first game
        // after a boot; the stage is stored before that boot.
        testenv::GameTestEnv env{
            {testenv::WorldFixtures(), testenv::StageFixtures(), testenv::ScreenFixtures()}};
        engine::World world;
        engine::Prefs().SetInt("Stage", c.stage);
        testenv::GameScene game;
        ASSERT_TRUE(testenv::BootGame(world, game)) << c.stage;
        ResourceManager& rm = *game.resources;

        const auto shown = ShownEnvironments(rm);
        ASSERT_EQ(shown.size(), 1u) << c.stage;
        // The variant index counts from 0 and the names from 1, so variant 0 of the easy pool is
        // EnvironmentPoolEasy1.
        EXPECT_EQ(shown[0]->Name(), c.environment + std::to_string(rm.currentVariant + 1))
            << c.stage;
        EXPECT_TRUE(Near(shown[0]->transform.Position(), {0, 0, 0})) << c.stage;
        EXPECT_EQ(shown[0]->transform.Parent(), &rm.environmentParent->transform) << c.stage;
        const Environment* data = shown[0]->GetComponent<Environment>();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->stageText->text, "Stage\n" + std::to_string(c.stage));
        EXPECT_TRUE(Near(data->playerSpawn->transform.Position(), c.spawn)) << c.stage;

        int rivalsPlaced = 0;
        for (const Racer& r : c.racers) {
            engine::GameObject* racer = r.rival >= 0    ? rm.enemy[r.rival].Get()
                                        : r.rival == -1 ? rm._enemy.Get()
                                                        : rm.player[0].Get();
            rivalsPlaced += r.rival >= 0 ? 1 : 0;
            ASSERT_NE(racer, nullptr);
            EXPECT_TRUE(racer->ActiveSelf()) << c.stage << " racer " << r.rival;
            // The lane is added to the spawn's z. In the duel P has z 0.2, so the rival stands at
            // -0.15 and the player at 0.55.
            EXPECT_TRUE(Near(racer->transform.Position(), c.spawn + engine::Vec3(0, 0, r.lane)))
                << c.stage << " racer " << r.rival;
            EXPECT_TRUE(SameRotation(racer->transform.Rotation(),
                                     r.spawnRotation ? c.spawnRotation : FACING))
                << c.stage << " racer " << r.rival;
        }
        // Counting every active race rival catches one shown without being placed: five are due on
        // stage 20, none on 15 and 7.
        int raceRivalsShown = 0;
        for (const auto& rival : rm.enemy) raceRivalsShown += rival->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(raceRivalsShown, rivalsPlaced) << c.stage;
        // A duel falls on a multiple of 5 that is not a multiple of 10: 15 is one, 20 is a
        // six-swimmer race, and 7 is neither.
        const bool duel = c.stage % 5 == 0 && c.stage % 10 != 0;
        EXPECT_EQ(rm._enemy->ActiveSelf(), duel) << c.stage;
        // Slot 0 holds the player on show; the other slots may be empty, but whatever they hold
        // must be hidden.
        for (int i = 1; i < 8; ++i)
            if (rm.player[i]) {
                EXPECT_FALSE(rm.player[i]->ActiveSelf()) << c.stage << " " << i;
            }

        // The water follows the session's zone (the pool here), also under the ocean course.
        std::vector<std::string> waters;
        // The names of all active surfaces are gathered, so a second water left on show fails the
        // comparison as well as a wrong one.
        for (const auto& row : rm.water)
            for (const auto& surface : row)
                if (surface->ActiveSelf()) waters.push_back(surface->Name());
        EXPECT_EQ(waters, std::vector<std::string>{c.water}) << c.stage;
    }
}

// Spawns repeatedly and compares the slots with the log: a variant drawn again must be the object
// already in its slot, and must write no further load lines.
TEST_F(EnvironmentTest, AnEnvironmentIsLoadedAndLoggedOnceThenOnlyShown) {
    // The capture starts before the boot because the boot of stage 15 already loads one easy pool
    // variant, and its lines belong to the counts at the end.
    engine::log::Capture capture;
    Boot(15);
    ResourceManager::ObjectRef first[3];
    // Spawns 3, 7 and 11 take the six-swimmer family and the other nine the easy pool.
    for (int spawn = 0; spawn < 12; ++spawn) {
        // Alternating families: every spawn first hides whichever environment is on show.
        if (spawn % 4 == 3) {
            ASSERT_TRUE(
                RunToEnd(world, *game.stages, rm->SpawnEnvironment6People(DIFFICULTY::NORMAL)));
            EXPECT_EQ(Shown(), rm->environment_6People[1][rm->currentVariant].Get());
            continue;
        }
        ASSERT_TRUE(
            RunToEnd(world, *game.stages, rm->SpawnEnvironment(ZONE::POOL, DIFFICULTY::EASY)));
        const int v = rm->currentVariant;
        ASSERT_TRUE(rm->_environment[0][0][v]);
        EXPECT_EQ(Shown(), rm->_environment[0][0][v].Get());
        // The first sight of a variant records its object; from then on the check below compares
        // each repeat with that record.
        if (!first[v]) first[v] = rm->_environment[0][0][v];
        EXPECT_EQ(rm->_environment[0][0][v], first[v]);  // the same object, never a new copy
    }
    int loaded = 0;
    for (int v = 0; v < 3; ++v) {
        const bool isLoaded = static_cast<bool>(rm->_environment[0][0][v]);
        loaded += isLoaded ? 1 : 0;
        // A loaded variant has exactly one line of its own, however often it was drawn, and a
        // variant never drawn has none.
        EXPECT_EQ(capture.Count("[Qe >> WARNING]: Var " + std::to_string(v)), isLoaded ? 1 : 0)
            << v;
    }
    EXPECT_GE(loaded, 2);  // twelve draws of three: the test sees a repeat draw show, not load
    // The zone and difficulty lines do not name the variant, so their counts add up over the
    // variants: one of each per load.
    EXPECT_EQ(capture.Count("[Qe >> WARNING]: Zone 0"), loaded);
    EXPECT_EQ(capture.Count("[Qe >> WARNING]: Diff 0"), loaded);
    // The six-swimmer loads write no such lines.
    EXPECT_EQ(capture.Count("[Qe >> WARNING]: Diff 1"), 0);
}

// The same two variants are shown four times under changing weather. From the second step on they
// are already loaded, so the lighting has to be set at each showing and not just at the load.
TEST_F(EnvironmentTest, NightLightsTheEnvironmentAndAnyOtherWeatherPutsItOut) {
    Boot(15);
    struct Step {
        WEATHER weather;
        bool lit;
    } steps[] = {{WEATHER::NIGHT, true},
                 {WEATHER::EVENING, false},
                 {WEATHER::NIGHT, true},
                 {WEATHER::SUNNY, false}};
    for (const Step& s : steps) {
        // The weather is read from the session while the environment is being shown, so it is set
        // before the two routines run.
        game.session->weather = static_cast<int>(s.weather);
        ASSERT_TRUE(RunToEnd(world, *game.stages,
                             rm->_LoadEnvironment(ZONE::POOL, DIFFICULTY::EASY, 2, true)));
        EXPECT_EQ(rm->_environmentData[0][0][2]->lighting->ActiveSelf(), s.lit);
        ASSERT_TRUE(RunToEnd(world, *game.stages,
                             rm->_LoadEnvironment6People(DIFFICULTY::NORMAL, 0, true)));
        EXPECT_EQ(rm->environment_6PeopleData[1][0]->lighting->ActiveSelf(), s.lit);
    }
}

// Off a tenth stage the six-swimmer environment is scenery only: nobody is moved.
TEST_F(EnvironmentTest, TheSixSwimmerEnvironmentPlacesNobodyOffATenthStage) {
    // Stage 15 is a duel, so the boot has placed the player and the duel rival; their positions
    // are kept to compare after the spawn.
    Boot(15);
    const engine::Vec3 player = rm->player[0]->transform.Position();
    const engine::Vec3 duel = rm->_enemy->transform.Position();
    ASSERT_TRUE(RunToEnd(world, *game.stages, rm->SpawnEnvironment6People(DIFFICULTY::NORMAL)));
    // The board is still written with the session's stage, although nobody is placed.
    EXPECT_EQ(Shown()->GetComponent<Environment>()->stageText->text, "Stage\n15");
    EXPECT_TRUE(Near(rm->player[0]->transform.Position(), player));
    EXPECT_TRUE(Near(rm->_enemy->transform.Position(), duel));
    EXPECT_EQ(RivalsShown(), 0);
}

// A hide call goes through each zone and difficulty pair, or each difficulty for the six-swimmer
// family, and hides one active variant there. Two active variants of a pair therefore need two
// calls.
TEST_F(EnvironmentTest, HidingTakesTheFirstActiveVariantOfEachPairPerCall) {
    Boot(7);
    for (int v = 0; v < 3; ++v) {
        // With false as the last argument the environment is loaded into its slot but not shown,
        // so stage 7's own stays the only active one.
        ASSERT_TRUE(RunToEnd(world, *game.stages,
                             rm->_LoadEnvironment(ZONE::POOL, DIFFICULTY::EASY, v, false)));
        ASSERT_TRUE(RunToEnd(world, *game.stages,
                             rm->_LoadEnvironment6People(DIFFICULTY::NORMAL, v, false)));
    }
    engine::GameObject* poolNormal = Shown();  // stage 7's own
    ASSERT_NE(poolNormal, nullptr);
    // Now five are active: stage 7's, two easy pools and two six-swimmer ones.
    for (int v : {1, 2}) {
        rm->_environment[0][0][v]->SetActive(true);
        rm->environment_6People[1][v]->SetActive(true);
    }
    // This takes one from each of two pairs, stage 7's and the easy pool of index 1. The easy pool
    // of index 2 waits for the next call, and the six-swimmer family is untouched.
    rm->_DespawnEnvironment();
    EXPECT_FALSE(poolNormal->ActiveSelf());
    EXPECT_FALSE(rm->_environment[0][0][1]->ActiveSelf());
    EXPECT_TRUE(rm->_environment[0][0][2]->ActiveSelf());
    EXPECT_EQ(ShownEnvironments(*rm).size(), 3u);  // pool EASY 3 and both six-swimmer ones
    rm->Despawn6PeopleEnvironment();
    EXPECT_FALSE(rm->environment_6People[1][1]->ActiveSelf());
    EXPECT_TRUE(rm->environment_6People[1][2]->ActiveSelf());
    // The second round takes the variants of index 2 that the first left active.
    rm->_DespawnEnvironment();
    rm->Despawn6PeopleEnvironment();
    EXPECT_TRUE(ShownEnvironments(*rm).empty());
    // Hidden, never destroyed.
    for (int v = 0; v < 3; ++v) EXPECT_TRUE(rm->_environment[0][0][v]);
}

// The three-argument queries read the zoned family and the two-argument ones the six-swimmer
// family. Both give zero for an empty slot and for an index outside the table, and otherwise
// measure the loaded environment.
TEST_F(EnvironmentTest, QueriesAnswerZeroForSlotsNeverLoadedAndReadTheCourseOtherwise) {
    Boot(15);
    struct Slot {
        ZONE zone;
        DIFFICULTY diff;
        int variant;
    } empty[] = {
        {ZONE::RIVER, DIFFICULTY::HARD, 0},          {ZONE::OCEAN, DIFFICULTY::EASY, 2},
        {static_cast<ZONE>(0), DIFFICULTY::EASY, 0}, {ZONE::POOL, static_cast<DIFFICULTY>(3), 0},
        {ZONE::POOL, DIFFICULTY::EASY, 3},           {ZONE::POOL, DIFFICULTY::EASY, -1}};
    // The last four entries try the limits: a zone value of 0, a difficulty of 3, and variants 3
    // and -1. The two-argument calls reuse the difficulty and variant; on a duel stage no
    // six-swimmer slot has been filled yet.
    for (const Slot& s : empty) {
        EXPECT_EQ(rm->EnvironmentRange(s.zone, s.diff, s.variant), 0.0f);
        EXPECT_EQ(rm->EnvironmentStartLine(s.zone, s.diff, s.variant), engine::Vec3(0.0f));
        EXPECT_EQ(rm->EnvironmentFinishLine(s.zone, s.diff, s.variant), engine::Vec3(0.0f));
        EXPECT_EQ(rm->EnvironmentRange(s.diff, s.variant), 0.0f);
        EXPECT_EQ(rm->EnvironmentStartLine(s.diff, s.variant), engine::Vec3(0.0f));
        EXPECT_EQ(rm->EnvironmentFinishLine(s.diff, s.variant), engine::Vec3(0.0f));
    }

    // The environment on show, through the variant the screens read.
    const int v = rm->currentVariant;
    EXPECT_TRUE(
        Near(rm->EnvironmentStartLine(ZONE::POOL, DIFFICULTY::EASY, v), {1.5f, -1.0f, 0.2f}));
    EXPECT_TRUE(
        Near(rm->EnvironmentFinishLine(ZONE::POOL, DIFFICULTY::EASY, v), {-58.5f, -1.0f, 0.2f}));
    // The range is the distance from start to finish: from x 1.5 to x -58.5 is 60.
    EXPECT_NEAR(rm->EnvironmentRange(ZONE::POOL, DIFFICULTY::EASY, v), 60.0f, 1e-4f);
    ASSERT_TRUE(
        RunToEnd(world, *game.stages, rm->_LoadEnvironment6People(DIFFICULTY::NORMAL, 1, true)));
    EXPECT_TRUE(Near(rm->EnvironmentStartLine(DIFFICULTY::NORMAL, 1), {2.0f, -1.0f, -0.5f}));
    EXPECT_NEAR(rm->EnvironmentRange(DIFFICULTY::NORMAL, 1), 120.0f, 1e-4f);
    // Read at the call: a moved environment answers where it stands now.
    rm->environment_6People[1][1]->transform.SetPosition({10.0f, 0.0f, 0.0f});
    // The start at x 2 and the range of 120 put the finish at x -118; moving the environment by 10
    // brings it to -108, with y and z unchanged.
    EXPECT_TRUE(Near(rm->EnvironmentFinishLine(DIFFICULTY::NORMAL, 1), {-108.0f, -1.0f, -0.5f}));
}

// A failed load must leave its slot empty and the racers where they are, and must not keep a later
// stage from showing.
TEST_F(EnvironmentTest, AMissingOrMalformedEnvironmentIsReportedAndNothingIsPlaced) {
    Boot(7);
    // A position no course uses, so that any placement by the failed spawns would show.
    rm->player[0]->transform.SetPosition({9.0f, 9.0f, 9.0f});
    // Started after the boot, so the lines of stage 7's own load stay out of the counts.
    engine::log::Capture capture;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ASSERT_TRUE(
            RunToEnd(world, *game.stages, rm->SpawnEnvironment(ZONE::RIVER, DIFFICULTY::HARD)));
        const int v = rm->currentVariant;
        EXPECT_FALSE(rm->_environment[2][2][v]);
        // Each draw of the empty slot tries again, and still writes the slot's lines.
        EXPECT_EQ(capture.Count("This Path: Prefabs/Environment/EnvironmentRiverHard"), attempt);
        EXPECT_EQ(capture.Count("[Qe >> WARNING]: Zone 2"), attempt);
        EXPECT_EQ(capture.Count("[Qe >> WARNING]: Diff 2"), attempt);
        EXPECT_EQ(capture.Count("[Qe >> WARNING]: Var "), attempt);
        // Stage 7's environment is hidden; nothing stands in its place.
        EXPECT_TRUE(ShownEnvironments(*rm).empty());
        EXPECT_TRUE(Near(rm->player[0]->transform.Position(), {9.0f, 9.0f, 9.0f}));
    }
    // Variant 0 is asked for directly, without a draw, so the full file name with its number 1 can
    // be checked. The failure is logged both with the file's name and with the resource path.
    ASSERT_TRUE(RunToEnd(world, *game.stages,
                         rm->_LoadEnvironment(ZONE::RIVER, DIFFICULTY::EASY, 0, true)));
    EXPECT_EQ(capture.Count("Prefabs/Environment/EnvironmentRiverEasy1.json"), 1);
    EXPECT_EQ(
        capture.Count("This Path: Prefabs/Environment/EnvironmentRiverEasy1 may not be found"), 1);
    EXPECT_FALSE(rm->_environment[2][0][0]);
    EXPECT_EQ(rm->EnvironmentRange(ZONE::RIVER, DIFFICULTY::EASY, 0), 0.0f);
    // The game goes on: the next stage shows as usual.
    ASSERT_TRUE(
        RunToEnd(world, *game.stages, rm->SpawnEnvironment(ZONE::POOL, DIFFICULTY::NORMAL)));
    // The player leaves the marker position for the spawn of the normal pool, which shows that
    // placement works again after the failures.
    EXPECT_TRUE(Near(rm->player[0]->transform.Position(), {0.0f, -1.0f, 0.0f}));
}

}  // namespace
