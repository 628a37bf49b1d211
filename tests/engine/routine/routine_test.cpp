// Routine waits resume at their phase of the frame loop; stopping and host rules hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/routine/routine.h"
#include "engine/scene/type_registry.h"
#include "engine/world.h"

namespace {

// Checks when routines and calls by name run within the frame loop, and what ends them. Host logs
// what its routines and methods do, with the frame number where timing matters; the tests start
// them, step the world and compare the log, so order and frame are both pinned. The frame count is
// 0 until the first step, and steps of 1/30 s turn a delay of 0.1 s into three frames. Filtered
// takes out the update lines where only the routines matter.
struct Host : engine::Component {
    TL_COMPONENT(Host)
public:
    std::vector<std::string> events;
    uint64_t Frame() const { return engine::GameTime().frameCount; }
    void Update() override { events.push_back("update@" + std::to_string(Frame())); }

    engine::Routine FrameWaits() {
        // StartRoutine runs the body up to its first wait inside the call, so this line carries
        // the frame of the start.
        events.push_back("begin@" + std::to_string(Frame()));
        co_await engine::NextFrame();
        events.push_back("frame@" + std::to_string(Frame()));
        co_await engine::NextPhysicsStep();
        events.push_back("physics@" + std::to_string(Frame()));
    }
    // With n = 0 the body ends without waiting, so a parent awaiting it goes on within the same
    // call; with n = 2, started at frame 0, it ends in frame 2.
    engine::Routine Child(int n) {
        for (int i = 0; i < n; ++i) co_await engine::NextFrame();
        events.push_back("child-done@" + std::to_string(Frame()));
    }
    engine::Routine Parent(int childFrames) {
        co_await Child(childFrames);
        events.push_back("parent-after@" + std::to_string(Frame()));
    }
    engine::Routine Seconds(float s, bool real) {
        if (real)
            co_await engine::WaitRealSeconds(s);
        else
            co_await engine::WaitSeconds(s);
        events.push_back("woke@" + std::to_string(Frame()));
    }
    // Never ends by itself, so missing ticks show that something else stopped it. Reflect does not
    // list it, so tests start it from code.
    engine::Routine Forever() {
        for (;;) {
            co_await engine::NextFrame();
            events.push_back("tick");
        }
    }

    // Called by name.
    void Ping() { events.push_back("ping@" + std::to_string(Frame())); }
    // Queues the next call from inside the current one, so one call is pending again after each
    // run.
    void PingAgain() {
        Ping();
        Invoke("PingAgain", 0.1f);
    }
    // The same loop as Forever, but registered by name. Both log "tick", so a count of ticks adds
    // them together.
    engine::Routine Ticks() {
        for (;;) {
            co_await engine::NextFrame();
            events.push_back("tick");
        }
    }
    static void Reflect(engine::TypeBuilder<Host>& t) {
        // Invoke looks for methods and StartRoutine for routines, so the kind given here matters:
        // Invoke("Ticks") only warns.
        t.Method("Ping", &Host::Ping)
            .Method("PingAgain", &Host::PingAgain)
            .Routine("Ticks", &Host::Ticks);
    }
};

// Inherits the names of its base.
struct Derived : Host {
    TL_COMPONENT(Derived)
public:
    static void Reflect(engine::TypeBuilder<Derived>& t) { t.Base<Host>(); }
};

// Invokes from its Update on a chosen frame.
struct Caller : engine::Component {
    TL_COMPONENT(Caller)
public:
    engine::Ref<Host> target;
    uint64_t onFrame = 0;
    float delay = 0.0f;
    void Update() override {
        // Comparing the frame makes this a single call; the Ref goes empty when its component is
        // destroyed, so it is tested before use.
        if (engine::GameTime().frameCount == onFrame && target) target->Invoke("Ping", delay);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    engine::World world;
    // Declared after world because its initialiser uses world.scene, and members are initialised
    // in the order they are declared.
    Host* host = world.scene.CreateObject("H")->AddComponent<Host>();
    // Leaves out lines starting with "update", except that the prefix "update" returns the whole
    // log.
    std::vector<std::string> Filtered(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& e : host->events)
            if (e.rfind("update", 0) != 0 || prefix == "update") out.push_back(e);
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(RoutineTest, RunsAtOnceThenResumesInItsPhase) {
    host->StartRoutine(host->FrameWaits());
    EXPECT_EQ(host->events, (Lines{"begin@0"}));
    world.Steps(2);
    // Frame 1: update, then the frame wait resumes; frame 2's physics step comes first.
    EXPECT_EQ(host->events, (Lines{"begin@0", "update@1", "frame@1", "physics@2", "update@2"}));
}

TEST_F(RoutineTest, AwaitingAChildWaitsForItAndEndedChildResumesAtOnce) {
    host->StartRoutine(host->Parent(0));
    EXPECT_EQ(Filtered(""), (Lines{"child-done@0", "parent-after@0"}));
    host->events.clear();
    host->StartRoutine(host->Parent(2));
    // The child waits through frames 1 and 2, and the parent goes on in frame 2 as well, not one
    // frame later.
    world.Steps(3);
    EXPECT_EQ(Filtered(""), (Lines{"child-done@2", "parent-after@2"}));
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
    world.time.timeScale = 0;
    host->StartRoutine(host->Seconds(1.0f, false));
    world.Steps(60);
    EXPECT_TRUE(Filtered("").empty());
    host->StartRoutine(host->Seconds(1.0f, true));
    // Started at frame 60, the real wait needs 30 steps of 1/30 s although game time stands still,
    // so it wakes in frame 90.
    world.Steps(30);
    EXPECT_EQ(Filtered(""), (Lines{"woke@90"}));
    world.time.timeScale = 1;
    // The game wait has used up none of its second yet, so it needs 30 steps at full speed before
    // it adds the second line.
    world.Steps(30);
    EXPECT_EQ(Filtered("").size(), 2u);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    auto handle = host->StartRoutine(host->Forever());
    world.Steps(2);
    host->StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    world.Steps(3);
    EXPECT_EQ(Filtered(""), (Lines{"tick", "tick"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostStopsItsRoutines) {
    host->StartRoutine(host->Forever());
    world.Step();
    host->gameObject->SetActive(false);
    // Active again before the next step, yet the routine is not resumed: the tick of frame 1 stays
    // the only one.
    host->gameObject->SetActive(true);
    world.Steps(2);
    EXPECT_EQ(Filtered(""), (Lines{"tick"}));
    EXPECT_EQ(world.routines.RunningCount(), 0u);

    auto* other = world.scene.CreateObject("O")->AddComponent<Host>();
    other->StartRoutine(other->Forever());
    world.scene.Destroy(other->gameObject);
    // Destroy takes effect at the end of a frame, so the count is read only after stepping.
    world.Steps(2);
    EXPECT_EQ(world.routines.RunningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingAHandleOfAnotherRoutine) {
    auto child = host->StartRoutine(host->Child(3));
    struct Waiter {
        // The coroutine holds its own copy of the handle but only a reference to the events, so
        // the vector must live as long as the routine runs.
        static engine::Routine Run(engine::RoutineHandle h, std::vector<std::string>& ev) {
            co_await h;
            ev.push_back("waited@" + std::to_string(engine::GameTime().frameCount));
        }
    };
    host->StartRoutine(Waiter::Run(child, host->events));
    world.Steps(4);
    EXPECT_EQ(Filtered(""), (Lines{"child-done@3", "waited@3"}));
}

// A call by name lands on the one component asked, its delay after the Update that asked.
TEST_F(RoutineTest, InvokeCallsThatComponentsMethodAfterItsDelay) {
    // A second component of the same type on the same object: the log must show that the call went
    // to the component asked, not to every Host there.
    auto* sibling = host->gameObject->AddComponent<Host>();
    auto* caller = world.scene.CreateObject("C")->AddComponent<Caller>();
    caller->target = host;
    caller->onFrame = 3;
    caller->delay = 0.5f;
    world.Steps(30);
    EXPECT_EQ(Filtered(""), (Lines{"ping@18"}));  // frame 3 + 15 frames of 1/30 s
    EXPECT_EQ(std::count(sibling->events.begin(), sibling->events.end(), "ping@18"), 0);
}

TEST_F(RoutineTest, AnInvokedMethodCanInvokeItselfAgain) {
    host->Invoke("PingAgain", 0.1f);
    world.Steps(10);  // 1/3 s: calls at 0.1, 0.2 and 0.3 s
    EXPECT_EQ(Filtered(""), (Lines{"ping@3", "ping@6", "ping@9"}));
    // The call in frame 9 queued one for frame 12, which is still pending after frame 10.
    EXPECT_TRUE(host->IsInvoking("PingAgain"));
}

TEST_F(RoutineTest, APendingInvokeEndsWithItsHost) {
    const struct {
        const char* name;
        std::function<void(Host&, engine::World&)> cancel;
    } cases[] = {
        {"object destroyed", [](Host& h, engine::World& w) { w.scene.Destroy(h.gameObject); }},
        {"component destroyed", [](Host& h, engine::World& w) { w.scene.Destroy(&h); }},
        {"object deactivated and reactivated",
         [](Host& h, engine::World&) {
             h.gameObject->SetActive(false);
             h.gameObject->SetActive(true);
         }},
        {"parent deactivated",
         [](Host& h, engine::World& w) {
             auto* parent = w.scene.CreateObject("Parent");
             h.transform->SetParent(&parent->transform);
             parent->SetActive(false);
         }},
        {"CancelInvoke by name", [](Host& h, engine::World&) { h.CancelInvoke("Ping"); }},
        {"CancelInvoke", [](Host& h, engine::World&) { h.CancelInvoke(); }},
        {"StopAllRoutines", [](Host& h, engine::World&) { h.StopAllRoutines(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World w;
        engine::Ref<Host> h = w.scene.CreateObject("H")->AddComponent<Host>();
        h->Invoke("Ping", 0.5f);
        // Five of the 15 frames the call waits, so it is still pending when cancelled; the 30
        // steps afterwards go well past its due frame.
        w.Steps(5);
        EXPECT_TRUE(h->IsInvoking("Ping"));
        c.cancel(*h, w);
        w.Steps(30);
        // The destroying cases leave the Ref empty, and then only the running count can be
        // checked.
        if (h) {
            EXPECT_FALSE(h->IsInvoking("Ping"));
            EXPECT_EQ(std::count(h->events.begin(), h->events.end(), "ping@15"),
                      0);  // its due frame
        }
        EXPECT_EQ(w.routines.RunningCount(), 0u);
    }
}

TEST_F(RoutineTest, CancellingOneNameLeavesTheOthers) {
    host->Invoke("Ping", 0.2f);
    host->Invoke("PingAgain", 0.2f);
    host->StartRoutine("Ticks");
    host->CancelInvoke("PingAgain");
    host->StopRoutine("Ping");  // no routine of that name: the pending call stays
    EXPECT_TRUE(host->IsInvoking("Ping"));
    EXPECT_FALSE(host->IsInvoking("PingAgain"));
    world.Steps(6);
    // 0.2 s is six frames, and in frame 6 the due call runs ahead of that frame's tick. Had
    // PingAgain stayed pending, there would be a second ping@6.
    EXPECT_EQ(Filtered(""), (Lines{"tick", "tick", "tick", "tick", "tick", "ping@6", "tick"}));
}

TEST_F(RoutineTest, RoutinesStartByNameAFreshCopyEachTimeAndStopByName) {
    auto* derived = world.scene.CreateObject("D")->AddComponent<Derived>();
    const auto first = host->StartRoutine("Ticks");
    const auto second = host->StartRoutine("Ticks");
    const auto byCode = host->StartRoutine(host->Forever());
    EXPECT_TRUE(first && second && first != second);
    EXPECT_TRUE(derived->StartRoutine("Ticks"));  // registered on the base
    world.Step();
    EXPECT_EQ(Filtered(""), (Lines{"tick", "tick", "tick"}));
    // The name stops both copies but not Forever, so the next step adds a single tick to the three
    // already logged.
    host->StopRoutine("Ticks");
    EXPECT_FALSE(first.IsRunning());
    EXPECT_FALSE(second.IsRunning());
    EXPECT_TRUE(byCode.IsRunning());
    world.Step();
    EXPECT_EQ(Filtered("").size(), 4u);
    // Stopping by name on host leaves another component's routine of that name alone: derived
    // ticks in both frames.
    EXPECT_EQ(std::count(derived->events.begin(), derived->events.end(), "tick"), 2);
}

TEST_F(RoutineTest, UnknownNamesWarnAndLeaveNothingPending) {
    engine::log::Capture capture;
    EXPECT_FALSE(host->StartRoutine("NoSuchRoutine"));
    host->Invoke("NoSuchMethod", 0.1f);
    host->Invoke("Ticks", 0.1f);  // a routine, not a method
    EXPECT_EQ(capture.Count("NoSuchRoutine"), 1);
    EXPECT_EQ(capture.Count("NoSuchMethod"), 1);
    EXPECT_EQ(capture.Count("\"Ticks\""), 1);
    EXPECT_EQ(world.routines.RunningCount(), 0u);
    EXPECT_FALSE(host->IsInvoking("NoSuchMethod"));
}

}  // namespace
