// Casting through the physics world: the nearest collider wins, reach and trigger filtering.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/world.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// Three boxes stand in a row along world -x, ahead of a caster at the origin. The world is not
// stepped in these tests, so a cast has to work from the transforms and active states as they are
// when it is called.
class SphereCastTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Made farthest first: the cast must order by distance, not by registration.
        wall = Volume("Wall", Vec3(-9, 0, 0), false);
        finish = Volume("Finish", Vec3(-6, 0, 0), true);
        lane = Volume("LaneMarker", Vec3(-3, 0, 0), true);
        // The caster's own collider surrounds the origin and must not be found.
        GameObject* swimmer = world.scene.CreateObject("Swimmer");
        swimmer->AddComponent<engine::SphereCollider>()->radius = 0.5f;
    }
    GameObject* Volume(const std::string& name, const Vec3& at, bool trigger) {
        GameObject* o = world.scene.CreateObject(name);
        o->transform.SetPosition(at);
        o->AddComponent<engine::BoxCollider>()->isTrigger = trigger;
        return o;
    }
    // Returns the name of the object hit, or "none". The direction is 2 long, so the expected
    // distances hold only if the cast measures in world units. A miss leaves lastDistance and
    // lastPoint as the previous hit set them.
    std::string Cast(float radius, float maxDistance, bool includeTriggers = true) {
        engine::RaycastHit hit;
        if (!world.physics.SphereCast(Vec3(0), radius, Vec3(-2, 0, 0), maxDistance, hit,
                                      includeTriggers))
            return "none";
        lastDistance = hit.distance;
        lastPoint = hit.point;
        return hit.collider->gameObject->Name();
    }

    engine::World world;
    GameObject* wall = nullptr;
    GameObject* finish = nullptr;
    GameObject* lane = nullptr;
    float lastDistance = -1;
    Vec3 lastPoint{0};
};

TEST_F(SphereCastTest, FindsTheNearestColliderTriggersIncluded) {
    EXPECT_EQ(Cast(0.3f, 20), "LaneMarker");
    // The near face is at x = -2.5; the sphere's centre stops its radius short of that, at 2.2,
    // while the hit point lies on the face.
    EXPECT_NEAR(lastDistance, 2.2f, 1e-5f);
    EXPECT_NEAR(lastPoint.x, -2.5f, 1e-5f);

    engine::RaycastHit hit;
    ASSERT_TRUE(world.physics.Raycast(Vec3(0, 0.4f, 0), Vec3(-1, 0, 0), 20, hit));
    EXPECT_EQ(hit.collider, lane->GetComponent<engine::BoxCollider>());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
    // The boxes reach up to y = 0.5, so the ray at 0.4 hits and this one passes over.
    EXPECT_FALSE(world.physics.Raycast(Vec3(0, 0.6f, 0), Vec3(-1, 0, 0), 20, hit));
}

TEST_F(SphereCastTest, StopsAtMaxDistance) {
    EXPECT_EQ(Cast(0.3f, 2.1f), "none");
    EXPECT_EQ(Cast(0.3f, 2.3f), "LaneMarker");
}

TEST_F(SphereCastTest, LooksPastTriggersWhenAskedAndPastInactiveObjects) {
    EXPECT_EQ(Cast(0.3f, 20, false), "Wall");
    // The wall's near face is at 8.5, less the radius of 0.3.
    EXPECT_NEAR(lastDistance, 8.2f, 1e-5f);
    EXPECT_EQ(Cast(0.3f, 8.0f, false), "none");

    lane->SetActive(false);
    EXPECT_EQ(Cast(0.3f, 20), "Finish");
    finish->GetComponent<engine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(Cast(0.3f, 20), "Wall");
}

TEST_F(SphereCastTest, SeesTheSceneAsItIsNotAsOfTheLastStep) {
    lane->transform.SetEulerAngles(Vec3(0, 45, 0));  // a corner now points at the caster
    EXPECT_EQ(Cast(0.0f, 20), "LaneMarker");
    // The half diagonal, about 0.707, now faces the caster, giving about 2.293; the unturned pose
    // would give 2.5.
    EXPECT_NEAR(lastDistance, 3.0f - std::sqrt(0.5f), 1e-5f);
}

TEST_F(SphereCastTest, RejectsADegenerateDirection) {
    engine::RaycastHit hit;
    EXPECT_FALSE(world.physics.SphereCast(Vec3(0), 0.3f, Vec3(0), 20, hit));
}

}  // namespace
