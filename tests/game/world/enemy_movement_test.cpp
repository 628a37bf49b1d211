// The rival swimmers in the shipped game scene, booted headless: the entry jump, the race at
// the pace of each rival's class, the stroke countdown, the stop, the reset for the next stage,
// and a rival template that lacks its controller and bones.
#include "game/world/enemy_movement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../game_test_env.h"
#include "engine/physics/collider.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/platform/random_source.h"
#include "engine/scene/type_registry.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/app/game_boot.h"
#include "game/player/finish_line.h"
#include "game/player/move_tap.h"
#include "game/world/environment.h"
#include "game/world/resource_manager.h"

namespace {

namespace fs = std::filesystem;
using Enums::ENEMY_DIFF;

constexpr float ENTRY_SECONDS = 1.85f;  // the hop and the dip
constexpr float ENTRY_REACH = 4.5f;     // 3 + 1.5 along the rival's forward, world -x
constexpr float ENTRY_DROP = 1.01f;

// Everything the finish line's volume sees entering it.
class FinishRecorder : public engine::Component {
    TL_COMPONENT(FinishRecorder)
public:
    std::vector<std::string> entered;
    void OnTriggerEnter(const engine::Collider& other) override {
        entered.push_back(other.gameObject->Name());
    }
    static void Reflect(engine::TypeBuilder<FinishRecorder>&) {}
};

// The stage and screen fixtures, and any given in front, before the shipped content.
std::vector<fs::path> Folders(std::vector<fs::path> front) {
    front.push_back(testenv::StageFixtures());
    front.push_back(testenv::ScreenFixtures());
    for (const fs::path& shipped : testenv::GameTestEnv::ShippedFolders()) front.push_back(shipped);
    return front;
}

}  // namespace

TL_REGISTER_COMPONENT(FinishRecorder)

namespace {

class RivalTest : public ::testing::Test {
protected:
    RivalTest() : RivalTest(std::vector<fs::path>{}) {}
    explicit RivalTest(std::vector<fs::path> front) : env(Folders(std::move(front))) {}

    // Boots the game scene up to the menu with `stage` stored. With the stage fixtures 5 is a
    // HARD duel (pool, 320 long), 10 a NORMAL six-swimmer race (ocean, 300), 15 an EASY duel
    // (pool, 200).
    void Boot(int stage) {
        engine::Prefs().SetInt("Stage", stage);
        engine::Prefs().SetInt("FirstTutorial", 1);
        game::Boot(world);
        UIManager* ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(testenv::StepUntil(
            world, [&] { return ui->canPressed && ui->currState == Enums::UISTATE::MENU; }, 900));
        session = GameManager::Instance();
        stages = StageManager::Instance();
        resources = ResourceManager::Instance();
        ASSERT_TRUE(session && stages && resources);
    }

    // What the screen transition does between runs: the reset, then stage `stage` on show.
    void ShowStage(int stage) {
        stages->CurrentStage(stage);
        session->ResetGame();
        const engine::RoutineHandle start = session->StartRoutine(session->StartGame());
        ASSERT_TRUE(testenv::StepUntil(
            world, [&] { return !start.IsRunning(); }, 300));
    }

    // What the menu's start does for the rivals: the run begins and every rival on show starts.
    void StartRace() {
        session->isGameStarted = true;
        for (EnemyMovement* rival : Shown()) rival->StartMove();
        raceStart = world.time.time;
    }
    double RaceSeconds() const { return world.time.time - raceStart; }
    // Frames until `seconds` of the race have passed.
    void RunTo(double seconds) {
        while (RaceSeconds() < seconds - 1e-6) world.Step();
    }

    // The five race rivals, then the duel rival.
    std::vector<EnemyMovement*> All() const {
        std::vector<EnemyMovement*> rivals;
        for (const auto& rival : resources->enemyMove) rivals.push_back(rival.Get());
        rivals.push_back(resources->_enemyMove.Get());
        return rivals;
    }
    std::vector<EnemyMovement*> Shown() const {
        std::vector<EnemyMovement*> shown;
        for (EnemyMovement* rival : All())
            if (rival && rival->gameObject->ActiveInHierarchy()) shown.push_back(rival);
        return shown;
    }
    static engine::Vec3 At(const EnemyMovement* rival) { return rival->transform->Position(); }
    static std::string State(const EnemyMovement* rival) {
        return rival->anim ? rival->anim->CurrentStateName() : "";
    }

    Environment& OnShow() const {
        Environment* shown = world.scene.FindFirstActive<Environment>();
        EXPECT_NE(shown, nullptr);
        return *shown;
    }
    engine::Vec3 Spawn() const { return OnShow().playerSpawn->transform.Position(); }
    engine::Vec3 Finish() const { return OnShow().finishLine->transform.Position(); }

    // Live effects of one kind under the world's particle parent.
    int Effects(const std::string& name) const {
        int count = 0;
        const engine::Transform& parent = resources->particleParent->transform;
        for (int i = 0; i < parent.ChildCount(); ++i)
            if (parent.GetChild(i)->Owner().Name() == name) ++count;
        return count;
    }

    // The lengths of the next `count` strokes of `rival`, whose beat must be longer than a
    // stroke so each one runs to its end: a stroke starts in the frame isRight flips, and the
    // rival stands still in the frames before the next one.
    std::vector<float> StrokeLengths(EnemyMovement* rival, int count) {
        std::vector<float> lengths;
        bool arm = rival->isRight;
        engine::Vec3 before = At(rival);
        engine::Vec3 last = before;
        for (int frame = 0; frame < 30 * 60 && static_cast<int>(lengths.size()) <= count; ++frame) {
            world.Step();
            if (rival->isRight != arm) {
                arm = rival->isRight;
                lengths.push_back(before.x - last.x);
                before = last;
            }
            last = At(rival);
        }
        // The first entry is the way from the start to the first stroke.
        if (!lengths.empty()) lengths.erase(lengths.begin());
        return lengths;
    }

    testenv::GameTestEnv env;
    engine::World world;
    GameManager* session = nullptr;
    StageManager* stages = nullptr;
    ResourceManager* resources = nullptr;
    double raceStart = 0.0;
};

// ---- Placement and entry ---------------------------------------------------------------------

// A six-swimmer stage shows the five race rivals in their lanes, waiting at the start; the race
// start sends each into the water with a hop and a dip that ends 4.5 ahead and 1.01 lower, with
// an entry splash, and the first stroke comes a beat after.
TEST_F(RivalTest, SixSwimmerRivalsWaitInTheirLanesThenJumpIn) {
    Boot(10);
    ASSERT_EQ(Shown().size(), 5u);
    EXPECT_FALSE(resources->_enemy->ActiveSelf());
    const engine::Vec3 p = Spawn();
    std::vector<engine::Vec3> starts;
    for (int i = 0; i < 5; ++i) {
        EnemyMovement* rival = resources->enemyMove[i].Get();
        EXPECT_EQ(rival->gameObject, resources->enemy[i].Get());
        const engine::Vec3 at = At(rival);
        EXPECT_NEAR(glm::distance(at, p + engine::Vec3(0, 0, ResourceManager::enemyPos(i))), 0.0f,
                    1e-4f)
            << i;
        EXPECT_NEAR(rival->transform->Forward().x, -1.0f, 1e-5f);
        EXPECT_EQ(State(rival), "Ready") << i;
        EXPECT_EQ(rival->gameObject->Tag(), "Enemy");
        starts.push_back(at);
    }

    StartRace();
    world.Step();
    for (EnemyMovement* rival : Shown()) EXPECT_EQ(State(rival), "DiveIn");
    RunTo(ENTRY_SECONDS + 0.05);
    for (int i = 0; i < 5; ++i) {
        EnemyMovement* rival = resources->enemyMove[i].Get();
        const engine::Vec3 at = At(rival);
        EXPECT_NEAR(at.x, starts[i].x - ENTRY_REACH, 1e-3f) << i;
        EXPECT_NEAR(at.y, starts[i].y - ENTRY_DROP, 1e-3f) << i;
        EXPECT_NEAR(at.z, starts[i].z, 1e-4f) << i;
        EXPECT_EQ(State(rival), "Idle_Pool") << i;
    }
    EXPECT_EQ(Effects("Start_waterz"), 5);

    // Nothing moves until the first stroke, `delay` + 1.75 s and a physics step after the start.
    EnemyMovement* fastest = resources->enemyMove[3].Get();
    const engine::Vec3 waiting = At(fastest);
    RunTo(fastest->delay + EnemyMovement::ENTRY_WAIT - 0.05);
    EXPECT_EQ(At(fastest), waiting);
    RunTo(fastest->delay + EnemyMovement::ENTRY_WAIT + 0.1);
    EXPECT_LT(At(fastest).x, waiting.x);
    EXPECT_NEAR(At(fastest).y, waiting.y, 1e-5f);  // strokes go along the lane only
    world.Steps(3);
    EXPECT_GE(Effects("Water_Splash"), 1);
}

// ---- Pace ------------------------------------------------------------------------------------

// Each rival template has its class and beat; together they set when it reaches the finish.
// The five of a six-swimmer race finish in the order of their classes, all of them slower than
// a good NORMAL run (at most 40 s) and faster than random tapping (about 2 units a second, so
// 150 s on this 300-unit course). Each finish time lies in the range its beat gives: strokes of
// 3 to 3.3 units at this stage (3.15 on average), cut short where the beat is under 1 s.
TEST_F(RivalTest, RivalsFinishInTheRangeOfTheirClassAndInItsOrder) {
    Boot(10);
    struct Expected {
        int slot;
        ENEMY_DIFF difficulty;
        float delay;
        double earliest, latest;  // seconds from the race start to the finish line
    };
    const Expected table[] = {
        {3, ENEMY_DIFF::HARD, 0.6f, 64.0, 74.0},   {4, ENEMY_DIFF::NORMAL_HARD, 0.7f, 69.0, 80.0},
        {0, ENEMY_DIFF::NORMAL, 0.8f, 75.0, 86.0}, {2, ENEMY_DIFF::EASY_NORMAL, 0.9f, 82.0, 94.0},
        {1, ENEMY_DIFF::EASY, 1.0f, 90.0, 103.0},
    };
    const float finish = Finish().x;
    ASSERT_NEAR(Spawn().x - finish, 300.0f, 1e-3f);
    // Every rival's time is measured: the first one over the line must not end the race.
    FinishLine* line = OnShow().finishLine->GetComponent<FinishLine>();
    ASSERT_NE(line, nullptr);
    line->SetEnabled(false);
    StartRace();
    std::vector<double> reached(5, -1.0);
    while (RaceSeconds() < 150.0 && std::count(reached.begin(), reached.end(), -1.0) > 0) {
        world.Step();
        for (int i = 0; i < 5; ++i)
            if (reached[i] < 0.0 && At(resources->enemyMove[i].Get()).x <= finish)
                reached[i] = RaceSeconds();
    }
    double previous = 0.0;
    for (const Expected& e : table) {
        SCOPED_TRACE(e.slot);
        const EnemyMovement* rival = resources->enemyMove[e.slot].Get();
        EXPECT_EQ(rival->difficulty_state, e.difficulty);
        EXPECT_FLOAT_EQ(rival->delay, e.delay);
        EXPECT_GE(reached[e.slot], e.earliest);
        EXPECT_LE(reached[e.slot], e.latest);
        EXPECT_GT(reached[e.slot], previous);  // a harder class finishes first
        previous = reached[e.slot];
    }
    // The duel rival is a second copy of the first template.
    EXPECT_EQ(resources->_enemyMove->difficulty_state, ENEMY_DIFF::NORMAL);
    EXPECT_FLOAT_EQ(resources->_enemyMove->delay, 0.8f);
}

// The countdown by class and stage: on stage 10 a HARD rival starts at 4 and makes four combo
// strokes, 3 (1 + r * combo) for combo 0 to 3 with r drawn from [0.1, 0.2] for each stroke,
// then a plain 3 that restarts the countdown at 10 / 5 = 2: 3, 3 (1 + r), and a plain 3 again.
// An EASY rival starts at 0: its first stroke is plain and sets the countdown to 2. Only the
// rival draws from the game's random source here, so the draws are replayed from its seed.
TEST_F(RivalTest, StrokesGrowThroughTheCountdownOfTheClass) {
    Boot(10);
    struct Case {
        int slot;
        std::vector<int> combos;  // per stroke, 0 for a plain one
    };
    const Case cases[] = {
        {3, {0, 1, 2, 3, 0, 0, 1, 0}},
        {1, {0, 0, 1, 0, 0}},
    };
    for (EnemyMovement* rival : Shown()) rival->delay = 1.2f;  // each stroke runs to its end
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        ShowStage(10);
        EnemyMovement* rival = resources->enemyMove[c.slot].Get();
        session->isGameStarted = true;
        constexpr uint64_t SEED = 77;
        engine::Platform().random.Seed(SEED);
        rival->StartMove();
        const std::vector<float> lengths = StrokeLengths(rival, static_cast<int>(c.combos.size()));
        ASSERT_EQ(lengths.size(), c.combos.size());
        engine::Random draws(SEED);
        for (size_t i = 0; i < lengths.size(); ++i) {
            const float r =
                draws.Range(EnemyMovement::MIN_STROKE_GROWTH, EnemyMovement::MAX_STROKE_GROWTH);
            EXPECT_NEAR(lengths[i],
                        EnemyMovement::STROKE_REACH * (1.0f + r * static_cast<float>(c.combos[i])),
                        1e-3f)
                << "stroke " << i;
        }
        session->isGameStarted = false;
    }
}

// ---- Stop and reset --------------------------------------------------------------------------

// A won run freezes every rival at once in the idle pose; its routine ends on the next beat, as
// the run is over. A lost run stops nothing at once: a rival moves on to its next beat and
// stands from there. StopEnemy alone stops only the move: while the run goes on, the next beat
// strokes again (the finish line also stops the routines of the rivals it stops).
TEST_F(RivalTest, DuelRivalStopsAtOnceOnAWinAtItsNextBeatOnALoss) {
    Boot(15);
    ASSERT_EQ(Shown().size(), 1u);
    EnemyMovement* rival = resources->_enemyMove.Get();
    ASSERT_EQ(rival, Shown().front());
    EXPECT_NEAR(glm::distance(At(rival), Spawn() - engine::Vec3(0, 0, 0.35f)), 0.0f, 1e-4f);
    struct Case {
        const char* name;
        void (*stop)(GameManager&, EnemyMovement&);
        bool frozenAtOnce;
        bool racesOn;
    };
    const Case cases[] = {
        {"win", [](GameManager& s, EnemyMovement&) { s.FinishGame(true, Enums::OBSTACLE::NONE); },
         true, false},
        {"loss",
         [](GameManager& s, EnemyMovement&) { s.FinishGame(false, Enums::OBSTACLE::SHARK); }, false,
         false},
        {"StopEnemy alone", [](GameManager&, EnemyMovement& r) { r.StopEnemy(); }, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShowStage(15);
        StartRace();
        // Mid-stroke: a third of a beat after the fifth one.
        RunTo(rival->delay + EnemyMovement::ENTRY_WAIT + 4 * rival->delay + 0.3);
        const engine::Vec3 stoppedAt = At(rival);
        c.stop(*session, *rival);
        world.Step();
        if (c.frozenAtOnce) {
            EXPECT_EQ(At(rival), stoppedAt);
            EXPECT_EQ(State(rival), "Idle_Pool");
        } else {
            EXPECT_LT(At(rival).x, stoppedAt.x);
        }
        world.Steps(static_cast<int>(rival->delay * 30) + 3);
        const engine::Vec3 afterBeat = At(rival);
        world.Steps(90);
        if (c.racesOn)
            EXPECT_LT(At(rival).x, afterBeat.x - 3.0f);
        else
            EXPECT_EQ(At(rival), afterBeat);
    }
}

// After a race the next stage puts each rival back at its start, waiting in the first state of
// its controller, and the next race opens with the dive again. Putting a rival back while it is
// on show is a jump: the finish line between sees nothing.
TEST_F(RivalTest, TheNextStagePutsRivalsBackAndTheyJumpInAgain) {
    Boot(15);
    EnemyMovement* rival = resources->_enemyMove.Get();
    OnShow().finishLine->AddComponent<FinishRecorder>();
    // The rival swims on past the line; the race ends by the test's own FinishGame below.
    OnShow().finishLine->GetComponent<FinishLine>()->SetEnabled(false);
    StartRace();
    const float finish = Finish().x;
    while (At(rival).x > finish - 2.0f && RaceSeconds() < 120.0) world.Step();
    ASSERT_LT(At(rival).x, finish - 2.0f);
    ASSERT_EQ(OnShow().finishLine->GetComponent<FinishRecorder>()->entered,
              std::vector<std::string>{"Enemy1"});
    session->FinishGame(false, Enums::OBSTACLE::RACE);
    world.Steps(60);

    // Put back while on show, as a stage shown again without a reset would.
    FinishRecorder* recorder = OnShow().finishLine->GetComponent<FinishRecorder>();
    recorder->entered.clear();
    const engine::Vec3 start = Spawn() - engine::Vec3(0, 0, 0.35f);
    resources->SpawnEnemy(start, rival->transform->Rotation());
    world.Steps(3);
    EXPECT_TRUE(recorder->entered.empty());
    EXPECT_EQ(At(rival), start);

    ShowStage(5);
    ASSERT_EQ(Shown(), std::vector<EnemyMovement*>{rival});
    const engine::Vec3 back = Spawn() - engine::Vec3(0, 0, 0.35f);
    EXPECT_NEAR(glm::distance(At(rival), back), 0.0f, 1e-4f);
    EXPECT_EQ(State(rival), "Ready");
    EXPECT_FALSE(rival->anim->GetBool("Play"));
    world.Steps(30);
    EXPECT_EQ(At(rival), back);  // nothing of the last race moves it

    StartRace();
    world.Step();
    EXPECT_EQ(State(rival), "DiveIn");
    RunTo(ENTRY_SECONDS + 0.05);
    EXPECT_NEAR(At(rival).x, back.x - ENTRY_REACH, 1e-3f);
    EXPECT_NEAR(At(rival).y, back.y - ENTRY_DROP, 1e-3f);
}

// A revive races on from where the rival stands: no entry jump, the first stroke after one
// physics step. A rival not on show starts nothing, and starting twice runs one race.
TEST_F(RivalTest, ReviveRacesOnAndOnlyTheLastStartRuns) {
    Boot(15);
    EnemyMovement* rival = resources->_enemyMove.Get();
    EnemyMovement* hidden = resources->enemyMove[2].Get();
    ASSERT_FALSE(hidden->gameObject->ActiveInHierarchy());
    const engine::Vec3 hiddenAt = At(hidden);
    StartRace();
    rival->StartMove();  // a second start: the first routine is stopped
    hidden->StartMove();
    RunTo(rival->delay + EnemyMovement::ENTRY_WAIT + 0.1);
    // One race: one stroke, so one flip of the arms, per beat.
    int strokes = 0;
    for (bool arm = rival->isRight; RaceSeconds() < 12.0; world.Step())
        if (rival->isRight != arm) {
            arm = rival->isRight;
            ++strokes;
        }
    const double beats = (12.0 - (rival->delay + EnemyMovement::ENTRY_WAIT + 0.1)) / rival->delay;
    EXPECT_NEAR(strokes, beats, 1.0);
    EXPECT_EQ(At(hidden), hiddenAt);

    session->FinishGame(false, Enums::OBSTACLE::SHARK);
    world.Steps(60);
    const engine::Vec3 dead = At(rival);
    session->isRevive = true;
    session->isGameEnded = false;
    session->isGameStarted = true;
    rival->StartMove();
    world.Steps(2);
    EXPECT_LT(At(rival).x, dead.x);
    EXPECT_NEAR(At(rival).y, dead.y, 1e-5f);  // no hop
    EXPECT_NE(State(rival), "DiveIn");
}

// The swimmer's own start sends the duel rival in with it.
TEST_F(RivalTest, TheSwimmersStartSendsTheDuelRivalIn) {
    Boot(15);
    MoveTap* player = resources->playerMove[0].Get();
    EnemyMovement* rival = resources->_enemyMove.Get();
    ASSERT_TRUE(player && rival && rival->gameObject->ActiveInHierarchy());
    const engine::Vec3 before = At(rival);
    raceStart = world.time.time;
    player->PlayerStart();
    RunTo(3.0);
    EXPECT_LT(At(rival).x, before.x - 1.0f);
}

// On a six-swimmer stage the race rivals wait for the menu's start, not the swimmer's; the
// swimmer's revive sends all five racing again.
TEST_F(RivalTest, TheSwimmersReviveSendsTheRaceRivalsOn) {
    Boot(10);
    MoveTap* player = resources->playerMove[0].Get();
    ASSERT_NE(player, nullptr);
    const std::vector<EnemyMovement*> shown = Shown();
    ASSERT_EQ(shown.size(), 5u);
    std::vector<engine::Vec3> before;
    for (EnemyMovement* rival : shown) before.push_back(At(rival));
    raceStart = world.time.time;
    player->PlayerStart();
    RunTo(3.0);
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(At(shown[i]), before[i]) << "rival " << i;

    session->FinishGame(false, Enums::OBSTACLE::SHARK);
    world.Steps(30);
    player->Revive();
    raceStart = world.time.time;
    RunTo(3.0);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_LT(At(shown[i]).x, before[i].x - 1.0f) << "rival " << i;
}

// The bob loop, which only an animation starts by name: down to -1.01 and up to -0.98 over a
// second each, until the rival's moves are stopped.
TEST_F(RivalTest, TheBobLoopAlternatesUntilTheRivalStops) {
    Boot(15);
    EnemyMovement* rival = resources->_enemyMove.Get();
    rival->gameObject->SendMessage("Float");
    const double start = world.time.time;
    const auto heightAt = [&](double seconds) {
        while (world.time.time - start < seconds - 1e-6) world.Step();
        return At(rival).y;
    };
    EXPECT_NEAR(heightAt(1.0), -1.01f, 2e-3f);
    EXPECT_NEAR(heightAt(2.0), -0.98f, 2e-3f);
    EXPECT_NEAR(heightAt(3.0), -1.01f, 2e-3f);
    rival->StopEnemy();
    const float stopped = At(rival).y;
    EXPECT_EQ(heightAt(5.0), stopped);
}

// ---- Incomplete content ----------------------------------------------------------------------

class BareRivalTest : public RivalTest {
protected:
    BareRivalTest() : RivalTest({testenv::Fixture("game/world/fixtures/bare_rival")}) {}
};

// A rival template with neither controller nor hand bones: one warning, nothing more; it makes
// no entry jump and no stroke, and nothing it is asked to do faults.
TEST_F(BareRivalTest, ARivalWithoutControllerOrBonesWarnsOnceAndStaysPut) {
    Boot(15);
    EnemyMovement* rival = resources->_enemyMove.Get();
    ASSERT_NE(rival, nullptr);
    ASSERT_EQ(Shown(), std::vector<EnemyMovement*>{rival});
    const engine::Vec3 at = At(rival);
    engine::log::Capture capture;
    StartRace();
    RunTo(8.0);
    rival->StartMove();
    rival->gameObject->SendMessage("SwimmingSplash");
    rival->gameObject->SendMessage("IntoPoolSplash");
    world.Steps(30);
    rival->StopEnemy();
    session->FinishGame(true, Enums::OBSTACLE::NONE);
    world.Steps(30);
    EXPECT_EQ(At(rival), at);
    std::vector<std::string> warnings;
    for (const auto& line : capture.Lines())
        if (line.level != engine::log::Level::INFO) warnings.push_back(line.text);
    ASSERT_EQ(warnings.size(), 1u) << ::testing::PrintToString(warnings);
    EXPECT_NE(warnings[0].find("has no animation controller and no hand bones"), std::string::npos)
        << warnings[0];
}

}  // namespace
