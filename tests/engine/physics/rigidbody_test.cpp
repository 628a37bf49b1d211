// Bodies moved by their velocity each physics step, and those that are left alone.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/rigidbody.h"
#include "engine/world.h"

namespace {

using engine::Vec3;

class RigidbodyTest : public ::testing::Test {
protected:
    // Makes a body at the origin that moves by its velocity unless told otherwise. Gravity keeps
    // its default, which is off, so a test that wants it switches it on.
    engine::Rigidbody* Body(const Vec3& velocity, bool kinematic = false) {
        engine::GameObject* o = world.scene.CreateObject("Body");
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->isKinematic = kinematic;
        rb->velocity = velocity;
        return rb;
    }
    engine::World world;
};

TEST_F(RigidbodyTest, VelocityIsIntegratedOncePerPhysicsStep) {
    engine::Rigidbody* rb = Body(Vec3(1, 0, -2));
    world.Steps(3);  // 0.1 s: five physics steps
    // Five steps of 0.02 s at speed 1 add up to 0.1; z covers twice that, backwards.
    EXPECT_NEAR(rb->transform->Position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(rb->transform->Position().z, -0.2f, 1e-5f);

    rb->Stop();
    world.Steps(3);
    EXPECT_NEAR(rb->transform->Position().x, 0.1f, 1e-5f);
    rb->velocity = Vec3(0, 3, 0);
    world.Steps(3);
    EXPECT_NEAR(rb->transform->Position().y, 0.3f, 1e-5f);
    rb->velocity = Vec3(0);
    world.Steps(3);
    EXPECT_NEAR(rb->transform->Position().y, 0.3f, 1e-5f);
}

TEST_F(RigidbodyTest, BodiesThatMustNotMoveStayPut) {
    struct Case {
        const char* name;
        bool kinematic, inactive, disabled;
        float timeScale;
    };
    const Case cases[] = {
        {"kinematic", true, false, false, 1},
        {"inactive object", false, true, false, 1},
        {"disabled body", false, false, true, 1},
        {"time stopped", false, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A world for each case, so the stopped clock of one cannot hold back the body of another.
        engine::World w;
        engine::GameObject* o = w.scene.CreateObject("Body");
        auto* rb = o->AddComponent<engine::Rigidbody>();
        rb->isKinematic = c.kinematic;
        // Gravity and a velocity both push the body, so a case that blocked just one of them would
        // still show movement.
        rb->useGravity = true;
        rb->velocity = Vec3(5, 0, 0);
        if (c.inactive) o->SetActive(false);
        if (c.disabled) rb->SetEnabled(false);
        w.time.timeScale = c.timeScale;
        w.Steps(6);
        // Exact equality is meant: the position must not be written with even a tiny change.
        EXPECT_EQ(o->transform.Position(), Vec3(0));
    }
}

TEST_F(RigidbodyTest, GravityAcceleratesBeforeEachMove) {
    engine::Rigidbody* rb = Body(Vec3(0));
    rb->useGravity = true;
    world.Steps(6);  // ten steps of 0.02 s
    const float dt = 0.02f;
    EXPECT_NEAR(rb->velocity.y, -9.81f * dt * 10, 1e-4f);
    // Velocity is raised before the move, so step k travels g * dt * dt * k and ten steps sum to
    // 55 of these, about -0.216. Moving first would give 45, about -0.177, which the tolerance
    // tells apart.
    EXPECT_NEAR(rb->transform->Position().y, -9.81f * dt * dt * (10 * 11 / 2), 1e-4f);
}

TEST_F(RigidbodyTest, AngularVelocityTurnsAboutAWorldAxis) {
    engine::Rigidbody* rb = Body(Vec3(0));
    rb->angularVelocity = Vec3(0, -engine::PI / 2, 0);
    world.Steps(30);  // one second
    const Vec3 forward = rb->transform->Forward();
    // A quarter turn in the negative sense about y, spread over one second, carries forward from
    // +z to -x.
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);  // turned to face along the course
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
}

}  // namespace
