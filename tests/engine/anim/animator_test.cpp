// Animator behaviour in a live world: transitions, Play, events reaching components, speed,
// controller replacement, pose writing and cross-fades.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/platform/log.h"
#include "engine/scene/type_registry.h"
#include "engine/world.h"

namespace {

using engine::Animator;
using engine::Json;
using engine::Vec3;
using Lines = std::vector<std::string>;

// Uses EXPECT because ASSERT needs a function that returns void. On bad JSON the test therefore
// fails but carries on with a null controller.
std::shared_ptr<const engine::AnimatorController> Controller(const char* text) {
    std::string error;
    auto c = engine::ParseAnimatorController(Json::parse(text), error);
    EXPECT_TRUE(c) << error;
    return c;
}

// Where Swimmer writes its calls. AddComponent creates the component without arguments, so it
// finds the running test's list through this pointer. It is null outside a test.
Lines* journal = nullptr;

// Receives animation events; some handlers interfere with the animator that calls them.
class Swimmer : public engine::Component {
    TL_COMPONENT(Swimmer)
public:
    void Kick() { Note("Kick"); }
    void SwimmingSplash() { Note("SwimmingSplash"); }
    void Breath() { Note("Breath"); }
    // Like the other interfering handlers, this notes itself before acting, so the journal shows
    // the call even though the action ends the event pass.
    void StopAnimator() {
        Note("StopAnimator");
        gameObject->GetComponent<Animator>()->SetEnabled(false);
    }
    // Deactivates the whole object, which must stop the animator on it as well.
    void HideObject() {
        Note("HideObject");
        gameObject->SetActive(false);
    }
    // Changes state from inside the event pass of another state.
    void Replay() {
        Note("Replay");
        gameObject->GetComponent<Animator>()->Play("Swim");
    }
    // Takes the controller away while one of its own events is being delivered.
    void DropController() {
        Note("DropController");
        gameObject->GetComponent<Animator>()->SetController(nullptr);
    }
    // Ties the names used as "method" in the event JSON to the handlers.
    static void Reflect(engine::TypeBuilder<Swimmer>& t) {
        t.Method("Kick", &Swimmer::Kick)
            .Method("SwimmingSplash", &Swimmer::SwimmingSplash)
            .Method("Breath", &Swimmer::Breath)
            .Method("StopAnimator", &Swimmer::StopAnimator)
            .Method("HideObject", &Swimmer::HideObject)
            .Method("Replay", &Swimmer::Replay)
            .Method("DropController", &Swimmer::DropController);
    }

private:
    void Note(const char* what) {
        if (journal) journal->push_back(what);
    }
};

// Holds a live world with one animated object. The members depend on their order: world comes
// first, since object and animator are made from it as the fixture is constructed.
class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &events; }
    // events is declared last and so is destroyed before world. Clearing the pointer here keeps a
    // handler that runs during the world's teardown from writing to a dead list.
    void TearDown() override { journal = nullptr; }
    // Returns what has fired since the last call and empties the list, so each check sees only its
    // own step.
    Lines Take() {
        Lines out;
        out.swap(events);
        return out;
    }
    // Moves the animation system alone by an exact time, without running a frame of the world.
    void Advance(float seconds) { world.animation.Advance(seconds, seconds); }

    engine::World world;
    engine::GameObject* object = world.scene.CreateObject("Swimmer");
    Animator* animator = object->AddComponent<Animator>();
    Lines events;
};

// ---- transitions ---------------------------------------------------------------------------

const char* const STATE_MACHINE = R"({
  "kind": "controller",
  "parameters": [
    {"name": "Swim", "type": "trigger"}, {"name": "Dive", "type": "trigger"},
    {"name": "Tired", "type": "bool"}, {"name": "Depth", "type": "float"},
    {"name": "Lane", "type": "int"}
  ],
  "states": [
    {"name": "Idle", "length": 1, "loop": true},
    {"name": "Swim", "length": 1, "loop": true},
    {"name": "Dive", "length": 0.5},
    {"name": "Rest", "length": 1, "loop": true},
    {"name": "Deep", "length": 1},
    {"name": "Lane3", "length": 1}
  ],
  "defaultState": "Idle",
  "transitions": [
    {"from": "any", "to": "Dive", "conditions": [{"param": "Dive", "op": "trigger"}]},
    {"from": "Idle", "to": "Swim", "conditions": [{"param": "Swim", "op": "trigger"}]},
    {"from": "Idle", "to": "Lane3", "conditions": [{"param": "Lane", "op": "equals", "value": 3}]},
    {"from": "Swim", "to": "Rest", "conditions": [{"param": "Tired", "op": "true"}], "exitTime": 0.5},
    {"from": "Swim", "to": "Deep", "conditions": [{"param": "Depth", "op": "greater", "value": 2}]},
    {"from": "Rest", "to": "Swim", "conditions": [{"param": "Tired", "op": "false"}]},
    {"from": "Dive", "to": "Swim", "exitTime": 1}
  ]
})";

using Act = std::function<void(Animator&)>;
// These helpers build the actions for the transition table. They capture the name as a pointer,
// which is fine for the string literals passed here.
Act Trigger(const char* name) {
    return [=](Animator& a) { a.SetTrigger(name); };
}
Act Bool(const char* name, bool v) {
    return [=](Animator& a) { a.SetBool(name, v); };
}
Act Play(const char* state) {
    return [=](Animator& a) { a.Play(state); };
}
// Runs the two in order, before the same advance, so both are in place when transitions are next
// checked.
Act Both(Act first, Act second) {
    return [=](Animator& a) { first(a), second(a); };
}

// Each case is a series of steps: act, advance, then compare the state's name. Several cases prove
// a trigger's fate indirectly, by playing Idle afterwards and seeing whether it moves on to Swim.
TEST_F(AnimatorTest, TransitionTable) {
    struct Step {
        Act act;  // before the advance
        float seconds;
        const char* state;  // after it
    };
    // Exit times count in passes. For the looping case, Tired is set at 0.6, after the 0.5 mark
    // has gone by; 0.9 and 1.45 still stay in Swim, and only 1.55 crosses the mark of the second
    // pass. Dive lasts 0.5 s, so 0.45 s is 0.9 of it and 0.55 s is past its end. "greater" is
    // strict: a depth of exactly 2 doesn't move. In the any-state case only Dive's trigger is used
    // up, so Swim's still works later.
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"trigger moves and is consumed",
         {{Trigger("Swim"), 0.1f, "Swim"}, {Play("Idle"), 0.1f, "Idle"}}},
        {"a trigger no transition uses stays set",
         {{Both(Play("Swim"), Trigger("Swim")), 0.1f, "Swim"}, {Play("Idle"), 0.1f, "Swim"}}},
        {"bool with exit time waits for the mark",
         {{Both(Play("Swim"), Bool("Tired", true)), 0.4f, "Swim"},
          {nullptr, 0.15f, "Rest"},
          {Bool("Tired", false), 0.1f, "Swim"}}},
        {"looping exit time waits for the next pass",
         {{Play("Swim"), 0.6f, "Swim"},
          {Bool("Tired", true), 0.3f, "Swim"},
          {nullptr, 0.55f, "Swim"},
          {nullptr, 0.1f, "Rest"}}},
        {"any-state goes first",
         {{Both(Trigger("Swim"), Trigger("Dive")), 0.1f, "Dive"}, {Play("Idle"), 0.1f, "Swim"}}},
        {"exit time alone", {{Play("Dive"), 0.45f, "Dive"}, {nullptr, 0.1f, "Swim"}}},
        {"float greater",
         {{Both(Play("Swim"), [](Animator& a) { a.SetFloat("Depth", 2.0f); }), 0.1f, "Swim"},
          {[](Animator& a) { a.SetFloat("Depth", 2.5f); }, 0.1f, "Deep"}}},
        {"int equals",
         {{[](Animator& a) { a.SetInteger("Lane", 2); }, 0.1f, "Idle"},
          {[](Animator& a) { a.SetInteger("Lane", 3); }, 0.1f, "Lane3"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes through no controller first so a case starts fresh. Swapping one controller
        // straight for another keeps parameter values of the same name and type, which would leak
        // from case to case.
        animator->SetController(nullptr);
        animator->SetController(Controller(STATE_MACHINE));
        int index = 0;
        for (const Step& step : c.steps) {
            // A null action means the step only lets time pass; calling an empty std::function
            // would throw.
            if (step.act) step.act(*animator);
            Advance(step.seconds);
            EXPECT_EQ(animator->CurrentStateName(), step.state) << "after step " << index++;
        }
    }
}

// The "any" transition includes Dive itself as a source, so without an exception the trigger would
// start Dive again.
TEST_F(AnimatorTest, AnyStateDoesNotRestartItsOwnDestination) {
    animator->SetController(Controller(STATE_MACHINE));
    animator->Play("Dive");
    Advance(0.1f);
    animator->SetTrigger("Dive");
    Advance(0.1f);
    EXPECT_TRUE(animator->IsInState("Dive"));
    // Two steps of 0.1 s in a state of 0.5 s make 0.4. A restart would have lost the first step.
    EXPECT_NEAR(animator->NormalizedTime(), 0.4f, 1e-5f);
}

TEST_F(AnimatorTest, PlayJumpsAtOnce) {
    animator->SetController(Controller(STATE_MACHINE));
    // Moves Idle off its start, so the zero time checked below must come from Play.
    Advance(0.3f);
    animator->Play("Rest");
    // Checked with no advance in between: Play takes effect during the call and doesn't wait for
    // the next step.
    EXPECT_TRUE(animator->IsInState("Rest"));
    EXPECT_EQ(animator->NormalizedTime(), 0.0f);
    EXPECT_FALSE(animator->IsInTransition());
    animator->Play("Nowhere");  // unknown: stays, warns
    EXPECT_TRUE(animator->IsInState("Rest"));
}

// ---- events --------------------------------------------------------------------------------

const char* const EVENTS = R"({
  "kind": "controller",
  "parameters": [{"name": "Go", "type": "trigger"}],
  "states": [
    {"name": "Wait", "length": 1, "loop": true},
    {"name": "Swim", "length": 1, "loop": true, "events": [
      {"time": 0.75, "method": "Breath"}, {"time": 0, "method": "Kick"},
      {"time": 0.25, "method": "SwimmingSplash"}]},
    {"name": "Glide", "length": 2, "events": [
      {"time": 0, "method": "Kick"}, {"time": 0.5, "method": "Breath"},
      {"time": 1, "method": "SwimmingSplash"}]},
    {"name": "Stop", "length": 1, "loop": true, "events": [
      {"time": 0.2, "method": "Kick"}, {"time": 0.4, "method": "StopAnimator"},
      {"time": 0.6, "method": "Breath"}]},
    {"name": "Hide", "length": 1, "events": [
      {"time": 0.2, "method": "Kick"}, {"time": 0.4, "method": "HideObject"},
      {"time": 0.6, "method": "Breath"}]},
    {"name": "Jump", "length": 1, "events": [
      {"time": 0.4, "method": "Replay"}, {"time": 0.6, "method": "Breath"}]},
    {"name": "Drop", "length": 1, "events": [
      {"time": 0.4, "method": "DropController"}, {"time": 0.6, "method": "Breath"}]}
  ],
  "defaultState": "Wait",
  "transitions": [{"from": "Wait", "to": "Swim", "conditions": [{"param": "Go", "op": "trigger"}]}]
})";

class AnimatorEventTest : public AnimatorTest {
protected:
    // The base set-up comes first, so the journal is in place before anything can fire. The
    // controller starts in Wait, which has no events, so the journal stays empty until a test
    // changes state.
    void SetUp() override {
        AnimatorTest::SetUp();
        object->AddComponent<Swimmer>();
        animator->SetController(Controller(EVENTS));
    }
};

// An event fires when a step reaches or passes its mark, and the next step starts just after that
// point. The file lists Swim's events out of order; they still fire by time.
TEST_F(AnimatorEventTest, LoopingStateFiresEachPassInOrder) {
    animator->Play("Swim");
    Advance(0.25f);  // lands exactly on a mark: fires now, not again next step
    EXPECT_EQ(Take(), (Lines{"Kick", "SwimmingSplash"}));
    Advance(0.05f);
    EXPECT_EQ(Take(), Lines{});
    Advance(0.6f);  // 0.9
    EXPECT_EQ(Take(), Lines{"Breath"});
    Advance(0.4f);  // 1.3: across the loop boundary
    EXPECT_EQ(Take(), (Lines{"Kick", "SwimmingSplash"}));
    // From 1.3 to 3.3 the marks passed are 1.75, 2, 2.25, 2.75, 3 and 3.25, so a long step skips
    // no event and keeps their order.
    Advance(2.0f);  // 3.3: two whole passes in one step
    EXPECT_EQ(Take(),
              (Lines{"Breath", "Kick", "SwimmingSplash", "Breath", "Kick", "SwimmingSplash"}));
}

// Glide lasts 2 s, so its event times are fractions of that: 1.2 s is 0.6, past the marks at 0 and
// 0.5.
TEST_F(AnimatorEventTest, OneShotStateFiresOncePerEntry) {
    animator->Play("Glide");
    Advance(1.2f);  // 0.6
    EXPECT_EQ(Take(), (Lines{"Kick", "Breath"}));
    Advance(1.0f);  // 1.1: the event at the very end
    EXPECT_EQ(Take(), Lines{"SwimmingSplash"});
    // A one-shot doesn't wrap, so its events stay quiet however long it runs on. Only playing it
    // again arms them.
    Advance(2.0f);
    EXPECT_EQ(Take(), Lines{});
    animator->Play("Glide");
    Advance(0.1f);
    EXPECT_EQ(Take(), Lines{"Kick"});
}

TEST_F(AnimatorEventTest, TimeZeroEventFiresOnEnteringByTransition) {
    Advance(0.1f);
    EXPECT_EQ(Take(), Lines{});
    animator->SetTrigger("Go");
    // This step makes the transition, and Swim's event at time 0 fires within it.
    Advance(0.1f);
    EXPECT_TRUE(animator->IsInState("Swim"));
    EXPECT_EQ(Take(), Lines{"Kick"});
    // Swim is now at 0.2, because the step that entered it doesn't count towards its time. If it
    // did, Swim would be at 0.3 and the event at 0.25 would have fired here.
    Advance(0.2f);
    EXPECT_EQ(Take(), Lines{});
    Advance(0.1f);
    EXPECT_EQ(Take(), Lines{"SwimmingSplash"});
}

TEST_F(AnimatorEventTest, RunsThroughTheFrameLoop) {
    animator->Play("Swim");
    // Just enough frames to pass the mark at 0.25, since 8/30 is about 0.267.
    world.Steps(8);  // 8/30 s
    EXPECT_EQ(Take(), (Lines{"Kick", "SwimmingSplash"}));
}

TEST_F(AnimatorEventTest, SpeedZeroFreezesTimeEventsAndTransitions) {
    animator->speed = 0.0f;
    // The trigger is ready to be used, but with speed 0 transitions aren't taken either, so Wait
    // must remain.
    animator->SetTrigger("Go");
    Advance(0.5f);
    EXPECT_TRUE(animator->IsInState("Wait"));
    // Play still changes the state at speed 0, yet even the event at time 0 is held back until
    // time moves.
    animator->Play("Swim");
    Advance(0.5f);
    world.Steps(10);
    EXPECT_EQ(animator->NormalizedTime(), 0.0f);
    EXPECT_EQ(Take(), Lines{});

    animator->speed = 1.0f;
    // Uses the frame loop and not Advance, because the pause belongs to the world's clock.
    world.time.timeScale = 0.0f;  // paused game: the same
    world.Steps(10);
    EXPECT_EQ(Take(), Lines{});

    world.time.timeScale = 1.0f;
    animator->speed = 2.0f;
    // At double speed 0.15 s reaches 0.3. The Kick held back since Play fires now, ahead of the
    // splash.
    Advance(0.15f);  // 0.3
    EXPECT_EQ(Take(), (Lines{"Kick", "SwimmingSplash"}));
}

// Handlers run in the middle of the animator's own pass over its events. After each one the pass
// has to notice that the animator was stopped, moved or emptied, and drop the remaining events.
TEST_F(AnimatorEventTest, HandlerThatStopsTheAnimatorEndsItsPass) {
    // advancesAfter says whether more events come in the following step, and registered whether
    // the animation system still holds the animator. Disabling the animator or hiding its object
    // takes it out. Losing the controller doesn't: it stays registered with nothing to play.
    const struct {
        const char* state;
        Lines fired;
        bool advancesAfter;
        bool registered;
    } cases[] = {
        {"Stop", {"Kick", "StopAnimator"}, false, false},
        {"Hide", {"Kick", "HideObject"}, false, false},
        // Replaying another state drops the rest of the old pass; the new state goes on.
        {"Jump", {"Replay"}, true, true},
        {"Drop", {"DropController"}, false, true},  // last: the controller is gone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Undoes what the previous case left behind: Stop disables the animator, and Hide
        // deactivates the object.
        object->SetActive(true);
        animator->SetEnabled(true);
        animator->Play(c.state);
        // Long enough to pass the interfering event at 0.4 and also Breath at 0.6. A missing
        // Breath therefore means the pass was cut short, not that time ran out.
        Advance(0.7f);
        EXPECT_EQ(Take(), c.fired);
        Advance(0.3f);
        // For Jump, the events seen here are those of Swim, which Replay started. They weren't
        // part of the first step, which held only Replay.
        EXPECT_EQ(!Take().empty(), c.advancesAfter);
        // The world has a single animator, so the count is either 1 or 0.
        EXPECT_EQ(world.animation.Count(), c.registered ? 1u : 0u);
    }
}

TEST_F(AnimatorEventTest, DestroyedAnimatorLeavesTheSystem) {
    animator->Play("Swim");
    // Runs one frame with the animator playing, so it is destroyed while in use.
    world.Step();
    world.scene.Destroy(object);
    world.Steps(2);
    EXPECT_EQ(world.animation.Count(), 0u);
}

// ---- parameters across controllers -------------------------------------------------------

TEST_F(AnimatorTest, ReplacingTheControllerKeepsMatchingParameters) {
    // The first controller has a bool, a float and a trigger. The second keeps Tired, changes
    // Depth to an int, adds Fresh and drops Swim, so one swap covers the four situations.
    animator->SetController(Controller(R"({"kind": "controller",
      "parameters": [{"name": "Tired", "type": "bool"}, {"name": "Depth", "type": "float"},
                     {"name": "Swim", "type": "trigger"}],
      "states": [{"name": "A", "length": 1}]})"));
    animator->SetBool("Tired", true);
    animator->SetFloat("Depth", 3.5f);
    animator->SetTrigger("Swim");
    animator->SetController(Controller(R"({"kind": "controller",
      "parameters": [{"name": "Depth", "type": "int", "default": 7},
                     {"name": "Fresh", "type": "bool", "default": true},
                     {"name": "Tired", "type": "bool"}],
      "states": [{"name": "B0", "length": 1}, {"name": "B1", "length": 1}],
      "defaultState": "B1"})"));
    // The current state isn't carried over; the new controller begins in its own default state.
    EXPECT_TRUE(animator->IsInState("B1"));
    EXPECT_TRUE(animator->GetBool("Tired"));
    EXPECT_EQ(animator->GetInteger("Depth"), 7);  // same name, other type: the new default
    EXPECT_TRUE(animator->GetBool("Fresh"));

    // Captures from here on, so only the calls below are counted.
    engine::log::Capture capture;
    // A missing parameter reads as false. This call and the SetTrigger after it both use the
    // unknown name, yet one warning is expected: warnings come once per name, not once per call.
    EXPECT_FALSE(animator->GetBool("Swim"));
    animator->SetTrigger("Swim");
    animator->SetBool("Depth", true);  // wrong type counts like a missing name
    animator->SetBool("Depth", true);
    EXPECT_EQ(capture.Count("\"Swim\""), 1);
    EXPECT_EQ(capture.Count("\"Depth\""), 1);
}

// With no controller there is nothing to check names against, so the values are held until one
// arrives.
TEST_F(AnimatorTest, ValuesSetBeforeTheControllerAreKept) {
    animator->SetBool("Tired", true);
    animator->SetTrigger("Swim");
    animator->SetController(Controller(STATE_MACHINE));
    EXPECT_TRUE(animator->GetBool("Tired"));
    // The trigger set earlier takes Idle to Swim in the first step. Tired doesn't lead on to Rest
    // yet, as that needs Swim to reach 0.5.
    Advance(0.1f);
    EXPECT_TRUE(animator->IsInState("Swim"));
}

// ---- pose ----------------------------------------------------------------------------------

class AnimatorPoseTest : public AnimatorTest {
protected:
    // The curve paths start below the animator's object, so these two are "Body" and "Body/ArmL".
    engine::GameObject* body = world.scene.CreateObject("Body", &object->transform);
    engine::GameObject* arm = world.scene.CreateObject("ArmL", &body->transform);
};

float AngleBetween(const engine::Quat& a, const engine::Quat& b) {
    // Takes q and -q as equal, and keeps rounding from pushing acos out of its range.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.0f * std::acos(d) * engine::RAD_TO_DEG;
}

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(AnimatorPoseTest, WritesSampledPoseToNamedDescendants) {
    // There is no object for "Body/Tail", so that curve can't be bound. The other three must work
    // regardless.
    animator->SetController(Controller(R"({"kind": "controller",
      "clips": {"turn": {"length": 2, "curves": [
        {"path": "Body", "property": "position", "keys": [[0, [0,0,0]], [1, [2,4,-2]], [2, [0,0,0]]]},
        {"path": "Body/ArmL", "property": "rotation", "keys": [[0, [0,350,0]], [2, [0,10,0]]]},
        {"path": "Body/ArmL", "property": "scale", "keys": [[0, [1,1,1]], [2, [3,1,1]]]},
        {"path": "Body/Tail", "property": "position", "keys": [[0, [0,0,0]], [2, [1,1,1]]]}]}},
      "states": [{"name": "Turn", "clip": "turn"}]})"));
    // Starts after SetController, so the warning about the missing path has to come while playing.
    engine::log::Capture capture;
    // The arm turns 20° over 2 s, from 350 through 0 to 10, so 0.5 s gives 355. Its x scale grows
    // by 1 each second, giving 1.5 at the same moment. The body goes out and back, so 0.5 s and
    // 1.5 s share a position.
    const struct {
        float seconds;  // into the clip
        Vec3 bodyPosition;
        float armYaw;
        float armScaleX;
    } cases[] = {
        {0.0f, {0, 0, 0}, 350, 1},   {0.5f, {1, 2, -1}, 355, 1.5f}, {1.0f, {2, 4, -2}, 0, 2},
        {1.5f, {1, 2, -1}, 5, 2.5f}, {3.0f, {0, 0, 0}, 10, 3},  // past the end of a one-shot: the
                                                                // last pose holds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Starts the clip over, so each row's seconds count from its beginning.
        animator->Play("Turn");
        // An advance of 0 still writes the pose: the first row expects the arm at 350, which it
        // doesn't have by itself.
        Advance(c.seconds);
        ExpectNear(body->transform.LocalPosition(), c.bodyPosition);
        EXPECT_LT(
            AngleBetween(arm->transform.LocalRotation(), engine::EulerToQuat({0, c.armYaw, 0})),
            0.01f);
        EXPECT_NEAR(arm->transform.LocalScale().x, c.armScaleX, 1e-4f);
    }
    EXPECT_EQ(capture.Count("Body/Tail"), 1);  // the missing path: one warning, then skipped
}

TEST_F(AnimatorPoseTest, CrossFadeBlendsPreviousAndCurrentPose) {
    // The clips overlap in position only. "a" alone sets scale and "b" alone sets rotation, so
    // each fade has to fill in a value one side lacks. Each track holds a single key, which leaves
    // the fade as the only thing that moves.
    animator->SetController(Controller(R"({"kind": "controller",
      "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Back", "type": "trigger"}],
      "clips": {
        "a": {"length": 1, "loop": true, "curves": [
          {"path": "Body", "property": "position", "keys": [[0, [0,0,0]]]},
          {"path": "Body", "property": "scale", "keys": [[0, [2,2,2]]]}]},
        "b": {"length": 1, "loop": true, "curves": [
          {"path": "Body", "property": "position", "keys": [[0, [2,0,0]]]},
          {"path": "Body", "property": "rotation", "keys": [[0, [0,90,0]]]}]}},
      "states": [{"name": "A", "clip": "a"}, {"name": "B", "clip": "b"}],
      "transitions": [
        {"from": "A", "to": "B", "conditions": [{"param": "Go", "op": "trigger"}], "duration": 0.2},
        {"from": "B", "to": "A", "conditions": [{"param": "Back", "op": "trigger"}], "duration": 0.2}
      ]})"));
    Advance(0.1f);
    // Re-enabling binds again; the rest pose must stay what was there before any clip ran.
    animator->SetEnabled(false);
    animator->SetEnabled(true);
    animator->SetTrigger("Go");
    Advance(0.1f);  // the fade starts with the old pose
    // The new state is current as soon as the fade begins; IsInTransition tells that the old pose
    // is still mixed in.
    EXPECT_TRUE(animator->IsInState("B"));
    EXPECT_TRUE(animator->IsInTransition());
    ExpectNear(body->transform.LocalPosition(), {0, 0, 0});

    Advance(0.1f);  // halfway; what only one clip animates blends with the rest pose
    ExpectNear(body->transform.LocalPosition(), {1, 0, 0});
    // Halfway between the 2 of "a" and the rest scale of 1. Had enabling the animator again taken
    // the current pose as the rest pose, that would be 2 and the blend would stay at 2.
    ExpectNear(body->transform.LocalScale(), {1.5f, 1.5f, 1.5f});
    EXPECT_LT(AngleBetween(body->transform.LocalRotation(), engine::EulerToQuat({0, 45, 0})),
              0.01f);

    // Interrupted mid-fade: the new fade starts from what is on screen, without a jump.
    animator->SetTrigger("Back");
    // The step that starts a fade adds no time to it, so the 0.05 s leaves the pose where the
    // interruption found it.
    Advance(0.05f);
    EXPECT_TRUE(animator->IsInState("A"));
    ExpectNear(body->transform.LocalPosition(), {1, 0, 0});
    Advance(0.1f);
    // Halfway from the interrupted pose to "a": x goes from 1 to 0, and scale from 1.5 to 2,
    // giving 1.75. Starting from the full pose of "b" would give x = 1 instead.
    ExpectNear(body->transform.LocalPosition(), {0.5f, 0, 0});
    ExpectNear(body->transform.LocalScale(), {1.75f, 1.75f, 1.75f});
    Advance(0.1f);
    EXPECT_FALSE(animator->IsInTransition());
    ExpectNear(body->transform.LocalScale(), {2, 2, 2});

    animator->SetTrigger("Go");
    // Two advances are needed: the first takes the transition and the second runs its full 0.2 s.
    Advance(0.1f);
    Advance(0.2f);
    EXPECT_FALSE(animator->IsInTransition());
    ExpectNear(body->transform.LocalPosition(), {2, 0, 0});
    // "b" has no scale curve, so the scale returns to the rest pose instead of keeping what "a"
    // left.
    ExpectNear(body->transform.LocalScale(), {1, 1, 1});

    animator->Play("A");  // a cut, no fade
    // Writes the pose without moving time. A fade beginning here would still show the scale of 1;
    // the full 2 proves the cut.
    Advance(0.0f);
    ExpectNear(body->transform.LocalScale(), {2, 2, 2});
}

}  // namespace
