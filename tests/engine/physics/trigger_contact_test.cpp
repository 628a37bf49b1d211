// Trigger contacts through the real frame loop: who is told, when, and how often.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/world.h"

#include "contact_journal.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using engine::testing::ContactProbe;
using engine::testing::Lines;

// Each journal line reads "told<-other": the object whose hook ran, then the one it met. Take()
// hands over the lines gathered since the last call, so a test can check one stretch of frames at
// a time.
class TriggerContactTest : public engine::testing::ContactJournalTest {
protected:
    GameObject* Trigger(const std::string& name, const Vec3& at, const Vec3& size = Vec3(1)) {
        GameObject* o = world.scene.CreateObject(name);
        o->transform.SetPosition(at);
        auto* box = o->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = size;
        o->AddComponent<ContactProbe>();
        return o;
    }
    // A moving swimmer-like body: a solid sphere with a Rigidbody.
    GameObject* Body(const std::string& name, const Vec3& at, const Vec3& velocity = Vec3(0)) {
        GameObject* o = world.scene.CreateObject(name);
        o->transform.SetPosition(at);
        o->AddComponent<engine::SphereCollider>()->radius = 0.25f;
        auto* rb = o->AddComponent<engine::Rigidbody>();
        // Velocity has to carry the body here, as no test code moves it between steps.
        rb->isKinematic = false;
        rb->velocity = velocity;
        o->AddComponent<ContactProbe>();
        return o;
    }

    engine::World world;
};

TEST_F(TriggerContactTest, BodyPassingThroughIsEnteredOncePerEntryOnBothSides) {
    Trigger("Gate", Vec3(0));
    GameObject* body = Body("Swimmer", Vec3(2, 0, 0), Vec3(-3, 0, 0));
    Lines all;
    for (int frame = 0; frame < 45; ++frame) {  // 1.5 s: in at x = 0.75, out at x = -0.75
        world.Step();
        for (auto& line : Take()) all.push_back(line);
    }
    // At 3 units per second for 1.5 s it goes from x = 2 to about -2.5, well clear of the gate, so
    // the way back counts as a second entry.
    EXPECT_LT(body->transform.Position().x, -2.0f);
    EXPECT_EQ(all, (Lines{"Gate<-Swimmer", "Swimmer<-Gate"}));

    body->GetComponent<engine::Rigidbody>()->velocity = Vec3(3, 0, 0);
    world.Steps(45);
    EXPECT_EQ(Take(), (Lines{"Gate<-Swimmer", "Swimmer<-Gate"}));
}

TEST_F(TriggerContactTest, NothingHappensWhileTimeStandsStill) {
    Trigger("Gate", Vec3(0));
    world.time.timeScale = 0;
    Body("Swimmer", Vec3(0));
    world.Steps(10);
    // The two overlap from the start, but contacts are found in physics steps and none runs at
    // time scale 0. The entry is held back, not lost: the first frame with time running reports
    // it.
    EXPECT_TRUE(Take().empty());
    world.time.timeScale = 1;
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Gate<-Swimmer", "Swimmer<-Gate"}));
}

TEST_F(TriggerContactTest, APairNeedsATriggerAndABodyOfItsOwn) {
    struct Case {
        const char* name;
        bool firstTrigger, firstBody, secondTrigger, secondBody;
        bool fires;
    };
    // A pair fires when at least one side is a trigger and at least one has a body; it doesn't
    // matter whether the same object supplies both.
    const Case cases[] = {
        {"trigger and body", true, false, false, true, true},
        {"trigger carrying the body", true, true, false, false, true},
        {"two triggers, one body", true, true, true, false, true},
        {"two triggers, no body", true, false, true, false, false},
        {"two solids with bodies", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world for each case keeps earlier objects out of the pairs. The probes in it
        // still write to the fixture's journal, which Take() empties.
        engine::World w;
        auto make = [&](const char* name, bool trigger, bool body) {
            GameObject* o = w.scene.CreateObject(name);
            o->AddComponent<engine::BoxCollider>()->isTrigger = trigger;
            if (body) o->AddComponent<engine::Rigidbody>();
            o->AddComponent<ContactProbe>();
        };
        make("A", c.firstTrigger, c.firstBody);
        make("B", c.secondTrigger, c.secondBody);
        w.Step();
        EXPECT_EQ(Take(), c.fires ? (Lines{"A<-B", "B<-A"}) : Lines{});
    }
}

TEST_F(TriggerContactTest, CollidersOfOneBodyNeverTriggerEachOther) {
    GameObject* swimmer = Body("Swimmer", Vec3(0));
    GameObject* hand = world.scene.CreateObject("Hand", &swimmer->transform);
    // The hand has no Rigidbody of its own, so it belongs to the one on its parent. It overlaps
    // the swimmer's sphere the whole time, and only that shared body keeps the pair silent.
    hand->AddComponent<engine::BoxCollider>()->isTrigger = true;
    hand->AddComponent<ContactProbe>();
    world.Steps(3);
    EXPECT_TRUE(Take().empty());
    // ...but the hand, carried by the swimmer's body, does enter a volume.
    Trigger("Buoy", Vec3(0));
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Swimmer<-Buoy", "Buoy<-Swimmer", "Hand<-Buoy", "Buoy<-Hand"}));
}

TEST_F(TriggerContactTest, InactiveObjectsAndDisabledCollidersTakeNoPart) {
    GameObject* lane = world.scene.CreateObject("Lane");
    GameObject* gate = Trigger("Gate", Vec3(0));
    gate->transform.SetParent(&lane->transform);
    lane->SetActive(false);
    GameObject* body = Body("Swimmer", Vec3(0));
    world.Steps(3);
    EXPECT_TRUE(Take().empty());

    // Registering again puts a collider at the end of the order, and the earlier one of a pair is
    // told first. That is why the expected lines swap from here on: gate last, then swimmer last,
    // then gate last again.
    lane->SetActive(true);  // the gate registers again, now after the swimmer
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Swimmer<-Gate", "Gate<-Swimmer"}));

    // Leaving and coming back while overlapping is a new entry, even with no step between.
    body->SetActive(false);
    body->SetActive(true);
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Gate<-Swimmer", "Swimmer<-Gate"}));

    auto* box = gate->GetComponent<engine::BoxCollider>();
    // Switching the collider off also forgets the overlap, so enabling it again in the same place
    // gives a new entry.
    box->SetEnabled(false);
    world.Steps(2);
    EXPECT_TRUE(Take().empty());
    box->SetEnabled(true);
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Swimmer<-Gate", "Gate<-Swimmer"}));
}

TEST_F(TriggerContactTest, PairsArriveInRegistrationOrderToEveryEnabledComponent) {
    Body("Swimmer", Vec3(0));
    Trigger("First", Vec3(0.2f, 0, 0));
    GameObject* second = Trigger("Second", Vec3(-0.2f, 0, 0));
    second->AddComponent<ContactProbe>()->SetEnabled(false);
    second->AddComponent<ContactProbe>();
    world.Step();
    // Second carries three probes, one of them disabled, hence its two lines. First comes before
    // Second because it was made earlier, not because of where it stands.
    EXPECT_EQ(Take(), (Lines{"Swimmer<-First", "First<-Swimmer", "Swimmer<-Second",
                             "Second<-Swimmer", "Second<-Swimmer"}));
}

// Hooks that change the scene in the middle of a pass.
class SceneChanger : public engine::Component {
    TL_COMPONENT(SceneChanger)
public:
    enum class Act { DEACTIVATE_OTHER, DESTROY_OTHER, SPAWN_TRIGGER };
    Act act = Act::DEACTIVATE_OTHER;
    // Runs while the physics step is still handing out contacts, so each act changes the set of
    // objects that the pass is working through.
    void OnTriggerEnter(const engine::Collider& other) override {
        switch (act) {
            case Act::DEACTIVATE_OTHER:
                other.gameObject->SetActive(false);
                break;
            case Act::DESTROY_OTHER:
                gameObject->GetScene().Destroy(other.gameObject);
                break;
            case Act::SPAWN_TRIGGER: {
                // Spawns once per component, however many entries follow.
                if (spawned) break;
                spawned = true;
                GameObject* o = gameObject->GetScene().CreateObject("Spawned");
                o->AddComponent<engine::BoxCollider>()->isTrigger = true;
                o->AddComponent<ContactProbe>();
                o->transform.SetPosition(other.Position());
                break;
            }
        }
    }
    bool spawned = false;
};

TEST_F(TriggerContactTest, AnObjectDeactivatedByAnEarlierHookGetsNoFurtherCalls) {
    Trigger("Trap", Vec3(0))->AddComponent<SceneChanger>();
    Trigger("Gate", Vec3(0));
    Body("Swimmer", Vec3(0));
    world.Step();
    // The swimmer is inactive before its own half of the pair is delivered, so that call is
    // dropped, and so are both calls of its pair with the gate.
    EXPECT_EQ(Take(), (Lines{"Trap<-Swimmer"}));
}

TEST_F(TriggerContactTest, AnObjectDestroyedByAHookLeavesThePhysicsWorld) {
    Trigger("Trap", Vec3(0))->AddComponent<SceneChanger>()->act = SceneChanger::Act::DESTROY_OTHER;
    engine::Ref<GameObject> body = Body("Swimmer", Vec3(0));
    world.Step();
    // Destruction waits for the end of the frame, as everywhere else in the loop.
    EXPECT_EQ(Take(), (Lines{"Trap<-Swimmer", "Swimmer<-Trap"}));
    EXPECT_FALSE(body);
    // Only the trap's collider is left. A stale entry for the swimmer would show up here or as
    // extra lines for the second body below.
    EXPECT_EQ(world.physics.ColliderCount(), 1);
    Body("Swimmer2", Vec3(0));
    world.Steps(3);
    // The second swimmer is destroyed at the end of its first frame too, so the remaining steps
    // add nothing.
    EXPECT_EQ(Take(), (Lines{"Trap<-Swimmer2", "Swimmer2<-Trap"}));
}

TEST_F(TriggerContactTest, AColliderMadeByAHookJoinsFromTheNextStep) {
    Trigger("Spawner", Vec3(0))->AddComponent<SceneChanger>()->act =
        SceneChanger::Act::SPAWN_TRIGGER;
    Body("Swimmer", Vec3(0));
    // At full speed a frame can hold two physics steps, and the spawned trigger's first contact
    // could then land in the same frame as the spawner's.
    world.time.timeScale = 0.6f;  // one physics step per frame
    world.Step();
    EXPECT_EQ(Take(), (Lines{"Spawner<-Swimmer", "Swimmer<-Spawner"}));
    world.Step();
    // The new trigger also overlaps the spawner, but neither has a body, so that pair stays
    // silent. The swimmer is told first because it registered before the spawned box.
    EXPECT_EQ(Take(), (Lines{"Swimmer<-Spawned", "Spawned<-Swimmer"}));
}

}  // namespace
