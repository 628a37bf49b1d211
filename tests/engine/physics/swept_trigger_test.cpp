// Fast bodies and trigger contacts through the real frame loop: bodies moved from FixedUpdate
// or by a tween enter every trigger they pass, once and in the order they meet them, and a
// teleport enters nothing on the way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

#include "contact_journal.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::testing::ContactProbe;
using engine::testing::Lines;

// Moves its object by a fixed amount each physics step, as game code driving a body would.
class StepMover : public engine::Component {
    TL_COMPONENT(StepMover)
public:
    Vec3 perStep{0.0f};
    void FixedUpdate() override { transform->SetPosition(transform->Position() + perStep); }
};

// A gem-sized trigger, turned so its box is oriented.
GameObject* Gem(engine::World& w, const std::string& name, const Vec3& at,
                const Vec3& euler = Vec3(0)) {
    GameObject* o = w.scene.CreateObject(name);
    o->transform.SetPosition(at);
    o->transform.SetEulerAngles(euler);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(0.4f);
    o->AddComponent<ContactProbe>();
    return o;
}

GameObject* Volume(engine::World& w, const std::string& name, const Vec3& at, const Vec3& size) {
    GameObject* o = Gem(w, name, at);
    o->GetComponent<engine::BoxCollider>()->size = size;
    return o;
}

// A kinematic body facing along the course (world -x), as racers do.
GameObject* Body(engine::World& w, const std::string& name, const Vec3& at,
                 engine::Transform* parent = nullptr) {
    GameObject* o = w.scene.CreateObject(name, parent);
    o->transform.SetPosition(at);
    o->transform.SetEulerAngles(Vec3(0, -90, 0));
    o->AddComponent<engine::Rigidbody>();
    return o;
}

class SweptTriggerTest : public engine::testing::ContactJournalTest {
protected:
    engine::World world;
};

enum class Shape { SPHERE, HAND, BOX, SWIMMER_CAPSULE, UPRIGHT_CAPSULE };

void AddShape(GameObject* o, Shape shape) {
    switch (shape) {
        case Shape::SPHERE:
            o->AddComponent<engine::SphereCollider>()->radius = 0.25f;
            break;
        case Shape::HAND:
            o->AddComponent<engine::SphereCollider>()->radius = 0.15f;
            break;
        case Shape::BOX:
            o->AddComponent<engine::BoxCollider>()->size = Vec3(0.5f);
            break;
        case Shape::SWIMMER_CAPSULE: {
            auto* c = o->AddComponent<engine::CapsuleCollider>();
            c->direction = 2;  // along its facing, so along the course
            c->radius = 0.25f;
            c->height = 1.8f;
            break;
        }
        case Shape::UPRIGHT_CAPSULE: {
            auto* c = o->AddComponent<engine::CapsuleCollider>();
            c->radius = 0.2f;
            c->height = 1.0f;
            break;
        }
    }
}

TEST_F(SweptTriggerTest, EveryGemOnThePathIsEnteredOnceInPathOrderAtAnySpeed) {
    struct Case {
        const char* name;
        Shape shape;
    };
    const Case shapes[] = {
        {"sphere", Shape::SPHERE},
        {"hand-sized sphere", Shape::HAND},
        {"box", Shape::BOX},
        {"capsule along the path", Shape::SWIMMER_CAPSULE},
        {"upright capsule", Shape::UPRIGHT_CAPSULE},
    };
    const float speeds[] = {0.25f, 1.0f, 3.7f, 10.0f};  // units per physics step
    constexpr int GEMS = 12;
    for (const Case& c : shapes)
        for (const float speed : speeds) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << speed << " per step");
            engine::World w;
            Lines expected;
            for (int k = 1; k <= GEMS; ++k) {
                // A little off the centre line and turned every way, all within reach.
                const std::string name = "Gem" + std::to_string(k);
                Gem(w, name, Vec3(-2.3f * k, 0.1f * (k % 3 - 1), 0.15f * (k % 2)),
                    Vec3(11.0f * k, 37.0f * k, 5.0f * k));
                expected.push_back(name + "<-Body");
            }
            // Beside the path, just out of every body's reach.
            for (const Vec3& at : {Vec3(-5, 0, 0.8f), Vec3(-12, 0, -0.8f), Vec3(-20, 1.3f, 0)})
                Gem(w, "Beside", at, Vec3(0, 45, 0));
            GameObject* body = Body(w, "Body", Vec3(2, 0, 0));
            AddShape(body, c.shape);
            body->AddComponent<ContactProbe>();
            body->AddComponent<StepMover>()->perStep = Vec3(-speed, 0, 0);

            int frames = 0;
            while (body->transform.Position().x > -2.3f * GEMS - 4 && frames++ < 400) w.Step();
            Lines gemSide;
            int bodySide = 0;
            for (const std::string& line : Take())
                (line.rfind("Body<-", 0) == 0 ? (void)++bodySide : gemSide.push_back(line));
            EXPECT_EQ(gemSide, expected);
            EXPECT_EQ(bodySide, GEMS);
        }
}

TEST_F(SweptTriggerTest, ATweenCarryingARacerPastAHazardMeetsItBeforeTheFinish) {
    // Registered before the hazard, so registration order alone would put the finish first.
    Volume(world, "Finish", Vec3(-10, 0, 0), Vec3(4, 3, 10));
    Gem(world, "Hazard", Vec3(-4, 0, 0));
    GameObject* racer = Body(world, "Swimmer", Vec3(0));
    AddShape(racer, Shape::SWIMMER_CAPSULE);
    GameObject* hand = world.scene.CreateObject("Hand", &racer->transform);
    hand->transform.SetLocalPosition(Vec3(0, 0, 1.1f));  // ahead of the pivot
    AddShape(hand, Shape::HAND);
    world.Step();
    ASSERT_TRUE(Take().empty());

    // Ten units in one frame, so in one physics step.
    engine::tween::Move(racer->transform, Vec3(-10, 0, 0), 1.0f / 30).SetEase(engine::Ease::LINEAR);
    world.Step();
    EXPECT_NEAR(racer->transform.Position().x, -10.0f, 1e-4f);
    world.Steps(2);
    EXPECT_EQ(Take(),
              (Lines{"Hazard<-Hand", "Hazard<-Swimmer", "Finish<-Hand", "Finish<-Swimmer"}));
}

TEST_F(SweptTriggerTest, PassingThroughAndBackEntersAgainButStayingInsideDoesNot) {
    Gem(world, "Gem", Vec3(0));
    GameObject* body = Body(world, "Body", Vec3(5, 0, 0));
    AddShape(body, Shape::SPHERE);
    auto* mover = body->AddComponent<StepMover>();
    world.time.timeScale = 0.6f;  // one physics step per frame
    world.Step();                 // placed at x = 5; the mover starts
    mover->perStep = Vec3(-10, 0, 0);
    world.Step();  // through the gem to x = -5
    EXPECT_EQ(Take(), (Lines{"Gem<-Body"}));
    mover->perStep = Vec3(10, 0, 0);
    world.Step();  // back through it to x = 5
    EXPECT_EQ(Take(), (Lines{"Gem<-Body"}));
    mover->perStep = Vec3(-5, 0, 0);
    world.Step();  // into it, and staying there
    EXPECT_EQ(Take(), (Lines{"Gem<-Body"}));
    mover->perStep = Vec3(0.05f, 0, 0);
    world.Steps(3);
    EXPECT_TRUE(Take().empty());
    mover->perStep = Vec3(-10, 0, 0);
    world.Steps(2);  // out the far side and on
    EXPECT_TRUE(Take().empty());
}

TEST_F(SweptTriggerTest, TwoMovingBodiesMeetOnlyWhereTheyAreAtTheSameTime) {
    // A trap crossing the lane, itself a trigger with a body, and a swimmer along the lane,
    // each 10 or 20 units in one step. Both paths cross the origin: in the first case both are
    // there halfway through the step, in the second the trap gets there when the swimmer has
    // gone 2.5 units on. Neither ends near where the other passed.
    struct Case {
        const char* name;
        float trapStartZ;
        bool meet;
    };
    const Case cases[] = {{"at the crossing together", -10.0f, true},
                          {"the trap comes by too late", -15.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World w;
        GameObject* trap = Gem(w, "Trap", Vec3(0, 0, c.trapStartZ));
        trap->AddComponent<engine::Rigidbody>();
        auto* trapMover = trap->AddComponent<StepMover>();
        GameObject* swimmer = Body(w, "Swimmer", Vec3(5, 0, 0));
        AddShape(swimmer, Shape::SPHERE);
        auto* swimmerMover = swimmer->AddComponent<StepMover>();
        w.time.timeScale = 0.6f;  // one physics step per frame
        w.Step();                 // both placed
        trapMover->perStep = Vec3(0, 0, 20);
        swimmerMover->perStep = Vec3(-10, 0, 0);
        w.Step();
        EXPECT_EQ(Take(), c.meet ? Lines{"Trap<-Swimmer"} : Lines{});
    }
}

TEST_F(SweptTriggerTest, ABodyPlacedAnewEntersNothingOnTheWay) {
    // Gems all along the course from the finish, where the racer ends a run, to the spawn
    // point it is reset to, which has a start volume of its own. Only a plain move of the
    // racer's placement is a path.
    struct Case {
        const char* name;
        void (*reset)(GameObject& racer, GameObject& lane, const Vec3& spawn);
        bool sweeps;
    };
    const Case cases[] = {
        {"teleported",
         [](GameObject& racer, GameObject&, const Vec3& spawn) {
             racer.GetComponent<engine::Rigidbody>()->Teleport(spawn);
         },
         false},
        {"lane moved, racer marked teleported",
         [](GameObject& racer, GameObject& lane, const Vec3& spawn) {
             lane.transform.SetPosition(spawn - racer.transform.LocalPosition());
             racer.GetComponent<engine::Rigidbody>()->MarkTeleported();
         },
         false},
        {"deactivated, moved, activated",
         [](GameObject& racer, GameObject&, const Vec3& spawn) {
             racer.SetActive(false);
             racer.transform.SetPosition(spawn);
             racer.SetActive(true);
         },
         false},
        {"body disabled, moved, enabled",
         [](GameObject& racer, GameObject&, const Vec3& spawn) {
             auto* body = racer.GetComponent<engine::Rigidbody>();
             body->SetEnabled(false);
             racer.transform.SetPosition(spawn);
             body->SetEnabled(true);
         },
         false},
        {"only its position set",
         [](GameObject& racer, GameObject&, const Vec3& spawn) {
             racer.transform.SetPosition(spawn);
         },
         true},
    };
    constexpr int GEMS = 19;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World w;
        for (int k = 1; k <= GEMS; ++k) Gem(w, "Gem", Vec3(-5.0f * k, 0, 0));
        Volume(w, "Start", Vec3(0), Vec3(1));
        GameObject* lane = w.scene.CreateObject("Lane");
        GameObject* racer = Body(w, "Racer", Vec3(-100, 0, 0), &lane->transform);
        AddShape(racer, Shape::SWIMMER_CAPSULE);
        w.Steps(3);
        ASSERT_TRUE(Take().empty());

        c.reset(*racer, *lane, Vec3(0));
        w.Steps(3);
        EXPECT_NEAR(racer->transform.Position().x, 0.0f, 1e-4f);
        Lines expected(c.sweeps ? GEMS : 0, "Gem<-Racer");
        expected.push_back("Start<-Racer");
        EXPECT_EQ(Take(), expected);
    }
}

}  // namespace
