// One frame of a busy scene: 2,000 objects, 500 running tweens, 200 trigger volumes, 50 routines.
#include <benchmark/benchmark.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/routine/routine.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace {

// Gives one object per-frame work in two forms, a virtual Update and a routine. While Loop runs,
// both add to the same count.
struct Ticker : engine::Component {
    TL_COMPONENT(Ticker)
public:
    int ticks = 0;
    void Update() override { ++ticks; }
    engine::Routine Loop() {
        for (;;) {
            // Loop never returns. It suspends here on each pass and counts after it resumes;
            // without the await it would spin for ever inside one frame.
            co_await engine::NextFrame();
            ++ticks;
        }
    }
};

void BM_BusyFrame(benchmark::State& state) {
    engine::World world;
    auto& scene = world.scene;
    // 20 groups of 100 objects: a parent with 99 children spread along the course.
    std::vector<engine::GameObject*> objects;
    for (int g = 0; g < 20; ++g) {
        auto* group = scene.CreateObject("Group");
        group->transform.SetPosition({-g * 20.0f, -1.0f, 0.0f});
        objects.push_back(group);
        for (int i = 0; i < 99; ++i) {
            auto* o = scene.CreateObject("Prop", &group->transform);
            o->transform.SetLocalPosition({-i * 0.2f, 0.0f, (i % 7) * 0.5f});
            objects.push_back(o);
        }
    }
    // 200 trigger volumes on the props, 6 moving bodies (the swimmers).
    for (int i = 0; i < 200; ++i) {
        // Indices run 1, 11, ... 1991, while the groups sit at multiples of 100, so the boxes land
        // on props. The tweens take even indices and the routines those ending in 3, so no prop
        // carries two of these loads.
        auto* box = objects[static_cast<size_t>(i) * 10 + 1]->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {0.5f, 0.5f, 0.5f};
    }
    for (int s = 0; s < 6; ++s) {
        auto* swimmer = scene.CreateObject("Swimmer");
        swimmer->transform.SetPosition({0, -1, s * 0.6f});
        swimmer->AddComponent<engine::CapsuleCollider>();
        auto* body = swimmer->AddComponent<engine::Rigidbody>();
        body->isKinematic = false;
        body->velocity = {-3.0f, 0.0f, 0.0f};
    }
    // 500 endless tweens: bobbing props.
    for (int i = 0; i < 500; ++i) {
        // Indices 2, 6, ... 1998 never hit a multiple of 100, so no group moves and drags its
        // children along. Endless loops keep the load the same however many frames are measured.
        engine::tween::LocalMoveY(objects[static_cast<size_t>(i) * 4 + 2], 0.3f, 1.0f)
            .SetLoops(-1, engine::LoopType::YOYO);
    }
    // 50 routines and their hosts.
    for (int i = 0; i < 50; ++i) {
        auto* t = objects[static_cast<size_t>(i) * 40 + 3]->AddComponent<Ticker>();
        t->StartRoutine(t->Loop());
    }
    // One step outside the timing keeps first-frame work out of the measurement.
    world.Step();
    for (auto _ : state) world.Step();
    state.counters["objects"] = static_cast<double>(scene.ObjectCount());
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
