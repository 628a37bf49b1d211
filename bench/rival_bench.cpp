// One world frame of a six-swimmer race's rivals: the five shipped rival templates racing at
// their beats on stage 10, with their stroke animations, splashes and effect lifetimes; no
// course, swimmer or stage content.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/assets/template.h"
#include "engine/world.h"
#include "fresh_game.h"
#include "game_managers.h"
#include "game/session/game_manager.h"
#include "game/session/stage_manager.h"
#include "game/world/enemy_movement.h"
#include "game/world/particle_manager.h"
#include "game/world/resource_manager.h"

namespace {

void BM_RaceFrameWithFiveRivals(benchmark::State& state) {
    bench::FreshGame fresh;
    engine::World world;
    const bench::GameManagers managers = bench::AddGameManagers(world);
    GameManager* session = managers.session;
    managers.stages->currentStage = 10;
    ResourceManager* resources = managers.resources;
    resources->particleParent = world.scene.CreateObject("ParticleParent");
    world.scene.CreateObject("ParticleManager")->AddComponent<ParticleManager>();

    EnemyMovement* rivals[5] = {};
    for (int i = 0; i < 5; ++i) {
        const auto raw = engine::Assets().Load<engine::Template>(std::string(Const::ENEMY_PATH) +
                                                                 std::to_string(i + 1));
        if (!raw) {
            state.SkipWithError("no rival template");
            return;
        }
        engine::GameObject* rival = engine::Instantiate(world.scene, *raw);
        rival->transform.SetPosition({0.0f, 0.21f, ResourceManager::enemyPos(i)});
        rival->transform.SetEulerAngles({0.0f, -90.0f, 0.0f});
        rivals[i] = rival->GetComponent<EnemyMovement>();
    }
    session->isGameStarted = true;
    for (EnemyMovement* rival : rivals) rival->StartMove();
    world.Steps(150);  // past the entry jumps: every rival strokes at its beat

    for (auto _ : state) world.Step();
    state.counters["objects"] = static_cast<double>(world.scene.ObjectCount());
    state.counters["x"] = rivals[3]->transform->Position().x;  // the fastest has moved
}
BENCHMARK(BM_RaceFrameWithFiveRivals)->Unit(benchmark::kMicrosecond);

}  // namespace
