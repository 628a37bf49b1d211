// Tween pool cost: a frame of 64k running tweens, making 64k tweens, and heap allocations
// during Advance.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "allocation_count.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace {

namespace tw = engine::tween;

constexpr int TWEEN_COUNT = 64000;
constexpr float FRAME = 1.0f / 30.0f;

// Endless yoyo tweens with mixed eases, so every frame runs the full step (and loop turns).
// With owners, each checks its owner every step; 64 tweens share one, as a busy scene's
// objects would.
void MakeFloatTweens(std::vector<float>& values,
                     const std::vector<engine::GameObject*>& owners = {}) {
    for (int i = 0; i < TWEEN_COUNT; ++i) {
        float* v = &values[i];
        const engine::TweenOwner owner =
            owners.empty() ? engine::TweenOwner(engine::NO_OWNER) : *owners[i % owners.size()];
        tw::To(
            owner, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * (i % 1000))
            .SetEase(static_cast<engine::Ease>(i % 5))
            .SetLoops(-1, engine::LoopType::YOYO);
    }
}

// Runs frames of Advance and reports allocations per frame made inside it.
void AdvanceFrames(benchmark::State& state, engine::World& world) {
    world.tweens.Advance(FRAME, FRAME);  // start values taken, pool warm
    uint64_t allocations = 0;
    for (auto _ : state) {
        const uint64_t before = bench::Allocations();
        world.tweens.Advance(FRAME, FRAME);
        allocations += bench::Allocations() - before;
        benchmark::ClobberMemory();
    }
    state.counters["tweens"] = static_cast<double>(world.tweens.ActiveCount());
    state.counters["allocs_in_advance"] = static_cast<double>(allocations);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * TWEEN_COUNT);
}

// One frame of 64k float tweens (budget: 2 ms, no allocation).
void BM_AdvanceFloatTweens64k(benchmark::State& state) {
    engine::World world;
    std::vector<float> values(TWEEN_COUNT, 0.0f);
    MakeFloatTweens(values);
    AdvanceFrames(state, world);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_AdvanceFloatTweens64k)->Unit(benchmark::kMillisecond);

// The same with owners, as game code makes them (same budget).
void BM_AdvanceOwnedFloatTweens64k(benchmark::State& state) {
    engine::World world;
    std::vector<engine::GameObject*> owners;
    for (int i = 0; i < TWEEN_COUNT / 64; ++i) owners.push_back(world.scene.CreateObject("o"));
    std::vector<float> values(TWEEN_COUNT, 0.0f);
    MakeFloatTweens(values, owners);
    AdvanceFrames(state, world);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_AdvanceOwnedFloatTweens64k)->Unit(benchmark::kMillisecond);

// The same for transform moves (world position of a root object each step).
void BM_AdvanceMoveTweens64k(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < TWEEN_COUNT; ++i) {
        auto* obj = world.scene.CreateObject("o");
        tw::Move(obj->transform, engine::Vec3(1.0f, 2.0f, static_cast<float>(i % 7)), 0.75f)
            .SetLoops(-1, engine::LoopType::YOYO);
    }
    AdvanceFrames(state, world);
}
BENCHMARK(BM_AdvanceMoveTweens64k)->Unit(benchmark::kMillisecond);

// Making 64k float tweens in a fresh world, so the pool grows as it goes (budget: 30 ms).
void BM_CreateFloatTweens64k(benchmark::State& state) {
    std::vector<float> values(TWEEN_COUNT, 0.0f);
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<engine::World>();
        state.ResumeTiming();
        MakeFloatTweens(values);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * TWEEN_COUNT);
}
BENCHMARK(BM_CreateFloatTweens64k)->Unit(benchmark::kMillisecond);

// Making them again into a pool that already has the room (killed and recycled).
void BM_CreateFloatTweens64kWarmPool(benchmark::State& state) {
    engine::World world;
    std::vector<float> values(TWEEN_COUNT, 0.0f);
    MakeFloatTweens(values);
    for (auto _ : state) {
        state.PauseTiming();
        world.tweens.KillAll();
        world.tweens.Advance(FRAME, FRAME);  // recycles the slots
        state.ResumeTiming();
        MakeFloatTweens(values);
    }
    state.SetItemsProcessed(state.iterations() * TWEEN_COUNT);
}
BENCHMARK(BM_CreateFloatTweens64kWarmPool)->Unit(benchmark::kMillisecond);

}  // namespace
