// Showing stages in their environments (goals: warm show under 1 ms; a stage's first show and an
// environment's first load each under 8 ms), loading the 90 stage templates (under 100 ms of
// work) and one world frame of a race with a stage shown (under 20 us). The timed operations
// count every frame they span, from their start to the end of their routine.
//
// Stage and environment templates come from the shipped content where it has them; where it
// does not yet, from representative ones written here: stages of 30 gems and 8 trap volumes,
// environments of 48 scenery objects of four mesh parts each, a board, lamps and a finish box
// (the authored environments hold 20 to 60 objects of composite meshes).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/platform/platform_services.h"
#include "engine/store/memory_store.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/core/chronos.h"
#include "game/core/kvb.h"
#include "game/core/qe_log.h"
#include "game/core/singleton_component.h"
#include "game/session/game_manager.h"
#include "game/session/stage_manager.h"
#include "game/world/resource_manager.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Enums::DIFFICULTY;
using Enums::ZONE;

void Write(const fs::path& file, const engine::Json& doc) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << doc.dump();
}

engine::Json Box(const std::string& name, engine::Vec3 at, bool trigger) {
    engine::Json components = engine::Json::array();
    components.push_back(
        {{"type", "MeshRenderer"},
         {"fields", {{"shapes", {{{"shape", "box"}, {"size", {0.3, 0.3, 0.3}}}}}}}});
    if (trigger)
        components.push_back({{"type", "BoxCollider"},
                              {"fields", {{"isTrigger", true}, {"size", {0.5, 0.5, 0.5}}}}});
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

engine::Json StageTemplate(int number) {
    engine::Json gems = {{"name", "Gems"}, {"children", engine::Json::array()}};
    for (int i = 0; i < 30; ++i)
        gems["children"].push_back(
            Box("Gem" + std::to_string(i), {-4.0f - 2.0f * i, -0.6f, 0.0f}, true));
    engine::Json traps = {{"name", "Traps"}, {"children", engine::Json::array()}};
    for (int i = 0; i < 8; ++i)
        traps["children"].push_back(
            Box("Trap" + std::to_string(i), {-10.0f - 7.0f * i, -1.0f, 0.0f}, true));
    return {{"kind", "template"},
            {"name", "Stage" + std::to_string(number)},
            {"components",
             {{{"type", "StageData"},
               {"fields",
                {{"gemParent", "Gems"}, {"trapParent", "Traps"}, {"stageDiff", number % 3}}}}}},
            {"children", {gems, traps}}};
}

engine::Json EnvironmentTemplate(const std::string& name) {
    engine::Json children = engine::Json::array();
    children.push_back({{"name", "Start"}, {"position", {0, -1, 0}}, {"rotation", {0, -90, 0}}});
    children.push_back(Box("Finish", {-80.0f, -1.0f, 0.0f}, true));
    children.push_back({{"name", "Board"},
                        {"position", {-2, 1.5, 3}},
                        {"components", {{{"type", "TextMesh"}, {"fields", {{"text", "Stage"}}}}}}});
    engine::Json lighting = {
        {"name", "Lighting"}, {"active", false}, {"children", engine::Json::array()}};
    for (int i = 0; i < 10; ++i)
        lighting["children"].push_back(
            Box("Lamp" + std::to_string(i), {-8.0f * i, 2.0f, 4.0f}, false));
    children.push_back(lighting);
    for (int i = 0; i < 48; ++i) {
        engine::Json prop =
            Box("Prop" + std::to_string(i), {-2.0f * i, 0.0f, (i % 2 ? 5.0f : -5.0f)}, false);
        engine::Json& shapes = prop["components"][0]["fields"]["shapes"];
        for (int part = 1; part < 4; ++part)
            shapes.push_back(
                {{"shape", "box"}, {"size", {0.3, 0.3, 0.3}}, {"position", {0, part * 0.4, 0}}});
        children.push_back(prop);
    }
    return {{"kind", "template"},
            {"name", name},
            {"components",
             {{{"type", "Environment"},
               {"fields",
                {{"stageText", "Board"},
                 {"playerSpawn", "Start"},
                 {"finishLine", "Finish"},
                 {"lighting", "Lighting"}}}}}},
            {"children", children}};
}

fs::path BenchDir() {
    return fs::temp_directory_path() / ("tideline-stage-bench-" + std::to_string(::getpid()));
}

// Written once per process, behind the shipped folders; removed at exit.
const fs::path& BenchFolder() {
    static const fs::path folder = [] {
        const fs::path dir = BenchDir();
        for (int n = 1; n <= 90; ++n)
            Write(dir / "Prefabs/Stage" / ("Stage" + std::to_string(n) + ".json"),
                  StageTemplate(n));
        for (int d = 0; d < 3; ++d)
            for (int v = 1; v <= 3; ++v) {
                const auto diff = static_cast<DIFFICULTY>(d);
                std::vector<std::string> names = {ResourceManager::SBEnvironment6People(diff)};
                for (int z = 1; z <= 3; ++z)
                    names.push_back(ResourceManager::SBEnvironment(static_cast<ZONE>(z), diff));
                for (const std::string& family : names) {
                    const std::string name = family + std::to_string(v);
                    Write(dir / "Prefabs/Environment" / (name + ".json"),
                          EnvironmentTemplate(name));
                }
            }
        std::atexit([] { fs::remove_all(BenchDir()); });
        return dir;
    }();
    return folder;
}

// A fresh process state, the shipped content in front of the bench's, and quiet logs.
struct BenchEnv {
    BenchEnv() {
        ResetSingletonsForTests();
        Quarvel::Chronos::ResetForTests();
        engine::ResetPlatformForTests();
        QeLog::debugActive = false;
        KVB::isDebugBuild = false;
        previous = engine::SetPrefs(std::make_unique<engine::MemoryStore>());
        engine::Assets().ResetFolders();
        std::vector<fs::path> folders = engine::Assets().Folder().Folders();
        folders.push_back(BenchFolder());
        engine::Assets().UseFolders(folders);
    }
    ~BenchEnv() {
        ResetSingletonsForTests();
        engine::SetPrefs(std::move(previous));
        engine::Assets().ResetFolders();
    }
    std::unique_ptr<engine::KeyValueStore> previous;
};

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
        engine::GameObject* sessionObject = world.scene.CreateObject("GameManager");
        session = sessionObject->AddComponent<GameManager>();
        session->saveData = sessionObject->AddComponent<SaveData>();
        stages = world.scene.CreateObject("StageManager")->AddComponent<StageManager>();
        rm = world.scene.CreateObject("ResourceManager")->AddComponent<ResourceManager>();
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
    BenchEnv env;
    engine::World world;
    BenchGame game(world);
    game.WarmEnvironments(world);
    for (int number : {5, 10}) game.Show(world, number);
    int turn = 0;
    for (auto _ : state) state.SetIterationTime(game.Show(world, turn++ % 2 ? 5 : 10));
    state.counters["environment"] = game.ShownEnvironmentObjects();
}
BENCHMARK(BM_ShowStageWarm)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A stage never made before (its copy, its content gathering and its show); its environment
// is warm and the next two stages are prepared, as the background preparation leaves them.
void BM_FirstShowOfAStage(benchmark::State& state) {
    BenchEnv env;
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
    BenchEnv env;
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

// From the files, one physics step each as at boot: the work of the ~55 frames it spans.
void BM_LoadAllStageTemplates(benchmark::State& state) {
    BenchEnv env;
    engine::World world;
    auto* stages = world.scene.CreateObject("StageManager")->AddComponent<StageManager>();
    for (auto _ : state) {
        state.PauseTiming();
        engine::Assets().ClearCache();
        state.ResumeTiming();
        state.SetIterationTime(Run(world, *stages, stages->_LoadRawStage()));
    }
    int loaded = 0;
    for (const auto& raw : stages->_rawStage) loaded += raw ? 1 : 0;
    state.counters["templates"] = loaded;
}
BENCHMARK(BM_LoadAllStageTemplates)->UseManualTime()->Unit(benchmark::kMillisecond);

// A race in play on a shown solo stage: its gems' and traps' trigger volumes, the finish box,
// the environment, water and swimmer; no swim controller, rivals' logic or effects yet. With
// argument 0 only the stage's own environment is loaded (early in a session), with 1 all 36
// are, hidden, as a long session leaves them.
void BM_RaceFrameWithAStageShown(benchmark::State& state) {
    BenchEnv env;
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
