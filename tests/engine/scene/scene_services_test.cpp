// Components reach the systems of the world that made their scene, whichever world is newest,
// and a scene of no world reaches none.
#include <gtest/gtest.h>

#include <memory>

#include "engine/physics/box_collider.h"
#include "engine/platform/log.h"
#include "engine/render/camera.h"
#include "engine/routine/routine.h"
#include "engine/scene/type_registry.h"
#include "engine/time/time.h"
#include "engine/world.h"

namespace {

struct Ticker : engine::Component {
    TL_COMPONENT(Ticker)
public:
    int ticks = 0;
    engine::Routine Tick() {
        for (;;) {
            co_await engine::NextFrame();
            ++ticks;
        }
    }
};

struct Placed {
    engine::BoxCollider* collider;
    engine::Camera* camera;
    Ticker* ticker;
    engine::RoutineHandle routine;
};

Placed Place(engine::Scene& scene) {
    engine::GameObject* object = scene.CreateObject("Probe");
    Placed p{object->AddComponent<engine::BoxCollider>(),
             object->AddComponent<engine::Camera>(),
             object->AddComponent<Ticker>(),
             {}};
    p.routine = p.ticker->StartRoutine(p.ticker->Tick());
    return p;
}

}  // namespace

TL_REGISTER_COMPONENT(Ticker)

// Before, every component looked up the most recently made World: an object of an older world
// registered with, and ran its routines on, the newer one.
TEST(SceneServicesTest, AnOlderWorldsObjectsUseThatWorldsSystems) {
    engine::World older;
    older.screen = {800, 400};
    engine::World newer;
    const Placed p = Place(older.scene);

    EXPECT_EQ(older.physics.ColliderCount(), 1);
    EXPECT_EQ(newer.physics.ColliderCount(), 0);
    EXPECT_FLOAT_EQ(p.camera->Aspect(), 2.0f);
    EXPECT_EQ(older.routines.RunningCount(), 1u);
    EXPECT_EQ(newer.routines.RunningCount(), 0u);

    newer.Steps(3);
    EXPECT_EQ(p.ticker->ticks, 0);
    older.Steps(3);
    EXPECT_EQ(p.ticker->ticks, 3);
    EXPECT_TRUE(p.routine.IsRunning());
}

TEST(SceneServicesTest, ASceneOfNoWorldReachesNone) {
    engine::World world;
    const engine::Time stillClock;
    engine::Scene scratch(stillClock);
    engine::log::Capture capture;
    const Placed p = Place(scratch);

    EXPECT_EQ(world.physics.ColliderCount(), 0);
    EXPECT_EQ(world.routines.RunningCount(), 0u);
    EXPECT_FALSE(p.routine);
    EXPECT_EQ(capture.Count("cannot start a routine"), 1);
    EXPECT_FLOAT_EQ(p.camera->Aspect(), engine::Screen{}.Aspect());
}

// A handle is checked against the scheduler that started it: one kept past its world reads as
// not running, even while another world runs a routine under the same number.
TEST(SceneServicesTest, ARoutineHandleOutlivingItsWorldReadsAsNotRunning) {
    engine::RoutineHandle kept;
    {
        engine::World first;
        kept = Place(first.scene).routine;
        ASSERT_TRUE(kept.IsRunning());
    }
    engine::World second;
    const engine::RoutineHandle same = Place(second.scene).routine;
    ASSERT_EQ(same.Id(), kept.Id());
    EXPECT_TRUE(same.IsRunning());
    EXPECT_FALSE(kept.IsRunning());
    EXPECT_FALSE(kept == same);
}
