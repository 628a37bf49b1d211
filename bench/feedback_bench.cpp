// Feedback calls of a race: one effect request through the frame that spawns it (the template
// is copied and later destroyed each time), and one sound play on a preloaded manager.
#include <benchmark/benchmark.h>

#include "engine/assets/asset_database.h"
#include "engine/assets/template.h"
#include "engine/world.h"
#include "game/core/enums.h"
#include "game/world/audio_manager.h"
#include "game/world/particle_manager.h"

namespace {

// Hosts the preload, as the boot sequence's routine does.
class BenchBootHost : public engine::Component {
    TL_COMPONENT(BenchBootHost)
};

// A request for the stroke splash and the frame in which the manager spawns it; the effect
// lives a frame's worth, so a few splashes are simulated at any time, as during a race.
void BM_EffectSpawn(benchmark::State& state) {
    ResetSingletonsForTests();
    engine::Assets().ResetFolders();
    engine::World world;
    ParticleManager* fx = ParticleManager::Instance();
    world.Step();
    if (!engine::Assets().Load<engine::Template>("Particles/Water_Splash")) {
        state.SkipWithError("no Particles/Water_Splash in the content folder");
        return;
    }
    for (auto _ : state) {
        fx->InstantiateVfx("Water_Splash", engine::Vec3(0, -1, 0), 0.05f);
        world.Step();
    }
    state.SetItemsProcessed(state.iterations());
    world.scene.DestroyAllNow();
    ResetSingletonsForTests();
}
BENCHMARK(BM_EffectSpawn);

// PlaySound of a short clip (CLICK) or a stroke (SWIM, which also draws its pitch). The voices
// are left to end every 64 plays, outside the timing, so the live set stays a race's size.
void BM_PlaySound(benchmark::State& state) {
    ResetSingletonsForTests();
    engine::Assets().ResetFolders();
    engine::World world;
    AudioManager* audio = AudioManager::Instance();
    auto* host = world.scene.CreateObject("Boot")->AddComponent<BenchBootHost>();
    const engine::RoutineHandle preload = host->StartRoutine(audio->Preload());
    for (int i = 0; i < 60 && preload.IsRunning(); ++i) world.Step();
    const auto sfx = static_cast<Enums::SFX>(state.range(0));
    if (!audio->SFXClip[static_cast<size_t>(sfx)]) {
        state.SkipWithError("the generated sounds are missing");
        return;
    }
    int played = 0;
    for (auto _ : state) {
        audio->PlaySound(sfx);
        if (++played % 64 == 0) {
            state.PauseTiming();
            world.Steps(30);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    world.scene.DestroyAllNow();
    ResetSingletonsForTests();
}
BENCHMARK(BM_PlaySound)
    ->Arg(static_cast<int>(Enums::SFX::CLICK))
    ->Arg(static_cast<int>(Enums::SFX::SWIM));

}  // namespace
