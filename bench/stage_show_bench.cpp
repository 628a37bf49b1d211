// Showing stages in their environments (goals: warm show under 1 ms; a stage's first show and an
// environment's first load each under 8 ms), looking up the 90 stage templates at boot (under
// 100 ms of work) and one world frame of a race with a stage shown (under 20 us). The timed
// operations count every frame they span, from their start to the end of their routine. The stages
// and environments are the shipped ones.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/world.h"
#include "fresh_game.h"
#include "game_managers.h"
#include "game/session/game_manager.h"
#include "game/session/stage_manager.h"
#include "game/world/resource_manager.h"

namespace {

using Clock = std::chrono::steady_clock;
using Enums::DIFFICULTY;
using Enums::ZONE;

// Steps until `handle` ends; the seconds of every frame it took.
double RunToEnd(engine::World& world, const engine::RoutineHandle& handle,
                Clock::time_point start) {
    for (int frames = 0; handle.IsRunning() && frames < 600; ++frames) world.Step();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Run(engine::World& world, engine::Component& host, engine::Routine routine) {
    const auto start = Clock::now();
    const engine::RoutineHandle handle = host.StartRoutine(std::move(routine));
    return RunToEnd(world, handle, start);
}

// The managers of the game scene without its screens, their preloads run to the end in the
// boot's order, and the first game started.
struct BenchGame {
    explicit BenchGame(engine::World& world) {
        const bench::GameManagers managers = bench::AddGameManagers(world);
        session = managers.session;
        session->saveData = session->gameObject->AddComponent<SaveData>();
        stages = managers.stages;
        rm = managers.resources;
        rm->mainLight = world.scene.CreateObject("Light")->AddComponent<engine::Light>();
        rm->playerParent = world.scene.CreateObject("PlayerParent");
        rm->stageParent = world.scene.CreateObject("StageParent");
        rm->environmentParent = world.scene.CreateObject("EnvironmentParent");
        rm->fogColors.assign(5, engine::Color::FromBytes(168, 220, 247));
        Run(world, *session, session->Preload());
        Run(world, *stages, stages->Preload());
        Run(world, *rm, rm->Preload());
        Run(world, *session, session->StartGame());
    }
    // Loads every environment a stage of the session's zone can draw, or of every zone, hidden.
    void WarmEnvironments(engine::World& world, bool everyZone = false) {
        for (int d = 0; d < Const::TOTAL_DIFFICULTY; ++d)
            for (int v = 0; v < Const::MAX_ENVIRONMENT_VARIANT; ++v) {
                const auto diff = static_cast<DIFFICULTY>(d);
                Run(world, *rm, rm->_LoadEnvironment6People(diff, v, false));
                for (int z = 1; z <= Const::MAX_ZONE; ++z) {
                    const auto zone = static_cast<ZONE>(z);
                    if (everyZone || zone == session->CurrentZone())
                        Run(world, *rm, rm->_LoadEnvironment(zone, diff, v, false));
                }
            }
    }
    double Show(engine::World& world, int number) {
        stages->currentStage = number;
        return Run(world, *session, stages->_StartStage(stages->GetLatestStage()));
    }

    // Objects of the environment on show (0 when none is): the benchmark measured real work.
    double ShownEnvironmentObjects() const {
        double objects = 0;
        const auto count = [&](const engine::Ref<engine::GameObject>& e) {
            if (e && e->ActiveSelf()) objects += 1 + e->transform.ChildCount();
        };
        for (const auto& zone : rm->_environment)
            for (const auto& variants : zone)
                for (const auto& e : variants) count(e);
        for (const auto& variants : rm->environment_6People)
            for (const auto& e : variants) count(e);
        return objects;
    }

    GameManager* session = nullptr;
    StageManager* stages = nullptr;
    ResourceManager* rm = nullptr;
};

// Two prepared stages with warm environments, shown in turn: a duel and a six-swimmer race.
void BM_ShowStageWarm(benchmark::State& state) {
    bench::FreshGame fresh;
    engine::World world;
    BenchGame game(world);
    game.WarmEnvironments(world);
    for (int number : {5, 10}) game.Show(world, number);
    int turn = 0;
    for (auto _ : state) state.SetIterationTime(game.Show(world, turn++ % 2 ? 5 : 10));
    state.counters["environment"] = game.ShownEnvironmentObjects();
}
BENCHMARK(BM_ShowStageWarm)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A stage never made before (its template read, its copy, its content gathering and its show);
// its environment
// is warm and the next two stages are prepared, as the background preparation leaves them.
void BM_FirstShowOfAStage(benchmark::State& state) {
    bench::FreshGame fresh;
    engine::World world;
    BenchGame game(world);
    constexpr int NUMBER = 12;
    const int slot = NUMBER - 1;
    game.WarmEnvironments(world);
    game.Show(world, NUMBER);
    for (auto _ : state) {
        state.PauseTiming();
        game.stages->_DespawnStage();
        world.scene.Destroy(game.stages->_stage[slot].Get());
        game.stages->_stage[slot] = nullptr;
        game.stages->_stageData[slot] = nullptr;
        world.Step();
        state.ResumeTiming();
        state.SetIterationTime(game.Show(world, NUMBER));
    }
    state.counters["environment"] = game.ShownEnvironmentObjects();
}
BENCHMARK(BM_FirstShowOfAStage)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Read, parsed, copied, parented and shown with its racers, as the first draw of a variant is.
void BM_FirstLoadOfAnEnvironment(benchmark::State& state) {
    bench::FreshGame fresh;
    engine::World world;
    BenchGame game(world);
    ResourceManager& rm = *game.rm;
    for (auto _ : state) {
        state.PauseTiming();
        if (engine::GameObject* old = rm._environment[0][1][0].Get()) world.scene.Destroy(old);
        rm._environment[0][1][0] = nullptr;
        rm._environmentData[0][1][0] = nullptr;
        rm._DespawnEnvironment();
        rm.Despawn6PeopleEnvironment();
        engine::Assets().ClearCache();
        world.Step();
        state.ResumeTiming();
        state.SetIterationTime(
            Run(world, rm, rm._LoadEnvironment(ZONE::POOL, DIFFICULTY::NORMAL, 0, true)));
    }
    state.counters["environment"] = game.ShownEnvironmentObjects();
}
BENCHMARK(BM_FirstLoadOfAnEnvironment)->UseManualTime()->Unit(benchmark::kMicrosecond);

// In the folders, one physics step each as at boot: the work of the ~55 frames it spans. The
// templates themselves are read when their stages are first shown.
void BM_LoadAllStageTemplates(benchmark::State& state) {
    bench::FreshGame fresh;
    engine::World world;
    auto* stages = world.scene.CreateObject("StageManager")->AddComponent<StageManager>();
    for (auto _ : state) {
        state.PauseTiming();
        // The boot loads into empty slots: freeing the last round's templates is not its work.
        stages->_rawStage.assign(Const::MAX_STAGE, false);
        engine::Assets().ClearCache();
        state.ResumeTiming();
        state.SetIterationTime(Run(world, *stages, stages->_LoadRawStage()));
    }
    int loaded = 0;
    for (const bool found : stages->_rawStage) loaded += found ? 1 : 0;
    state.counters["templates"] = loaded;
}
BENCHMARK(BM_LoadAllStageTemplates)->UseManualTime()->Unit(benchmark::kMillisecond);

// A race in play on a shown solo stage: its gems' and traps' trigger volumes, the finish box,
// the environment, water and swimmer; no swim controller, rivals' logic or effects yet. With
// argument 0 only the stage's own environment is loaded (early in a session), with 1 all 36
// are, hidden, as a long session leaves them.
void BM_RaceFrameWithAStageShown(benchmark::State& state) {
    bench::FreshGame fresh;
    engine::World world;
    BenchGame game(world);
    if (state.range(0) == 1) game.WarmEnvironments(world, true);
    game.Show(world, 3);
    game.session->isGameStarted = true;
    world.Steps(30);
    for (auto _ : state) world.Step();
    state.counters["objects"] = static_cast<double>(world.scene.ObjectCount());
    state.counters["environment"] = game.ShownEnvironmentObjects();
}
BENCHMARK(BM_RaceFrameWithAStageShown)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
