// World conventions and the parent/child placement arithmetic.
#include <gtest/gtest.h>

#include "engine/world.h"

namespace {

using engine::Vec3;

// Compares component by component with an absolute tolerance, so the default 1e-4 suits the small
// coordinates used here but would be tight for floats in the thousands.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(EulerConvention, AxesOfKnownRotations) {
    struct Case {
        Vec3 euler;
        Vec3 forward;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}},  {{0, -90, 0}, {-1, 0, 0}},  // racers face world -x
        {{0, 90, 0}, {1, 0, 0}}, {{90, 0, 0}, {0, -1, 0}},   // positive x pitches forward down
        {{0, 0, 90}, {0, 0, 1}},                             // roll keeps forward
    };
    // Forward is local +z put through the rotation. With euler (0, -90, 0) the vector (0, 0, 1)
    // must land on (-1, 0, 0).
    for (const auto& c : cases) {
        ExpectNear(engine::EulerToQuat(c.euler) * Vec3(0, 0, 1), c.forward);
    }
    // z first, then x, then y: roll 90 then yaw 90 sends right (+x) to up (+y)... then stays up.
    ExpectNear(engine::EulerToQuat({0, 90, 90}) * Vec3(1, 0, 0), {0, 1, 0});
}

// Compares rotations instead of angles, because several Euler triples describe one rotation: a
// pitch of 350 may equally come back as -10.
TEST(EulerConvention, RoundTripsThroughQuaternion) {
    const Vec3 cases[] = {{31.215f, 251.32f, 0}, {10, 20, 30}, {350, 5, 270}, {0, 0, 0}};
    for (const Vec3& e : cases) {
        const engine::Quat q = engine::EulerToQuat(e);
        const engine::Quat back = engine::EulerToQuat(engine::QuatToEuler(q));
        // q and -q are the same rotation, so the dot product of two equal unit quaternions may be
        // 1 or -1; hence the absolute value.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f);
    }
}

TEST(TransformHierarchy, WorldFollowsParentAndReparentingKeepsWorld) {
    engine::World world;
    auto* parent = world.scene.CreateObject("P");
    auto* child = world.scene.CreateObject("C", &parent->transform);
    parent->transform.SetPosition({10, 0, 0});
    parent->transform.SetEulerAngles({0, 90, 0});
    parent->transform.SetLocalScale({2, 2, 2});
    child->transform.SetLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled to (0, 0, 2), turned by yaw 90 to (2, 0, 0), then moved
    // by (10, 0, 0) to give (12, 0, 0).
    ExpectNear(child->transform.Position(), {12, 0, 0});
    ExpectNear(child->transform.Forward(), {1, 0, 0});

    // Detaching moves the parent's share into the child's local values, so the scale of 2 is now
    // the child's own, and the child joins the parent as a second root.
    child->transform.SetParent(nullptr);
    ExpectNear(child->transform.Position(), {12, 0, 0});
    ExpectNear(child->transform.LossyScale(), {2, 2, 2});
    EXPECT_EQ(world.scene.Roots().size(), 2u);

    // Passing false keeps the local values instead of the world placement. Had the world been
    // kept, the local scale would have gone back to 1.
    child->transform.SetParent(&parent->transform, false);
    ExpectNear(child->transform.LocalScale(), {2, 2, 2});
}

TEST(TransformHierarchy, SettingWorldPositionUnderRotatedParent) {
    engine::World world;
    auto* parent = world.scene.CreateObject("P");
    auto* child = world.scene.CreateObject("C", &parent->transform);
    parent->transform.SetPosition({1, 2, 3});
    parent->transform.SetEulerAngles({0, -90, 0});
    child->transform.SetPosition({0, -1, 0});
    // The offset from the parent is (-1, -3, -3), and undoing the yaw of -90 makes it the local
    // position (-3, -3, 1). The next check gets the same point through InverseTransformPoint.
    ExpectNear(child->transform.Position(), {0, -1, 0});
    ExpectNear(parent->transform.InverseTransformPoint({0, -1, 0}),
               child->transform.LocalPosition());
}

TEST(TransformHierarchy, FindByPathAndSiblingOrder) {
    engine::World world;
    auto* root = world.scene.CreateObject("Root");
    auto* a = world.scene.CreateObject("A", &root->transform);
    auto* b = world.scene.CreateObject("B", &root->transform);
    world.scene.CreateObject("Deep", &b->transform);
    EXPECT_EQ(root->transform.Find("B/Deep")->Owner().Name(), "Deep");
    EXPECT_EQ(root->transform.Find("B/Missing"), nullptr);
    EXPECT_EQ(world.scene.Find("Root/B/Deep")->Name(), "Deep");
    // The children start as A, B. Moving A last gives B, A, so B slides down to index 0 and A
    // reads index 1.
    a->transform.SetAsLastSibling();
    EXPECT_EQ(root->transform.GetChild(0), &b->transform);
    EXPECT_EQ(a->transform.SiblingIndex(), 1);
}

}  // namespace
