// Plays an AnimatorController on a scene object: holds the parameter values and the current
// state, takes transitions, fires state events as messages to the object's components, and
// poses the descendants the clips name (their transforms, and the UI components a clip animates).
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/scratch_list.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class AnimationSystem;

// Which clock moves an animator. Template values are the numbers: NORMAL 0, UNSCALED_TIME 1.
enum class AnimatorUpdateMode {
    NORMAL,         // game time: stops while the time scale is 0
    UNSCALED_TIME,  // real time: a pause screen still animates
};

class Animator : public Component {
    TL_COMPONENT(Animator)
public:
    // Asset path of the controller; whoever loads assets resolves it and calls SetController.
    std::string controllerPath;
    // Playback speed; 0 (or less) freezes time, events and transitions, the pose stays.
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::NORMAL;

    static void Reflect(TypeBuilder<Animator>& t) {
        t.Field("controllerPath", &Animator::controllerPath)
            .Field("speed", &Animator::speed)
            .Field("updateMode", &Animator::updateMode);
    }

    // Replaces the controller and enters its default state. Parameter values whose name and
    // type exist in the new controller are kept, the rest start at their defaults. Setting
    // the controller already in use changes nothing.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

    // Jumps to `state` at once: normalised time 0, no cross-fade. Replaying the current state
    // restarts it.
    void Play(std::string_view state);

    // Parameters. An unknown name (or one of another type) logs one warning per name and is
    // ignored; getters then answer false / 0. Values set before any controller is given are
    // kept for it.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // also reads whether a trigger is set
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // "" without a controller.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view state) const;
    // Of the current state, not wrapped: 2.25 is a quarter into the third pass of a loop.
    float NormalizedTime() const;
    bool IsInTransition() const { return fading_; }

    void OnEnable() override;
    void OnDisable() override;

    // One frame of `clockDelta` seconds of its own clock (AnimationSystem passes the game or
    // the real delta, as updateMode says).
    void Advance(float clockDelta);

private:
    struct PoseValue {
        Vec4 value{0.0f};  // every property but rotation, in its first CurvePropertyWidth numbers
        Quat rotation{1, 0, 0, 0};
    };
    using Pose = std::vector<PoseValue>;

    // What a binding writes to: the descendant's transform or one of its UI components.
    enum class Sink { TRANSFORM, RECT_LAYOUT, CANVAS_GROUP, IMAGE, TEXT };

    // A controller binding resolved to one of our descendants.
    struct BoundTarget {
        Ref<GameObject> target;    // empty when the path names nothing or lacks the component
        Ref<Component> component;  // the UI component of a UI property
        Sink sink = Sink::TRANSFORM;
        CurveProperty property = CurveProperty::POSITION;
        PoseValue rest;  // what the descendant had before any clip moved it
    };
    // Resolves the component a property writes to; false when the object has none.
    static bool Attach(GameObject& object, BoundTarget& bound);
    static PoseValue Read(const BoundTarget& bound);
    static void Write(const BoundTarget& bound, const PoseValue& value);

    // Time, transitions and events; false when an event handler stopped this animator.
    bool Step(float delta);
    int FindTransition(double from, double to, bool fromEntry, double& passEnd) const;
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void EnterState(int state, float fadeDuration);
    void CollectEvents(const AnimatorState& state, double from, double to, bool fromEntry,
                       ScratchList<const AnimationEvent*>& out) const;

    void Bind();
    void SampleState(int state, double time, Pose& out) const;
    void SamplePose();

    // Index of a parameter of one of the given types, or -1 after a warning (once per name).
    int Slot(std::string_view name, ParameterType type, ParameterType alsoType) const;
    ParameterValue* Pending(std::string_view name, ParameterType type);
    void WarnOnce(const std::string& key, const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParameterValue> values_;  // by controller parameter index
    struct PendingValue {
        ParameterType type;
        ParameterValue value;
    };
    std::map<std::string, PendingValue, std::less<>> pending_;  // set before a controller
    mutable std::set<std::string, std::less<>> warned_;

    int state_ = -1;
    double time_ = 0.0;          // normalised time of the current state
    bool entryPending_ = false;  // the state was entered and its time-0 events are still due
    unsigned stateSerial_ = 0;   // changes on every state entry

    bool fading_ = false;
    bool sourceFrozen_ = false;  // fading from a snapshot (a fade that was interrupted)
    int sourceState_ = -1;
    double sourceTime_ = 0.0;
    float fadeElapsed_ = 0.0f;
    float fadeDuration_ = 0.0f;

    std::vector<BoundTarget> targets_;          // by controller binding index
    std::vector<BoundTarget> previousTargets_;  // Bind's, kept for its storage
    bool bindingsDirty_ = true;
    Pose pose_;
    Pose sourcePose_;

    AnimationSystem* system_ = nullptr;
};

}  // namespace engine
