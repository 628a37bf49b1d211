// Reading controller assets: what a valid file turns into, and faults named by JSON path.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animator_controller.h"

namespace {

using engine::Json;

// A valid asset that both tests start from. The fault table addresses it by index (state 0 is
// Idle, 1 Swim, 2 Rest), so reordering or inserting entries breaks those paths. "Swim" names both
// a parameter and a state, which is allowed: each kind has its own names. The Swim state's events
// are listed out of time order on purpose, and the default state is not the first one.
const char* const SWIMMER = R"({
  "kind": "controller",
  "parameters": [
    {"name": "Swim", "type": "trigger"},
    {"name": "Tired", "type": "bool", "default": true},
    {"name": "Depth", "type": "float", "default": 0.5},
    {"name": "Lane", "type": "int", "default": 4}
  ],
  "clips": {
    "stroke": {"length": 1.2, "loop": true, "curves": [
      {"path": "Body/ArmL", "property": "rotation", "keys": [[0, [0,0,0]], [0.6, [90,0,0]], [1.2, [0,0,0]]]},
      {"path": "Body", "property": "position", "interpolation": "smooth", "keys": [[0, [0,0,0]], [1.2, [0,1,0]]]}
    ]},
    "still": {"length": 0.5, "curves": [
      {"path": "Body/ArmL", "property": "rotation", "keys": [[0, [10,0,0]]]}
    ]}
  },
  "states": [
    {"name": "Idle", "clip": "still"},
    {"name": "Swim", "clip": "stroke", "speed": 1.5, "events": [
      {"time": 0.75, "method": "Breath"}, {"time": 0.25, "method": "SwimmingSplash"}]},
    {"name": "Rest", "length": 2}
  ],
  "defaultState": "Rest",
  "transitions": [
    {"from": "any", "to": "Swim", "conditions": [{"param": "Swim", "op": "trigger"}], "duration": 0.1},
    {"from": "Swim", "to": "Rest", "conditions": [{"param": "Tired", "op": "true"}], "exitTime": 0.5},
    {"from": "Rest", "to": "Idle", "conditions": [{"param": "Lane", "op": "equals", "value": 3}]}
  ]
})";

TEST(AnimatorControllerParse, ReadsStatesClipsAndTransitions) {
    // Starts with old text to show that a successful parse clears the error.
    std::string error = "stale";
    auto c = engine::ParseAnimatorController(Json::parse(SWIMMER), error);
    // Stops here on failure, because everything below reads through the pointer.
    ASSERT_TRUE(c) << error;
    EXPECT_EQ(error, "");

    ASSERT_EQ(c->parameters.size(), 4u);
    // Parameters keep the order of the file, and each default lands in the member that matches its
    // type: flag, number or integer.
    EXPECT_TRUE(c->parameters[1].defaultValue.flag);
    EXPECT_FLOAT_EQ(c->parameters[2].defaultValue.number, 0.5f);
    EXPECT_EQ(c->parameters[3].defaultValue.integer, 4);

    // A state takes length and looping from its clip; a clip-less one has its own length.
    const auto& swim = c->states[c->FindState("Swim")];
    EXPECT_FLOAT_EQ(swim.length, 1.2f);
    EXPECT_TRUE(swim.loop);
    EXPECT_FLOAT_EQ(swim.speed, 1.5f);
    // Asserts the count before indexing. The file lists 0.75 before 0.25, so the first entry shows
    // whether the parser sorted them.
    ASSERT_EQ(swim.events.size(), 2u);
    EXPECT_EQ(swim.events[0].method, "SwimmingSplash");  // sorted by time
    const auto& rest = c->states[c->FindState("Rest")];
    // -1 marks a state without a clip.
    EXPECT_EQ(rest.clip, -1);
    EXPECT_FLOAT_EQ(rest.length, 2.0f);
    EXPECT_FALSE(rest.loop);
    // States are referred to by index after parsing; the names in the file are resolved once.
    EXPECT_EQ(c->defaultState, c->FindState("Rest"));

    // These lists hold indices into the controller's transitions. One written with "any" goes into
    // the shared list and not into the lists of single states, so Swim owns only transition 1.
    EXPECT_EQ(c->anyStateTransitions, std::vector<int>{0});
    EXPECT_EQ(swim.transitions, std::vector<int>{1});
    EXPECT_TRUE(c->transitions[1].hasExitTime);
    EXPECT_FLOAT_EQ(c->transitions[1].exitTime, 0.5f);
    // Leaving out exitTime is recorded as a flag of its own, so it can't be confused with an exit
    // time of 0.
    EXPECT_FALSE(c->transitions[0].hasExitTime);
    EXPECT_FLOAT_EQ(c->transitions[0].duration, 0.1f);

    // The two clips share the ArmL rotation slot, so a cross-fade blends one value.
    ASSERT_EQ(c->bindings.size(), 2u);
    const auto& still = c->clips[c->FindClip("still")];
    const auto& stroke = c->clips[c->FindClip("stroke")];
    // The three curves need only two slots: rotation of Body/ArmL, used by both clips, and
    // position of Body. If each clip had its own slot for the arm, a fade between them would have
    // no common value to blend.
    EXPECT_EQ(still.curves[0].binding, stroke.curves[0].binding);
    EXPECT_NE(stroke.curves[0].binding, stroke.curves[1].binding);
}

// Each case makes one edit to the valid asset and expects a null result with exactly one message.
// The path in it must lead to the member at fault.
TEST(AnimatorControllerParse, FaultsNameTheirJsonPath) {
    using Edit = std::function<void(Json&)>;
    // Indexing by JSON pointer creates an object member that isn't there yet. That is how the
    // table adds "spede", or a length to a state that has a clip. The lambda copies the value, so
    // it stays valid after set returns.
    const auto set = [](const char* pointer, Json value) -> Edit {
        return [=](Json& doc) { doc[Json::json_pointer(pointer)] = value; };
    };
    // Removes top-level members only; the argument is a plain name, not a pointer.
    const auto erase = [](const char* member) -> Edit {
        return [=](Json& doc) { doc.erase(member); };
    };
    // Some rows test a boundary or an order of checks. A key time of 0.6 after another 0.6 is
    // refused, so times must strictly increase. Rest has a length of its own, yet giving it an
    // unknown clip reports the clip and not the length. Emptying the conditions of transition 0
    // fails because it has no exit time to fall back on. A key at 0.7 is outside "still", which
    // lasts 0.5.
    const struct {
        Edit edit;
        std::string error;
    } cases[] = {
        {set("/kind", "template"), R"(/kind: expected "controller")"},
        {erase("states"), R"(/: missing "states")"},
        {set("/states", Json::array()), "/states: expected a list of states"},
        {set("/states/2/clip", "swim"), R"(/states/2/clip: no clip named "swim")"},
        {set("/states/1/name", "Idle"), R"(/states/1/name: a second state named "Idle")"},
        {set("/states/0/spede", 2), "/states/0/spede: unknown member"},
        {set("/states/1/events/0/time", 1.5),
         "/states/1/events/0/time: expected a normalised time from 0 to 1"},
        {set("/states/0/length", 1),
         "/states/0/length: a state with a clip takes the clip's length"},
        {set("/defaultState", "Sleep"), R"(/defaultState: no state named "Sleep")"},
        {set("/parameters/3/type", "number"),
         "/parameters/3/type: expected bool, trigger, float or int"},
        {set("/parameters/1/name", "Swim"),
         R"(/parameters/1/name: a second parameter named "Swim")"},
        {set("/parameters/2/default", true), "/parameters/2/default: expected a number"},
        {set("/clips/stroke/length", 0), "/clips/stroke/length: expected a number above 0"},
        {set("/clips/stroke/curves/0/keys/2/0", 0.6),
         "/clips/stroke/curves/0/keys/2/0: key times must increase"},
        {set("/clips/stroke/curves/0/keys/1/1", Json::array({90, 0})),
         "/clips/stroke/curves/0/keys/1/1: expected [x, y, z]"},
        {set("/clips/stroke/curves/0/property", "colour"),
         "/clips/stroke/curves/0/property: expected position, rotation, scale, "
         "anchoredPosition, sizeDelta, alpha or color"},
        // Each property takes values of its own width.
        {set("/clips/stroke/curves/1/property", "alpha"),
         "/clips/stroke/curves/1/keys/0/1: expected a number"},
        {set("/clips/stroke/curves/1/property", "anchoredPosition"),
         "/clips/stroke/curves/1/keys/0/1: expected [x, y]"},
        {[](Json& doc) {
             // The first key's three numbers are already a valid colour, so the second key gets
             // two numbers to be the one that fails.
             auto& curve = doc["clips"]["stroke"]["curves"][1];
             curve["property"] = "color";
             curve["keys"][1][1] = Json::array({1, 1});
         },
         "/clips/stroke/curves/1/keys/1/1: expected [r, g, b] or [r, g, b, a]"},
        {[](Json& doc) {
             // The copy is appended at index 2, and the error names that second curve, not the
             // first one it clashes with.
             auto& curves = doc["clips"]["stroke"]["curves"];
             curves.push_back(curves[0]);
         },
         R"(/clips/stroke/curves/2: a second rotation curve for "Body/ArmL")"},
        {set("/clips/still/curves/0/keys/0/0", 0.7),
         "/clips/still/curves/0/keys/0/0: key time outside the clip (0 to its length)"},
        {set("/transitions/0/to", "Fly"), R"(/transitions/0/to: no state named "Fly")"},
        {set("/transitions/1/from", "Dive"), R"(/transitions/1/from: no state named "Dive")"},
        {set("/transitions/0/conditions/0/param", "Swimm"),
         R"(/transitions/0/conditions/0/param: no parameter named "Swimm")"},
        {set("/transitions/1/conditions/0/op", "trigger"),
         R"(/transitions/1/conditions/0/op: "trigger" does not apply to bool parameter "Tired")"},
        {set("/transitions/2/conditions/0/value", 2.5),
         "/transitions/2/conditions/0/value: expected a whole number"},
        {set("/transitions/0/conditions", Json::array()),
         "/transitions/0: a transition needs conditions or an exit time"},
        {set("/transitions/0/duration", "fast"), "/transitions/0/duration: expected a number"},
    };
    for (const auto& c : cases) {
        // Parses afresh for each case, so edits don't add up from row to row.
        Json doc = Json::parse(SWIMMER);
        c.edit(doc);
        std::string error;
        EXPECT_EQ(engine::ParseAnimatorController(doc, error), nullptr) << c.error;
        // Compares the whole text, so a second fault reported along with the first would fail too.
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
