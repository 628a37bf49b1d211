// A character's motion as one asset: parameters, states that play clips (with events), the
// transitions between states, and the clips themselves. Shared, read-only, by every Animator
// that uses it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/animation_clip.h"

namespace engine {

using Json = nlohmann::json;

enum class ParameterType { BOOL, TRIGGER, FLOAT, INT };

const char* ParameterTypeName(ParameterType type);

// The value of one parameter; only the member of its type is meaningful.
struct ParameterValue {
    bool flag = false;  // bool and trigger
    int integer = 0;
    float number = 0.0f;
};

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::BOOL;
    ParameterValue defaultValue;
};

enum class ConditionOp {
    IS_TRUE,   // bool
    IS_FALSE,  // bool
    TRIGGER,   // trigger set
    GREATER,   // float or int
    LESS,      // float or int
    EQUALS,    // int
};

struct TransitionCondition {
    int parameter = 0;  // index into AnimatorController::parameters
    ConditionOp op = ConditionOp::IS_TRUE;
    float threshold = 0.0f;  // GREATER / LESS
    int integer = 0;         // EQUALS, and GREATER / LESS on ints
};

struct AnimatorTransition {
    static constexpr int ANY_STATE = -1;
    int from = ANY_STATE;  // state index, or ANY_STATE
    int to = 0;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the source state
    float duration = 0.0f;  // cross-fade in seconds
    // Any-state transitions skip a destination that is already playing unless this is set,
    // so a held bool does not restart the state every frame.
    bool toSelf = false;
};

struct AnimationEvent {
    float time = 0.0f;  // normalised, 0..1
    std::string method;
};

struct AnimatorState {
    std::string name;
    int clip = -1;        // index into AnimatorController::clips, or -1 for none
    float length = 1.0f;  // seconds of one pass (the clip's length when it has one)
    float speed = 1.0f;
    bool loop = false;
    std::vector<AnimationEvent> events;  // by time
    std::vector<int> transitions;        // from this state, in file order
};

// A (path, property) that some clip animates; Animators bind these to their descendants.
struct CurveBinding {
    std::string path;
    CurveProperty property = CurveProperty::POSITION;
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::vector<int> anyStateTransitions;  // in file order
    std::vector<CurveBinding> bindings;    // every curve of every clip points into this
    int defaultState = 0;

    int FindParameter(std::string_view name) const;  // -1 when absent
    int FindState(std::string_view name) const;
    int FindClip(std::string_view name) const;

private:
    friend std::shared_ptr<const AnimatorController> ParseAnimatorController(const Json&,
                                                                             std::string&);
    std::map<std::string, int, std::less<>> parameterIndex_;
    std::map<std::string, int, std::less<>> stateIndex_;
    std::map<std::string, int, std::less<>> clipIndex_;
};

// Reads a {"kind": "controller", ...} document. On failure returns null and `error` names the
// JSON path of the fault ("/states/2/clip: no clip named \"swim\"").
std::shared_ptr<const AnimatorController> ParseAnimatorController(const Json& doc,
                                                                  std::string& error);

}  // namespace engine
