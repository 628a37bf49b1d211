// The frame loop's one clock: waits and delayed destructions begun anywhere in a frame come due
// on the frame their delay says.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/type_registry.h"
#include "engine/world.h"
#include "wait_timing.h"

namespace {

using engine::testing::BeginWait;
using engine::testing::WaitClock;

struct Waiter : engine::Component {
    TL_COMPONENT(Waiter)
public:
    static engine::Routine GameWait(float delay, std::function<void()> fired) {
        co_await engine::WaitSeconds(delay);
        fired();
    }
    static engine::Routine RealWait(float delay, std::function<void()> fired) {
        co_await engine::WaitRealSeconds(delay);
        fired();
    }
};

struct Invoked : engine::Component {
    TL_COMPONENT(Invoked)
public:
    std::function<void()> onFire;
    void Fire() { onFire(); }
    static void Reflect(engine::TypeBuilder<Invoked>& t) { t.Method("Fire", &Invoked::Fire); }
};

struct DestroyHook : engine::Component {
    TL_COMPONENT(DestroyHook)
public:
    std::function<void()> onDestroy;
    void OnDestroy() override { onDestroy(); }
};

struct DelayedKind {
    const char* name;
    WaitClock clock;
    bool sameFrame;  // may come due in the frame that asked for it (destructions, at its end)
    BeginWait begin;
};

const DelayedKind KINDS[] = {
    {"WaitSeconds", WaitClock::GAME, false,
     [](engine::World& w, float delay, std::function<void()> fired) {
         auto* host = w.scene.CreateObject("Host")->AddComponent<Waiter>();
         host->StartRoutine(Waiter::GameWait(delay, std::move(fired)));
     }},
    {"WaitRealSeconds", WaitClock::REAL, false,
     [](engine::World& w, float delay, std::function<void()> fired) {
         auto* host = w.scene.CreateObject("Host")->AddComponent<Waiter>();
         host->StartRoutine(Waiter::RealWait(delay, std::move(fired)));
     }},
    {"Invoke", WaitClock::GAME, false,
     [](engine::World& w, float delay, std::function<void()> fired) {
         auto* invoked = w.scene.CreateObject("Invoked")->AddComponent<Invoked>();
         invoked->onFire = std::move(fired);
         invoked->Invoke("Fire", delay);
     }},
    {"Scene::Destroy", WaitClock::GAME, true,
     [](engine::World& w, float delay, std::function<void()> fired) {
         auto* doomed = w.scene.CreateObject("Doomed");
         doomed->AddComponent<DestroyHook>()->onDestroy = std::move(fired);
         w.scene.Destroy(doomed, delay);
     }},
};

// The game's own timings, 1/n waits, and none at all. Begun in a physics step, a wait counts
// from the frame's reading, not the step's fixedTime, which lags it by up to a step: the
// table's FixedUpdate rows tell the two apart.
const std::vector<float> DELAYS = {0.0f, 1.0f / 7.0f, 1.0f / 3.0f, 0.34f, 0.35f,
                                   0.4f, 1.0f,        1.25f,       2.5f,  3.0f};

TEST(WorldClock, DelaysComeDueOnTheFirstFrameThatReachesThemWhereverTheyBegin) {
    for (const DelayedKind& kind : KINDS)
        engine::testing::ExpectEveryRunFiresWhenDue(kind.name, kind.clock, kind.sameFrame, DELAYS,
                                                    kind.begin);
}

}  // namespace
