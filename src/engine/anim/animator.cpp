// Parameters, state machine stepping, events and pose writing of one animated object.
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_system.h"
#include "engine/anim/controller_asset.h"
#include "engine/core/scratch_list.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/text.h"

TL_REGISTER_COMPONENT(engine::Animator)

namespace engine {

namespace {

// Normalised times are sums of frame steps; a mark reached within this counts as reached.
constexpr double EPS = Time::EPSILON;
// A very short looping state under a long frame would otherwise fire its events thousands of
// times in one step; only the latest passes count.
constexpr double MAX_LOOP_PASSES_PER_STEP = 16.0;

bool Within(double x, double from, double to, bool fromInclusive) {
    return (fromInclusive ? x >= from - EPS : x > from + EPS) && x <= to + EPS;
}

const std::string& EmptyText() {
    static const std::string empty;
    return empty;
}

// The events due in a step. A handler may step other animators, so steps share it through
// ScratchLists; it outlives any animator a handler destroys.
std::vector<const AnimationEvent*>& DueEvents() {
    thread_local std::vector<const AnimationEvent*> due;
    return due;
}

}  // namespace

// ---- controller and state ----------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller == controller_) return;
    std::vector<ParameterValue> values;
    if (controller) {
        values.reserve(controller->parameters.size());
        for (const AnimatorParameter& p : controller->parameters) {
            ParameterValue v = p.defaultValue;
            const int old = controller_ ? controller_->FindParameter(p.name) : -1;
            if (old >= 0 && controller_->parameters[old].type == p.type) {
                v = values_[old];
            } else if (auto it = pending_.find(p.name);
                       it != pending_.end() && it->second.type == p.type) {
                v = it->second.value;
            }
            values.push_back(v);
        }
        for (const auto& [name, value] : pending_)
            if (const int i = controller->FindParameter(name);
                i < 0 || controller->parameters[i].type != value.type)
                WarnOnce("param:" + name, "no " + std::string(ParameterTypeName(value.type)) +
                                              " parameter named \"" + name + "\"");
        pending_.clear();
    }
    controller_ = std::move(controller);
    values_ = std::move(values);
    fading_ = false;
    bindingsDirty_ = true;
    state_ = -1;
    if (controller_) EnterState(controller_->defaultState, 0.0f);
}

void Animator::Play(std::string_view state) {
    const int index = controller_ ? controller_->FindState(state) : -1;
    if (index < 0) {
        WarnOnce("state:" + std::string(state),
                 controller_ ? "no state named \"" + std::string(state) + "\""
                             : "no controller to play \"" + std::string(state) + "\"");
        return;
    }
    EnterState(index, 0.0f);
}

void Animator::EnterState(int state, float fadeDuration) {
    if (fadeDuration > 0.0f && state_ >= 0) {
        if (fading_ && pose_.size() == targets_.size()) {
            // Interrupted mid-fade: fade on from what was last shown.
            sourcePose_ = pose_;
            sourceFrozen_ = true;
        } else {
            sourceState_ = state_;
            sourceTime_ = time_;
            sourceFrozen_ = false;
        }
        fading_ = true;
        fadeElapsed_ = 0.0f;
        fadeDuration_ = fadeDuration;
    } else {
        fading_ = false;
    }
    state_ = state;
    time_ = 0.0;
    entryPending_ = true;
    ++stateSerial_;
}

const std::string& Animator::CurrentStateName() const {
    return controller_ && state_ >= 0 ? controller_->states[state_].name : EmptyText();
}

bool Animator::IsInState(std::string_view state) const {
    return controller_ && state_ >= 0 && controller_->states[state_].name == state;
}

float Animator::NormalizedTime() const { return static_cast<float>(time_); }

void Animator::OnEnable() {
    if (!Controller() && !controllerPath.empty()) {
        if (auto loaded = LoadControllerAsset(controllerPath))
            SetController(std::move(loaded));
        else
            log::Warning("Animator on \"" + gameObject->Name() + "\": no controller at " +
                         controllerPath);
    }
    // Descendants that were missing may exist now.
    bindingsDirty_ = true;
    system_ = gameObject->GetScene().Services().animation;
    if (system_) system_->Add(*this);
}

void Animator::OnDisable() {
    if (system_) system_->Remove(*this);
    system_ = nullptr;
}

// ---- parameters ----------------------------------------------------------------------------

void Animator::WarnOnce(const std::string& key, const std::string& message) const {
    if (!warned_.insert(key).second) return;
    log::Warning("Animator on \"" + gameObject->Name() + "\": " + message);
}

int Animator::Slot(std::string_view name, ParameterType type, ParameterType alsoType) const {
    const int i = controller_->FindParameter(name);
    if (i < 0) {
        WarnOnce("param:" + std::string(name), "no parameter named \"" + std::string(name) + "\"");
        return -1;
    }
    const ParameterType actual = controller_->parameters[i].type;
    if (actual != type && actual != alsoType) {
        WarnOnce("param:" + std::string(name), "parameter \"" + std::string(name) +
                                                   "\" is of type " + ParameterTypeName(actual) +
                                                   ", not " + ParameterTypeName(type));
        return -1;
    }
    return i;
}

ParameterValue* Animator::Pending(std::string_view name, ParameterType type) {
    PendingValue& p = pending_[std::string(name)];
    p.type = type;
    return &p.value;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (!controller_) {
        Pending(name, ParameterType::BOOL)->flag = value;
        return;
    }
    if (const int i = Slot(name, ParameterType::BOOL, ParameterType::BOOL); i >= 0)
        values_[i].flag = value;
}

bool Animator::GetBool(std::string_view name) const {
    if (!controller_) {
        auto it = pending_.find(name);
        return it != pending_.end() && it->second.value.flag;
    }
    const int i = Slot(name, ParameterType::BOOL, ParameterType::TRIGGER);
    return i >= 0 && values_[i].flag;
}

void Animator::SetTrigger(std::string_view name) {
    if (!controller_) {
        Pending(name, ParameterType::TRIGGER)->flag = true;
        return;
    }
    if (const int i = Slot(name, ParameterType::TRIGGER, ParameterType::TRIGGER); i >= 0)
        values_[i].flag = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (!controller_) {
        Pending(name, ParameterType::TRIGGER)->flag = false;
        return;
    }
    if (const int i = Slot(name, ParameterType::TRIGGER, ParameterType::TRIGGER); i >= 0)
        values_[i].flag = false;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (!controller_) {
        Pending(name, ParameterType::FLOAT)->number = value;
        return;
    }
    if (const int i = Slot(name, ParameterType::FLOAT, ParameterType::FLOAT); i >= 0)
        values_[i].number = value;
}

float Animator::GetFloat(std::string_view name) const {
    if (!controller_) {
        auto it = pending_.find(name);
        return it != pending_.end() ? it->second.value.number : 0.0f;
    }
    const int i = Slot(name, ParameterType::FLOAT, ParameterType::FLOAT);
    return i >= 0 ? values_[i].number : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (!controller_) {
        Pending(name, ParameterType::INT)->integer = value;
        return;
    }
    if (const int i = Slot(name, ParameterType::INT, ParameterType::INT); i >= 0)
        values_[i].integer = value;
}

int Animator::GetInteger(std::string_view name) const {
    if (!controller_) {
        auto it = pending_.find(name);
        return it != pending_.end() ? it->second.value.integer : 0;
    }
    const int i = Slot(name, ParameterType::INT, ParameterType::INT);
    return i >= 0 ? values_[i].integer : 0;
}

// ---- time, transitions, events -------------------------------------------------------------

void Animator::Advance(float clockDelta) {
    if (!controller_ || state_ < 0) return;
    const float delta = clockDelta * speed;
    if (delta > 0.0f && std::isfinite(delta) && !Step(delta)) return;
    if (!controller_ || state_ < 0) return;  // a handler may have taken the controller away
    SamplePose();
}

bool Animator::Step(float delta) {
    // Event handlers may disable or destroy us, replay a state or swap the controller; these
    // keep what the pass needs alive and tell whether it may go on.
    const Ref<Animator> self(this);
    const std::shared_ptr<const AnimatorController> controller = controller_;

    const AnimatorState& state = controller->states[state_];
    const double from = time_;
    const bool fromEntry = entryPending_;
    time_ += static_cast<double>(delta) * state.speed / state.length;
    if (fading_) {
        fadeElapsed_ += delta;
        if (!sourceFrozen_) {
            const AnimatorState& source = controller->states[sourceState_];
            sourceTime_ += static_cast<double>(delta) * source.speed / source.length;
        }
        if (fadeElapsed_ + EPS >= fadeDuration_) fading_ = false;
    }

    double passEnd = time_;
    const int fired = FindTransition(from, time_, fromEntry, passEnd);

    ScratchList<const AnimationEvent*> due(DueEvents());
    CollectEvents(state, from, passEnd, fromEntry, due);
    entryPending_ = false;
    if (fired >= 0) {
        const AnimatorTransition& t = controller->transitions[fired];
        for (const TransitionCondition& c : t.conditions)
            if (c.op == ConditionOp::TRIGGER) values_[c.parameter].flag = false;
        EnterState(t.to, t.duration);
        CollectEvents(controller->states[state_], 0.0, 0.0, true, due);
        entryPending_ = false;
    }

    const unsigned serial = stateSerial_;
    for (size_t i = 0; i < due.size(); ++i) {
        gameObject->SendMessage(due[i]->method);
        if (!self || !IsActiveAndEnabled()) return false;
        // A handler moved us to another state: the rest of this pass belongs to the old one.
        if (stateSerial_ != serial || controller_ != controller) break;
    }
    return true;
}

bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const TransitionCondition& c : transition.conditions) {
        const ParameterValue& v = values_[c.parameter];
        const bool isInt = controller_->parameters[c.parameter].type == ParameterType::INT;
        bool holds = false;
        switch (c.op) {
            case ConditionOp::IS_TRUE:
            case ConditionOp::TRIGGER:
                holds = v.flag;
                break;
            case ConditionOp::IS_FALSE:
                holds = !v.flag;
                break;
            case ConditionOp::GREATER:
                holds = isInt ? v.integer > c.integer : v.number > c.threshold;
                break;
            case ConditionOp::LESS:
                holds = isInt ? v.integer < c.integer : v.number < c.threshold;
                break;
            case ConditionOp::EQUALS:
                holds = v.integer == c.integer;
                break;
        }
        if (!holds) return false;
    }
    return true;
}

int Animator::FindTransition(double from, double to, bool fromEntry, double& passEnd) const {
    const AnimatorState& state = controller_->states[state_];
    // Where this step reaches the exit time, or -1; the state's own pass ends there.
    const auto exitCrossing = [&](const AnimatorTransition& t) -> double {
        if (state.loop && t.exitTime < 1.0f) {
            // Every pass of a loop has its exit mark.
            double x = std::floor(from) + t.exitTime;
            if (!Within(x, from, to, fromEntry)) x += 1.0;
            return Within(x, from, to, fromEntry) ? x : -1.0;
        }
        // Once past, the mark stays passed: conditions that come true later still fire.
        return to + EPS >= t.exitTime ? std::clamp<double>(t.exitTime, from, to) : -1.0;
    };
    const auto ready = [&](int index) {
        const AnimatorTransition& t = controller_->transitions[index];
        if (!ConditionsHold(t)) return false;
        if (!t.hasExitTime) {
            passEnd = to;
            return true;
        }
        const double x = exitCrossing(t);
        if (x < 0.0) return false;
        passEnd = x;
        return true;
    };
    for (int index : controller_->anyStateTransitions) {
        const AnimatorTransition& t = controller_->transitions[index];
        if (t.to == state_ && !t.toSelf) continue;
        if (ready(index)) return index;
    }
    for (int index : state.transitions)
        if (ready(index)) return index;
    return -1;
}

void Animator::CollectEvents(const AnimatorState& state, double from, double to, bool fromEntry,
                             ScratchList<const AnimationEvent*>& out) const {
    if (state.events.empty() || to + EPS < from) return;
    if (!state.loop) {
        for (const AnimationEvent& e : state.events)
            if (Within(e.time, from, to, fromEntry)) out.push_back(&e);
        return;
    }
    const double last = std::floor(to + EPS);
    const double first = std::max(std::floor(from - EPS), last - MAX_LOOP_PASSES_PER_STEP);
    for (double pass = first; pass <= last; pass += 1.0)
        for (const AnimationEvent& e : state.events)
            if (Within(pass + e.time, from, to, fromEntry)) out.push_back(&e);
}

// ---- pose ----------------------------------------------------------------------------------

bool Animator::Attach(GameObject& object, BoundTarget& bound) {
    Component* component = nullptr;
    switch (bound.property) {
        case CurveProperty::POSITION:
        case CurveProperty::ROTATION:
        case CurveProperty::SCALE:
            bound.sink = Sink::TRANSFORM;
            break;
        case CurveProperty::ANCHORED_POSITION:
        case CurveProperty::SIZE_DELTA:
            bound.sink = Sink::RECT_LAYOUT;
            component = object.GetComponent<RectLayout>();
            break;
        case CurveProperty::ALPHA:
            bound.sink = Sink::CANVAS_GROUP;
            component = object.GetComponent<CanvasGroup>();
            break;
        case CurveProperty::COLOR:
            // A label usually sits on a child of its image, so one object rarely has both.
            if (Image* image = object.GetComponent<Image>()) {
                bound.sink = Sink::IMAGE;
                component = image;
            } else {
                bound.sink = Sink::TEXT;
                component = object.GetComponent<Text>();
            }
            break;
    }
    if (bound.sink != Sink::TRANSFORM && !component) return false;
    bound.target = &object;
    bound.component = component;
    return true;
}

Animator::PoseValue Animator::Read(const BoundTarget& bound) {
    PoseValue v;
    const Transform& t = bound.target->transform;
    Component* c = bound.component.Get();
    switch (bound.property) {
        case CurveProperty::POSITION:
            v.value = Vec4(t.LocalPosition(), 0.0f);
            break;
        case CurveProperty::ROTATION:
            v.rotation = t.LocalRotation();
            break;
        case CurveProperty::SCALE:
            v.value = Vec4(t.LocalScale(), 0.0f);
            break;
        case CurveProperty::ANCHORED_POSITION:
            v.value = Vec4(static_cast<RectLayout*>(c)->anchoredPosition, 0.0f, 0.0f);
            break;
        case CurveProperty::SIZE_DELTA:
            v.value = Vec4(static_cast<RectLayout*>(c)->sizeDelta, 0.0f, 0.0f);
            break;
        case CurveProperty::ALPHA:
            v.value.x = static_cast<CanvasGroup*>(c)->alpha;
            break;
        case CurveProperty::COLOR: {
            const Color& color = bound.sink == Sink::IMAGE ? static_cast<Image*>(c)->color
                                                           : static_cast<Text*>(c)->color;
            v.value = Vec4(color.r, color.g, color.b, color.a);
            break;
        }
    }
    return v;
}

void Animator::Write(const BoundTarget& bound, const PoseValue& v) {
    GameObject* target = bound.target.Get();
    if (!target) return;
    Component* c = nullptr;
    if (bound.sink != Sink::TRANSFORM && !(c = bound.component.Get())) return;
    switch (bound.property) {
        case CurveProperty::POSITION:
            target->transform.SetLocalPosition(Vec3(v.value));
            break;
        case CurveProperty::ROTATION:
            target->transform.SetLocalRotation(v.rotation);
            break;
        case CurveProperty::SCALE:
            target->transform.SetLocalScale(Vec3(v.value));
            break;
        case CurveProperty::ANCHORED_POSITION:
            static_cast<RectLayout*>(c)->anchoredPosition = Vec2(v.value);
            break;
        case CurveProperty::SIZE_DELTA:
            static_cast<RectLayout*>(c)->sizeDelta = Vec2(v.value);
            break;
        case CurveProperty::ALPHA:
            static_cast<CanvasGroup*>(c)->alpha = v.value.x;
            break;
        case CurveProperty::COLOR: {
            Color& color = bound.sink == Sink::IMAGE ? static_cast<Image*>(c)->color
                                                     : static_cast<Text*>(c)->color;
            color = {v.value.x, v.value.y, v.value.z, v.value.w};
            break;
        }
    }
}

void Animator::Bind() {
    bindingsDirty_ = false;
    // The two lists trade places, so a rebind reuses the storage of the one before.
    previousTargets_.swap(targets_);
    const std::vector<BoundTarget>& previous = previousTargets_;
    targets_.assign(controller_->bindings.size(), BoundTarget{});
    for (size_t i = 0; i < targets_.size(); ++i) {
        const CurveBinding& binding = controller_->bindings[i];
        BoundTarget& bound = targets_[i];
        bound.property = binding.property;
        Transform* t = binding.path.empty() ? transform : transform->Find(binding.path);
        if (!t) {
            WarnOnce("path:" + binding.path, "no object at \"" + binding.path + "\" to animate");
            continue;
        }
        if (!Attach(t->Owner(), bound)) {
            const char* wanted = bound.sink == Sink::RECT_LAYOUT    ? "RectLayout"
                                 : bound.sink == Sink::CANVAS_GROUP ? "CanvasGroup"
                                                                    : "Image or Text";
            WarnOnce("path:" + binding.path + ":" + CurvePropertyName(binding.property),
                     std::string("no ") + wanted + " at \"" + binding.path + "\" to animate " +
                         CurvePropertyName(binding.property));
            continue;
        }
        // A rebind (re-enable, new controller) must not take an animated pose for the rest pose.
        auto known = std::find_if(previous.begin(), previous.end(), [&](const BoundTarget& p) {
            return p.target && p.target == bound.target && p.property == bound.property &&
                   p.component == bound.component;
        });
        bound.rest = known != previous.end() ? known->rest : Read(bound);
    }
    // The list traded away next time needs the same room, made now rather than at that rebind.
    if (previousTargets_.capacity() < targets_.size()) previousTargets_.reserve(targets_.size());
}

void Animator::SampleState(int state, double time, Pose& out) const {
    out.resize(targets_.size());
    for (size_t i = 0; i < targets_.size(); ++i) out[i] = targets_[i].rest;
    const AnimatorState& s = controller_->states[state];
    if (s.clip < 0) return;
    const AnimationClip& clip = controller_->clips[s.clip];
    const double pass = s.loop ? time - std::floor(time) : std::clamp(time, 0.0, 1.0);
    const float clipTime = static_cast<float>(pass) * clip.length;
    for (const AnimationCurve& curve : clip.curves) {
        PoseValue& v = out[curve.binding];
        if (curve.Property() == CurveProperty::ROTATION)
            v.rotation = curve.SampleRotation(clipTime);
        else
            v.value = curve.SampleValue(clipTime);
    }
}

void Animator::SamplePose() {
    if (bindingsDirty_) Bind();
    if (targets_.empty()) return;
    SampleState(state_, time_, pose_);
    if (fading_) {
        if (!sourceFrozen_) SampleState(sourceState_, sourceTime_, sourcePose_);
        const float w = std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f);
        for (size_t i = 0; i < pose_.size(); ++i) {
            pose_[i].value = glm::mix(sourcePose_[i].value, pose_[i].value, w);
            pose_[i].rotation = glm::slerp(sourcePose_[i].rotation, pose_[i].rotation, w);
        }
    }
    for (size_t i = 0; i < targets_.size(); ++i) Write(targets_[i], pose_[i]);
}

}  // namespace engine
