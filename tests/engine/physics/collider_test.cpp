// Colliders as components: template fields, the body they belong to, and where their shapes
// land in the world under rotation and scale.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/world.h"

namespace {

using engine::Vec3;

// Enough context to load plain values. References to other objects are dropped without calling
// back, so fields that need them cannot be tested through it.
class ErrorsOnly : public engine::FieldLoadContext {
public:
    void ResolveObjectLater(std::string, std::function<void(engine::GameObject*)>) override {}
    void Error(const std::string& message) override { errors += message + ";"; }
    std::string errors;
};

// Sets fields by name through the type's field table, so a misspelt or unregistered field shows up
// as a failure. The ASSERT leaves this helper only, not the calling test, and then the fields
// after it stay unset.
void Load(engine::Component& c, const engine::Json& fields) {
    ErrorsOnly ctx;
    for (const auto& [name, value] : fields.items()) {
        const engine::FieldInfo* field = c.Type().FindField(name);
        ASSERT_TRUE(field) << c.Type().Name() << " has no field " << name;
        EXPECT_TRUE(field->load(c, value, ctx)) << name;
    }
    EXPECT_EQ(ctx.errors, "");
}

void ExpectNear(const Vec3& actual, const Vec3& expected) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "axis " << i;
}

class ColliderTest : public ::testing::Test {
protected:
    engine::World world;
};

TEST_F(ColliderTest, TemplatesCanNameEveryShapeAndSetItsFields) {
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "Rigidbody"})
        EXPECT_TRUE(engine::TypeRegistry::Get().Find(type)) << type;

    engine::GameObject* o = world.scene.CreateObject("Volume");
    // Adding by type record needs no more than the name, as a template has it. The call returns
    // the base component, so the cast relies on the name looked up being that of the class cast
    // to.
    auto* box = static_cast<engine::BoxCollider*>(
        o->AddComponent(*engine::TypeRegistry::Get().Find("BoxCollider")));
    Load(*box, {{"isTrigger", true}, {"center", {0, 1, 0}}, {"size", {2, 3, 4}}});
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->center, Vec3(0, 1, 0));
    EXPECT_EQ(box->size, Vec3(2, 3, 4));

    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    Load(*capsule, {{"radius", 0.2}, {"height", 1.5}, {"direction", 2}, {"isTrigger", true}});
    EXPECT_EQ(capsule->direction, 2);
    EXPECT_FLOAT_EQ(capsule->height, 1.5f);

    auto* rb = o->AddComponent<engine::Rigidbody>();
    // The defaults are checked before Load, since the fields loaded next overwrite one of them.
    EXPECT_TRUE(rb->isKinematic);  // objects here move by transforms and tweens
    EXPECT_FALSE(rb->useGravity);
    Load(*rb, {{"isKinematic", false}, {"velocity", {1, 0, 0}}});
    EXPECT_FALSE(rb->isKinematic);
}

TEST_F(ColliderTest, AttachedRigidbodyIsTheNearestEnabledOneUpTheHierarchy) {
    engine::GameObject* root = world.scene.CreateObject("Swimmer");
    engine::GameObject* arm = world.scene.CreateObject("Arm", &root->transform);
    engine::GameObject* hand = world.scene.CreateObject("Hand", &arm->transform);
    auto* collider = hand->AddComponent<engine::SphereCollider>();
    EXPECT_EQ(collider->AttachedRigidbody(), nullptr);

    auto* rootBody = root->AddComponent<engine::Rigidbody>();
    EXPECT_EQ(collider->AttachedRigidbody(), rootBody);
    auto* armBody = arm->AddComponent<engine::Rigidbody>();
    EXPECT_EQ(collider->AttachedRigidbody(), armBody);
    // A disabled body is passed over and the search goes on upwards, so the collider falls back to
    // the root's body instead of having none.
    armBody->SetEnabled(false);
    EXPECT_EQ(collider->AttachedRigidbody(), rootBody);
}

TEST_F(ColliderTest, ShapesFollowRotationAndLossyScale) {
    engine::GameObject* parent = world.scene.CreateObject("Lane");
    parent->transform.SetLocalScale(Vec3(2, 1, 3));
    parent->transform.SetPosition(Vec3(10, 0, 0));
    engine::GameObject* o = world.scene.CreateObject("Thing", &parent->transform);
    o->transform.SetLocalPosition(Vec3(1, 0, 0));  // world x = 12

    auto* box = o->AddComponent<engine::BoxCollider>();
    box->center = Vec3(0, 1, 0);
    box->size = Vec3(1, 2, 1);
    const auto b = std::get<engine::BoxShape>(box->ComputeWorldShape());
    // The parent scales the local x of 1 to 2 and adds its own 10, giving 12. The centre offset of
    // 1 along y is scaled by 1.
    ExpectNear(b.center, Vec3(12, 1, 0));
    // Half the size is (0.5, 1, 0.5); times the scale (2, 1, 3) that is (1, 1, 1.5).
    ExpectNear(b.halfExtents, Vec3(1, 1, 1.5f));

    auto* sphere = o->AddComponent<engine::SphereCollider>();
    sphere->radius = 0.5f;
    // A sphere cannot stretch by axis, so its radius takes the largest scale: 0.5 * 3 = 1.5.
    EXPECT_FLOAT_EQ(std::get<engine::SphereShape>(sphere->ComputeWorldShape()).radius, 1.5f);

    // Lying along local z (scaled by 3), radius scaled by the larger of x and y (2).
    auto* capsule = o->AddComponent<engine::CapsuleCollider>();
    capsule->radius = 0.25f;
    capsule->height = 2.0f;
    capsule->direction = 2;
    const auto c = std::get<engine::CapsuleShape>(capsule->ComputeWorldShape());
    EXPECT_FLOAT_EQ(c.radius, 0.5f);
    // The ends are the centres of the caps, not the tips. Half the height is 1, scaled by 3 along
    // z to 3, and less the radius of 0.5 that leaves 2.5 on each side.
    ExpectNear(c.a, Vec3(12, 0, -2.5f));
    ExpectNear(c.b, Vec3(12, 0, 2.5f));

    // A quarter turn about y swaps which world axes the box extents run along.
    parent->transform.SetLocalScale(Vec3(1));
    o->transform.SetLocalEulerAngles(Vec3(0, 90, 0));
    // With the parent's scale back at 1, the box's long side of 4 runs along world z after the
    // turn and a side of 1 along world x. The differences below do not depend on where the box
    // stands.
    box->size = Vec3(4, 1, 1);
    const engine::Aabb bounds = box->Bounds();
    EXPECT_NEAR(bounds.max.x - bounds.min.x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.max.z - bounds.min.z, 4.0f, 1e-5f);
    // A capsule shorter than its diameter is a sphere.
    capsule->height = 0.1f;
    // The height of 0.1 is less than twice the radius of 0.25, so the straight part would come out
    // negative. It is held at zero and both cap centres fall on one point.
    const auto ball = std::get<engine::CapsuleShape>(capsule->ComputeWorldShape());
    ExpectNear(ball.a, ball.b);
}

}  // namespace
