// The exact hook sequence from every way a component's lifecycle moves: object activation,
// the enabled flag, a parent's activation or a new parent, adding, copying, destroying.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/instantiate.h"
#include "engine/routine/routine.h"
#include "engine/scene/type_registry.h"
#include "engine/world.h"

namespace {

using Lines = std::vector<std::string>;
// Puts components through changes of activation, enabling, parent and existence, and compares the
// hooks they log, line by line, with a table. Each case builds a scene and returns one step; the
// test at the end runs that step and two frames with journal set, and HookProbe's hooks append to
// it. While journal is null nothing is logged, which keeps the hooks of the set-up out of the
// result. Lines starting with "--" come from the cases themselves and mark a point within the
// step.
Lines* journal = nullptr;

// Logs its hooks; Start hosts a routine that logs each frame it resumes, so a stopped routine
// shows as missing ticks.
class HookProbe : public engine::Component {
    TL_COMPONENT(HookProbe)
public:
    std::string label = "p";
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        // Tick waits before its first note, so a probe started in one frame logs its first tick in
        // the next: Start, Update, then Update, tick.
        StartRoutine(Tick());
    }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    // Registering the label lets copies carry it: the probes of an instantiated tree log as "a"
    // and "c", not as the default "p". onAwake is not registered.
    static void Reflect(engine::TypeBuilder<HookProbe>& t) { t.Field("label", &HookProbe::label); }

    std::function<void(HookProbe&)> onAwake;  // runs inside Awake, after the note

private:
    engine::Routine Tick() {
        for (;;) {
            co_await engine::NextFrame();
            Note("tick");
        }
    }
    void Note(const char* hook) {
        if (journal) journal->push_back(label + "." + hook);
        // The note is written first, so hooks set off by the callback show up after this probe's
        // Awake and before its OnEnable.
        if (std::string_view(hook) == "Awake" && onAwake) onAwake(*this);
    }
};

engine::GameObject* Object(engine::World& world, const char* name, bool active = true,
                           engine::GameObject* parent = nullptr) {
    engine::GameObject* o = world.scene.CreateObject(name, parent ? &parent->transform : nullptr);
    // No component is on the object yet, so switching it off here runs no probe's hooks.
    o->SetActive(active);
    return o;
}

// Switching the object off and on also disables and re-enables probes already on it, and would
// stop their routines. The cases therefore add all their probes before the first step, while no
// Start has run.
HookProbe* Probe(engine::GameObject* o, const char* label, bool enabled = true) {
    const bool active = o->ActiveSelf();
    o->SetActive(false);  // no hook before the label is set, none at all for a disabled probe
    HookProbe* p = o->AddComponent<HookProbe>();
    p->label = label;
    p->SetEnabled(enabled);
    // On an active object the hooks run here: Awake even for a disabled probe, OnEnable only for
    // an enabled one.
    o->SetActive(active);
    return p;
}

using Act = std::function<void()>;
struct Case {
    const char* name;
    // Builds the scene (stepping as it needs) and hands back the step under test. What that
    // step and the two frames after it log must be `expected`, exactly.
    std::function<Act(engine::World&)> arrange;
    Lines expected;
};

const Case CASES[] = {
    {"activating an object the first time wakes every component, enables the enabled ones",
     [](engine::World& w) -> Act {
         auto* o = Object(w, "O", false);
         Probe(o, "a");
         Probe(o, "b", false);
         // The disabled b is woken along with a, but gets no OnEnable, Start or Update.
         return [o] { o->SetActive(true); };
     },
     {"a.Awake", "a.OnEnable", "b.Awake", "a.Start", "a.Update", "a.Update", "a.tick"}},
    {"deactivating an object disables and stops its routines",
     [](engine::World& w) -> Act {
         auto* o = Object(w, "O");
         Probe(o, "a");
         // The first step runs Start and the second the first tick, so there is a live routine to
         // stop; the expected log has no tick after OnDisable.
         w.Steps(2);
         return [o] { o->SetActive(false); };
     },
     {"a.OnDisable"}},
    {"reactivating enables again, no second Awake or Start, the stopped routine stays stopped",
     [](engine::World& w) -> Act {
         auto* o = Object(w, "O");
         Probe(o, "a");
         w.Steps(2);
         // Done while nothing is logged, so this OnDisable is not in the expected lines; the
         // routine it stopped shows as missing ticks later.
         o->SetActive(false);
         return [o] { o->SetActive(true); };
     },
     {"a.OnEnable", "a.Update", "a.Update"}},
    {"disabling a component runs OnDisable and leaves its routine running",
     [](engine::World& w) -> Act {
         auto* a = Probe(Object(w, "O"), "a");
         w.Steps(2);
         // Unlike switching off the object, this leaves the routine alive: both frames log a tick
         // but no Update.
         return [a] { a->SetEnabled(false); };
     },
     {"a.OnDisable", "a.tick", "a.tick"}},
    {"enabling an awake component the first time: OnEnable, then Start before its first Update",
     [](engine::World& w) -> Act {
         auto* b = Probe(Object(w, "O"), "b", false);
         // The probe woke during the set-up, but being disabled it is not started by this step, so
         // Start is still due when it is enabled.
         w.Step();
         return [b] { b->SetEnabled(true); };
     },
     {"b.OnEnable", "b.Start", "b.Update", "b.Update", "b.tick"}},
    {"re-enabling a started component runs OnEnable only",
     [](engine::World& w) -> Act {
         auto* a = Probe(Object(w, "O"), "a");
         w.Step();
         // The routine begun by Start outlives the disabling, so both frames after re-enabling log
         // a tick.
         a->SetEnabled(false);
         return [a] { a->SetEnabled(true); };
     },
     {"a.OnEnable", "a.Update", "a.tick", "a.Update", "a.tick"}},
    {"enabling a component on an inactive object waits for the object",
     [](engine::World& w) -> Act {
         auto* o = Object(w, "O", false);
         auto* b = Probe(o, "b", false);
         return [o, b] {
             b->SetEnabled(true);
             // Nothing is logged ahead of this mark, which shows that setting the flag alone woke
             // nothing.
             if (journal) journal->push_back("-- activate");
             o->SetActive(true);
         };
     },
     {"-- activate", "b.Awake", "b.OnEnable", "b.Start", "b.Update", "b.Update", "b.tick"}},
    {"activating a parent reaches the children active in themselves, parent first",
     [](engine::World& w) -> Act {
         auto* parent = Object(w, "P", false);
         Probe(parent, "p");
         Probe(Object(w, "C", true, parent), "c");
         // This child's own flag is off, so it stays asleep when the parent is activated, and no
         // "off" line is expected.
         Probe(Object(w, "Off", false, parent), "off");
         return [parent] { parent->SetActive(true); };
     },
     {"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.Start", "c.Start", "p.Update",
      "c.Update", "p.Update", "c.Update", "p.tick", "c.tick"}},
    {"deactivating a parent disables the children and stops their routines",
     [](engine::World& w) -> Act {
         auto* parent = Object(w, "P");
         Probe(Object(w, "C", true, parent), "c");
         w.Steps(2);
         return [parent] { parent->SetActive(false); };
     },
     {"c.OnDisable"}},
    {"moving under an inactive parent disables; back to the root enables",
     [](engine::World& w) -> Act {
         auto* off = Object(w, "Off", false);
         auto* o = Object(w, "O");
         Probe(o, "a");
         w.Steps(2);
         return [o, off] {
             // An inactive parent acts like switching the object off: the routine stops too, so no
             // ticks follow even though the next line enables the probe again.
             o->transform.SetParent(&off->transform);
             o->transform.SetParent(nullptr);
         };
     },
     {"a.OnDisable", "a.OnEnable", "a.Update", "a.Update"}},
    {"adding to an active object wakes and enables at once",
     [](engine::World& w) -> Act {
         auto* o = Object(w, "O");
         // Added without the Probe helper, so the hooks run inside AddComponent and log under the
         // default label.
         return [o] { o->AddComponent<HookProbe>(); };
     },
     {"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.Update", "p.tick"}},
    {"adding to an inactive object runs nothing",
     [](engine::World& w) -> Act {
         auto* o = Object(w, "O", false);
         return [o] { o->AddComponent<HookProbe>(); };
     },
     {}},
    {"a copy of an active tree runs its hooks inside the copy call, parent first",
     [](engine::World& w) -> Act {
         auto* live = Object(w, "Source");
         Probe(live, "a");
         Probe(Object(w, "Child", true, live), "c");
         auto source = engine::Template::FromObject(*live);
         // The original is destroyed and the frame finished before logging begins, so only the
         // copy's hooks are seen.
         w.scene.Destroy(live);
         w.Step();
         return [&w, source] {
             engine::Instantiate(w.scene, *source);
             if (journal) journal->push_back("-- copied");
         };
     },
     {"a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable", "-- copied", "a.Start", "c.Start",
      "a.Update", "c.Update", "a.Update", "c.Update", "a.tick", "c.tick"}},
    {"a copy of an inactive tree waits for its activation",
     [](engine::World& w) -> Act {
         auto* source = Object(w, "Source", false);
         Probe(source, "a");
         return [&w, source] {
             engine::GameObject* copy = engine::Instantiate(*source);
             if (journal) journal->push_back("-- copied");
             copy->SetActive(true);
             // The source was never active, so destroying it adds no lines; those after the mark
             // belong to the copy.
             w.scene.Destroy(source);
         };
     },
     {"-- copied", "a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update", "a.tick"}},
    {"destroying an object: disable, then destroy, at the end of the frame",
     [](engine::World& w) -> Act {
         auto* o = Object(w, "O");
         Probe(o, "a");
         Probe(o, "b", false);
         w.Steps(2);
         // The object still gets a full frame, Update and tick, before its hooks of destruction.
         // The disabled b had been woken, so it gets OnDestroy but no OnDisable.
         return [&w, o] { w.scene.Destroy(o); };
     },
     {"a.Update", "a.tick", "a.OnDisable", "a.OnDestroy", "b.OnDestroy"}},
    {"destroying one component leaves its siblings running and stops its routine",
     [](engine::World& w) -> Act {
         auto* o = Object(w, "O");
         auto* a = Probe(o, "a");
         Probe(o, "b");
         w.Steps(2);
         // Both probes run the first frame in full; a goes at its end, and the second frame logs b
         // alone.
         return [&w, a] { w.scene.Destroy(a); };
     },
     {"a.Update", "b.Update", "a.tick", "b.tick", "a.OnDisable", "a.OnDestroy", "b.Update",
      "b.tick"}},
    {"destroying a disabled component skips OnDisable",
     [](engine::World& w) -> Act {
         auto* b = Probe(Object(w, "O"), "b", false);
         w.Step();
         return [&w, b] { w.scene.Destroy(b); };
     },
     {"b.OnDestroy"}},
    {"destroying an object that was never active runs no hook",
     [](engine::World& w) -> Act {
         auto* o = Object(w, "O", false);
         Probe(o, "a");
         // A probe that never had Awake gets no OnDestroy either, in contrast to the disabled but
         // woken one above.
         return [&w, o] { w.scene.Destroy(o); };
     },
     {}},
    {"a component enabled from a sibling's Awake wakes before it enables",
     [](engine::World& w) -> Act {
         auto* o = Object(w, "O", false);
         HookProbe* a = Probe(o, "a");
         HookProbe* b = Probe(o, "b", false);
         // The object is already active while a wakes, so enabling b wakes and enables it on the
         // spot, ahead of a's own OnEnable. Start and the ticks then follow the order of enabling,
         // b before a, while Update keeps the order of creation, a before b.
         a->onAwake = [b](HookProbe&) { b->SetEnabled(true); };
         return [o] { o->SetActive(true); };
     },
     {"a.Awake", "b.Awake", "b.OnEnable", "a.OnEnable", "b.Start", "a.Start", "a.Update",
      "b.Update", "a.Update", "b.Update", "b.tick", "a.tick"}},
    {"an Awake that deactivates its own object leaves the rest asleep until reactivated",
     [](engine::World& w) -> Act {
         auto* o = Object(w, "O", false);
         HookProbe* a = Probe(o, "a");
         Probe(o, "b");
         // Cuts the activation short after a's Awake: a is not enabled, so it needs no OnDisable,
         // and b is not reached. The second activation does not wake a again, so this callback
         // does not run twice.
         a->onAwake = [o](HookProbe&) { o->SetActive(false); };
         return [o] {
             o->SetActive(true);
             if (journal) journal->push_back("-- again");
             o->SetActive(true);
         };
     },
     {"a.Awake", "-- again", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start",
      "a.Update", "b.Update", "a.Update", "b.Update", "a.tick", "b.tick"}},
};

TEST(LifecycleTransitionTest, EachEntryPointRunsExactlyThisHookSequence) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        engine::World world;
        Lines lines;
        // Declared after world, so the step and what it captured are destroyed first. Its pointers
        // and references into the scene are good only while this world lives.
        const Act act = c.arrange(world);
        // Set only once the scene is built, so the log begins with the step under test.
        journal = &lines;
        act();
        world.Steps(2);
        // Must come before the scope ends: lines is destroyed before world, and a hook run while
        // the world is torn down would otherwise write to a vector that is gone.
        journal = nullptr;
        EXPECT_EQ(lines, c.expected);
    }
}

}  // namespace
