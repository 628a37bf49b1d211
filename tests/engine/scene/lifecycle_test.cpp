// Hook order and timing of components in the frame loop.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/type_registry.h"
#include "engine/world.h"

namespace {

std::vector<std::string>* journal = nullptr;

class Probe : public engine::Component {
    TL_COMPONENT(Probe)
public:
    std::string label = "p";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
    static void Reflect(engine::TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label).Method("Ping", &Probe::Ping);
    }

private:
    void Note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> Take() {
        auto out = log;
        log.clear();
        return out;
    }
    engine::World world;
    std::vector<std::string> log;
};

using Lines = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeAndEnableRunAtAddStartBeforeFirstUpdate) {
    auto* obj = world.scene.CreateObject("A");
    obj->AddComponent<Probe>();
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable"}));
    world.Step();  // 1/30 s: one physics step, then Start before Update
    EXPECT_EQ(Take(), (Lines{"p.Start", "p.Update", "p.LateUpdate"}));
    world.Step();
    EXPECT_EQ(Take(), (Lines{"p.FixedUpdate", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    auto* obj = world.scene.CreateObject("A");
    obj->SetActive(false);
    obj->AddComponent<Probe>();
    world.Step();
    EXPECT_TRUE(Take().empty());
    obj->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable"}));
    obj->SetActive(false);
    obj->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"p.OnDisable", "p.OnEnable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    auto* parent = world.scene.CreateObject("P");
    auto* child = world.scene.CreateObject("C", &parent->transform);
    child->AddComponent<Probe>()->label = "c";
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_EQ(Take(), (Lines{"c.OnDisable"}));
}

// Activation walks the children as they were when it reached their parent, in order, even when
// a hook on the way changes the tree and (de)activates other trees, whose walks nest in it.
TEST_F(LifecycleTest, HooksThatChangeTheTreeDuringActivationLeaveTheWalkAsItWas) {
    struct Meddler : engine::Component {
        TL_COMPONENT(Meddler)
    public:
        std::function<void()> onEnable;
        void OnEnable() override {
            if (onEnable) std::exchange(onEnable, nullptr)();
        }
    };
    auto* parent = world.scene.CreateObject("P");
    parent->SetActive(false);
    auto child = [&](const char* name, engine::GameObject* under) {
        auto* o = world.scene.CreateObject(name, &under->transform);
        o->SetActive(false);  // so its hooks run with its label
        o->AddComponent<Probe>()->label = name;
        o->SetActive(true);
        return o;
    };
    auto* a = child("a", parent);
    child("b", parent);
    child("c", parent);
    auto* other = world.scene.CreateObject("Q");
    child("q1", other);
    child("q2", other);
    Take();
    a->AddComponent<Meddler>()->onEnable = [&] {
        other->SetActive(false);
        other->SetActive(true);
        child("n", parent);                         // joins the parent now, outside this walk
        a->transform.SetParent(&other->transform);  // leaves it; its walk has begun
    };
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Lines{"a.Awake", "a.OnEnable", "q1.OnDisable", "q2.OnDisable", "q1.OnEnable",
                             "q2.OnEnable", "n.Awake", "n.OnEnable", "b.Awake", "b.OnEnable",
                             "c.Awake", "c.OnEnable"}));
    EXPECT_EQ(parent->transform.Children().size(), 3u);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameAndHandlesGoEmpty) {
    auto* obj = world.scene.CreateObject("A");
    engine::Ref<Probe> probe = obj->AddComponent<Probe>();
    world.Step();
    Take();
    world.scene.Destroy(obj);
    EXPECT_TRUE(probe);  // still there until the frame ends
    world.Step();
    EXPECT_FALSE(probe);
    EXPECT_EQ(Take(), (Lines{"p.FixedUpdate", "p.FixedUpdate", "p.Update", "p.LateUpdate",
                             "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    auto* obj = world.scene.CreateObject("A");
    engine::Ref<engine::GameObject> ref = obj;
    world.scene.Destroy(obj, 0.5f);
    world.Steps(14);  // 0.4667 s
    EXPECT_TRUE(ref);
    world.time.timeScale = 0;
    world.Steps(30);
    EXPECT_TRUE(ref);
    world.time.timeScale = 1;
    world.Steps(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateJoinsNextFrame) {
    struct Spawner : engine::Component {
        TL_COMPONENT(Spawner)
    public:
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            gameObject->AddComponent<Probe>()->label = "late";
        }
    };
    world.scene.CreateObject("A")->AddComponent<Spawner>();
    world.Step();
    EXPECT_EQ(Take(), (Lines{"p.Awake", "p.OnEnable"}));  // hooks ran inside AddComponent
    world.Step();  // physics steps skip components that have not started yet
    EXPECT_EQ(Take(), (Lines{"late.Start", "late.Update", "late.LateUpdate"}));
}

// The frame loop visits a component only in the steps its type overrides, directly or through
// a base; the order among those it visits stays the creation order.
class Stepper : public engine::Component {
    TL_COMPONENT(Stepper)
public:
    std::string label;
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }

protected:
    void Note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
    }
};
class LateOnly : public Stepper {
    TL_COMPONENT(LateOnly)
public:
    void LateUpdate() override { Note("LateUpdate"); }
};
class Passive : public engine::Component {
    TL_COMPONENT(Passive)
};
class OnlyLate : public engine::Component {
    TL_COMPONENT(OnlyLate)
public:
    void LateUpdate() override {
        if (journal) journal->push_back("late.LateUpdate");
    }
};

TEST_F(LifecycleTest, StepsVisitOnlyTheHooksATypeHasInCreationOrder) {
    struct Expected {
        const engine::TypeInfo* type;
        bool fixedUpdate, update, lateUpdate;
    };
    const Expected types[] = {
        {&Passive::StaticType(), false, false, false},
        {&Stepper::StaticType(), true, true, false},
        {&LateOnly::StaticType(), true, true, true},
        {&OnlyLate::StaticType(), false, false, true},
        {&Probe::StaticType(), true, true, true},
    };
    for (const Expected& e : types) {
        EXPECT_EQ(e.type->Steps().fixedUpdate, e.fixedUpdate) << e.type->Name();
        EXPECT_EQ(e.type->Steps().update, e.update) << e.type->Name();
        EXPECT_EQ(e.type->Steps().lateUpdate, e.lateUpdate) << e.type->Name();
    }

    world.scene.CreateObject("A")->AddComponent<Stepper>()->label = "a";
    world.scene.CreateObject("B")->AddComponent<Passive>();
    world.scene.CreateObject("C")->AddComponent<OnlyLate>();
    auto* d = world.scene.CreateObject("D")->AddComponent<LateOnly>();
    d->label = "d";
    world.scene.CreateObject("E")->AddComponent<Stepper>()->label = "e";
    world.Step();  // the frame's physics step comes before the first Start
    EXPECT_EQ(Take(),
              (Lines{"a.Update", "d.Update", "e.Update", "late.LateUpdate", "d.LateUpdate"}));
    world.Step();
    EXPECT_EQ(Take(), (Lines{"a.FixedUpdate", "d.FixedUpdate", "e.FixedUpdate", "a.FixedUpdate",
                             "d.FixedUpdate", "e.FixedUpdate", "a.Update", "d.Update", "e.Update",
                             "late.LateUpdate", "d.LateUpdate"}));

    // Disabled, then destroyed: out of every step, and the others keep their order.
    // Frames of 1/30 s run 1, 2, 2, 1, 2 physics steps.
    d->SetEnabled(false);
    world.Step();
    EXPECT_EQ(Take(), (Lines{"a.FixedUpdate", "e.FixedUpdate", "a.FixedUpdate", "e.FixedUpdate",
                             "a.Update", "e.Update", "late.LateUpdate"}));
    d->SetEnabled(true);
    world.scene.Destroy(d->gameObject);
    world.Step();
    EXPECT_EQ(Take(), (Lines{"a.FixedUpdate", "d.FixedUpdate", "e.FixedUpdate", "a.Update",
                             "d.Update", "e.Update", "late.LateUpdate", "d.LateUpdate"}));
    world.Step();
    EXPECT_EQ(Take(), (Lines{"a.FixedUpdate", "e.FixedUpdate", "a.FixedUpdate", "e.FixedUpdate",
                             "a.Update", "e.Update", "late.LateUpdate"}));
}

// Destructions spread over frames, between creations: each frame steps exactly the components
// still there, in creation order, however the scene's lists were compacted before.
TEST_F(LifecycleTest, StepsKeepCreationOrderThroughDestructionsOverManyFrames) {
    std::vector<engine::GameObject*> made;
    auto make = [&](const std::string& label) {
        auto* o = world.scene.CreateObject(label);
        o->AddComponent<Stepper>()->label = label;
        made.push_back(o);
    };
    for (const char* label : {"a", "b", "c", "d", "e", "f"}) make(label);
    world.Step();  // all started
    struct Round {
        std::vector<int> destroy;  // into `made`
        const char* create;        // or null
        Lines updates;             // of the frame after
    };
    const Round rounds[] = {
        {{2}, nullptr, {"a", "b", "d", "e", "f"}},
        {{4, 0}, "g", {"b", "d", "f", "g"}},
        {{6, 5}, "h", {"b", "d", "h"}},
        {{1, 3, 7}, "i", {"i"}},
    };
    for (const Round& r : rounds) {
        for (int i : r.destroy) world.scene.Destroy(made[i]);
        world.Step();  // the destructions land at its end
        if (r.create) make(r.create);
        Take();
        world.Step();  // a new one starts here, so its Update runs here too
        Lines updates;
        for (const std::string& line : Take())
            if (line.ends_with(".Update")) updates.push_back(line.substr(0, line.find('.')));
        EXPECT_EQ(updates, r.updates);
    }
}

TEST_F(LifecycleTest, MessageByNameReachesRegisteredMethod) {
    auto* obj = world.scene.CreateObject("A");
    obj->AddComponent<Probe>();
    Take();
    obj->SendMessage("Ping");
    obj->SendMessage("NoSuchMethod");
    EXPECT_EQ(Take(), (Lines{"p.Ping"}));
    EXPECT_NE(engine::TypeRegistry::Get().Find("Probe"), nullptr);
}

TEST_F(LifecycleTest, LookupsSeeOnlyActiveObjects) {
    auto* a = world.scene.CreateObject("A");
    auto* b = world.scene.CreateObject("B");
    a->AddComponent<Probe>();
    auto* pb = b->AddComponent<Probe>();
    a->SetActive(false);
    EXPECT_EQ(world.scene.FindFirstActive<Probe>(), pb);
    EXPECT_EQ(world.scene.CountActive<Probe>(), 1);
    a->SetActive(true);
    EXPECT_EQ(world.scene.CountActive<Probe>(), 2);
}

// Look-ups by type find exactly the components of that type, whichever way they tell types
// apart: a final type with its own record, one that only inherits its base's, a base.
class Sealed final : public engine::Component {
    TL_COMPONENT(Sealed)
};
class SealedProbe final : public Probe {};  // no record of its own: it answers with Probe's

TEST_F(LifecycleTest, LookupsByTypeFindExactlyThatType) {
    auto* a = world.scene.CreateObject("A");
    a->AddComponent<Probe>();
    auto* sealed = a->AddComponent<Sealed>();
    auto* b = world.scene.CreateObject("B", &a->transform);
    auto* sealedProbe = b->AddComponent<SealedProbe>();
    auto* c = world.scene.CreateObject("C");
    c->AddComponent<Probe>();

    EXPECT_EQ(a->GetComponent<Sealed>(), sealed);
    EXPECT_EQ(b->GetComponent<Sealed>(), nullptr);
    EXPECT_EQ(b->GetComponentInParent<Sealed>(), sealed);
    EXPECT_EQ(a->GetComponent<SealedProbe>(), nullptr);
    EXPECT_EQ(b->GetComponent<SealedProbe>(), sealedProbe);
    EXPECT_EQ(a->GetComponentInChildren<SealedProbe>(), sealedProbe);
    EXPECT_EQ(world.scene.FindAllActive<Sealed>(), std::vector<Sealed*>{sealed});
    EXPECT_EQ(world.scene.FindAllActive<SealedProbe>(), std::vector<SealedProbe*>{sealedProbe});
    EXPECT_EQ(world.scene.CountActive<Probe>(), 3);
    a->SetActive(false);
    EXPECT_EQ(world.scene.FindFirstActive<Sealed>(), nullptr);
    EXPECT_EQ(world.scene.CountActive<Probe>(), 1);
}

TEST_F(LifecycleTest, SceneChangeKeepsSurvivors) {
    auto* keep = world.scene.CreateObject("Keep");
    auto* child = world.scene.CreateObject("Child", &keep->transform);
    child->MarkSurviveSceneChange();
    engine::Ref<engine::GameObject> gone = world.scene.CreateObject("Gone");
    world.scene.ChangeScene();
    world.Step();
    EXPECT_FALSE(gone);
    EXPECT_EQ(world.scene.Roots().size(), 1u);
    EXPECT_TRUE(keep->SurvivesSceneChange());
}

}  // namespace

namespace first {
struct Same : engine::Component {
    TL_COMPONENT(Same)
public:
    int value = 1;
};
}  // namespace first
namespace second {
struct Same : engine::Component {
    TL_COMPONENT(Same)
public:
    std::string text = "two";
};
}  // namespace second

// Two C++ types that share a name (test-local types do) must not share type information.
TEST(TypeRegistryTest, TypesWithTheSameNameKeepTheirOwnInfo) {
    engine::World world;
    auto* object = world.scene.CreateObject("A");
    const engine::TypeInfo& a = first::Same::StaticType();
    const engine::TypeInfo& b = second::Same::StaticType();
    EXPECT_NE(&a, &b);
    auto* made = b.AddTo(*object);
    EXPECT_NE(dynamic_cast<second::Same*>(made), nullptr);
    EXPECT_EQ(&object->AddComponent<first::Same>()->Type(), &a);
}
