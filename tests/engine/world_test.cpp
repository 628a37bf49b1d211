// The frame loop's one clock: waits and delayed destructions begun anywhere in a frame come due
// on the frame their delay says, and no time scale makes a frame run without end.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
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

TEST(WorldClock, NoTimeScaleMakesAFrameRunMoreThanItsBoundedSteps) {
    const float INF = std::numeric_limits<float>::infinity();
    const float NAN_SCALE = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float scale;
        double gameDeltaPerFrame;
    } cases[] = {
        {1.0f, 1.0 / 30.0},
        {100.0f, engine::Time::MAX_GAME_DELTA},
        {1e30f, engine::Time::MAX_GAME_DELTA},
        {0.0f, 0.0},
        {-1.0f, 0.0},
        {INF, 0.0},
        {NAN_SCALE, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("time scale " + std::to_string(c.scale));
        engine::World world;
        world.time.timeScale = c.scale;
        for (int frame = 0; frame < 20; ++frame) {
            const uint64_t stepsBefore = world.time.fixedStepCount;
            const double timeBefore = world.time.time;
            world.Step();
            EXPECT_LE(world.time.fixedStepCount - stepsBefore,
                      static_cast<uint64_t>(engine::Time::MAX_PHYSICS_STEPS_PER_FRAME));
            EXPECT_NEAR(world.time.time - timeBefore, c.gameDeltaPerFrame, 1e-6);
        }
        EXPECT_TRUE(std::isfinite(world.time.time));
        EXPECT_NEAR(world.time.unscaledTime, 20.0 / 30.0, 1e-9);
    }
}

TEST(WorldClock, ANonFiniteRealDeltaAdvancesNoClock) {
    engine::World world;
    world.Frame(std::numeric_limits<double>::quiet_NaN());
    world.Frame(std::numeric_limits<double>::infinity());
    EXPECT_EQ(world.time.unscaledTime, 0.0);
    EXPECT_EQ(world.time.time, 0.0);
    world.Step();
    EXPECT_NEAR(world.time.time, 1.0 / 30.0, 1e-6);
}

}  // namespace
