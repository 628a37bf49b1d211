// The controller reader: parameters, clips, states and transitions with their cross-checks.
#include "engine/anim/animator_controller.h"

#include <algorithm>

#include "engine/anim/asset_json.h"

namespace engine {

namespace {

using namespace asset_json;

constexpr std::string_view ANY_STATE_NAME = "any";

const Json& Required(const Json& object, std::string_view key, const std::string& path) {
    const Json* member = Member(object, key);
    if (!member) Fail(path, "missing " + Quoted(key));
    return *member;
}

std::string NonEmptyName(const Json& value, const std::string& path) {
    std::string name = Text(value, path);
    if (name.empty()) Fail(path, "expected a name");
    return name;
}

void ParseParameters(const Json& doc, AnimatorController& out,
                     std::map<std::string, int, std::less<>>& index) {
    const Json* list = Member(doc, "parameters");
    if (!list) return;
    if (!list->is_array()) Fail("/parameters", "expected a list of parameters");
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& p = (*list)[i];
        const std::string path = Child("/parameters", i);
        ExpectObject(p, path, {"name", "type", "default"});
        AnimatorParameter param;
        param.name = NonEmptyName(Required(p, "name", path), Child(path, "name"));
        if (index.count(param.name))
            Fail(Child(path, "name"), "a second parameter named " + Quoted(param.name));
        const std::string typePath = Child(path, "type");
        const std::string type = Text(Required(p, "type", path), typePath);
        if (type == "bool")
            param.type = ParameterType::BOOL;
        else if (type == "trigger")
            param.type = ParameterType::TRIGGER;
        else if (type == "float")
            param.type = ParameterType::FLOAT;
        else if (type == "int")
            param.type = ParameterType::INT;
        else
            Fail(typePath, "expected bool, trigger, float or int");
        if (const Json* def = Member(p, "default")) {
            const std::string defPath = Child(path, "default");
            switch (param.type) {
                case ParameterType::BOOL:
                case ParameterType::TRIGGER:
                    param.defaultValue.flag = Flag(*def, defPath);
                    break;
                case ParameterType::FLOAT:
                    param.defaultValue.number = Number(*def, defPath);
                    break;
                case ParameterType::INT:
                    param.defaultValue.integer = Integer(*def, defPath);
                    break;
            }
        }
        index.emplace(param.name, static_cast<int>(out.parameters.size()));
        out.parameters.push_back(std::move(param));
    }
}

void ParseClips(const Json& doc, AnimatorController& out,
                std::map<std::string, int, std::less<>>& index) {
    const Json* clips = Member(doc, "clips");
    if (!clips) return;
    if (!clips->is_object()) Fail("/clips", "expected an object of clips by name");
    for (const auto& [name, clipJson] : clips->items()) {
        AnimationClip clip;
        clip.name = name;
        detail::ReadAnimationClip(clipJson, Child("/clips", name), clip);
        index.emplace(name, static_cast<int>(out.clips.size()));
        out.clips.push_back(std::move(clip));
    }
    // One binding per animated (path, property) across all clips, so a cross-fade between
    // two clips blends the same slots.
    for (AnimationClip& clip : out.clips) {
        for (AnimationCurve& curve : clip.curves) {
            auto it =
                std::find_if(out.bindings.begin(), out.bindings.end(), [&](const CurveBinding& b) {
                    return b.path == curve.Path() && b.property == curve.Property();
                });
            curve.binding = static_cast<int>(it - out.bindings.begin());
            if (it == out.bindings.end()) out.bindings.push_back({curve.Path(), curve.Property()});
        }
    }
}

void ParseStates(const Json& doc, AnimatorController& out,
                 std::map<std::string, int, std::less<>>& index,
                 const std::map<std::string, int, std::less<>>& clipIndex) {
    const Json* list = Member(doc, "states");
    if (!list) Fail("", "missing \"states\"");
    if (!list->is_array() || list->empty()) Fail("/states", "expected a list of states");
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& s = (*list)[i];
        const std::string path = Child("/states", i);
        ExpectObject(s, path, {"name", "clip", "speed", "loop", "length", "events"});
        AnimatorState state;
        const std::string namePath = Child(path, "name");
        state.name = NonEmptyName(Required(s, "name", path), namePath);
        if (state.name == ANY_STATE_NAME)
            Fail(namePath, Quoted(ANY_STATE_NAME) + " is reserved for any-state transitions");
        if (index.count(state.name)) Fail(namePath, "a second state named " + Quoted(state.name));

        if (const Json* clip = Member(s, "clip")) {
            const std::string clipPath = Child(path, "clip");
            const std::string clipName = Text(*clip, clipPath);
            auto it = clipIndex.find(clipName);
            if (it == clipIndex.end()) Fail(clipPath, "no clip named " + Quoted(clipName));
            state.clip = it->second;
            state.length = out.clips[state.clip].length;
            state.loop = out.clips[state.clip].loop;
        }
        if (const Json* length = Member(s, "length")) {
            const std::string lengthPath = Child(path, "length");
            if (state.clip >= 0) Fail(lengthPath, "a state with a clip takes the clip's length");
            state.length = Number(*length, lengthPath);
            if (state.length <= 0.0f) Fail(lengthPath, "expected a number above 0");
        }
        if (const Json* speed = Member(s, "speed")) {
            state.speed = Number(*speed, Child(path, "speed"));
            if (state.speed < 0.0f) Fail(Child(path, "speed"), "expected a number of 0 or more");
        }
        if (const Json* loop = Member(s, "loop")) state.loop = Flag(*loop, Child(path, "loop"));

        if (const Json* events = Member(s, "events")) {
            const std::string eventsPath = Child(path, "events");
            if (!events->is_array()) Fail(eventsPath, "expected a list of events");
            for (size_t e = 0; e < events->size(); ++e) {
                const Json& ev = (*events)[e];
                const std::string evPath = Child(eventsPath, e);
                ExpectObject(ev, evPath, {"time", "method"});
                AnimationEvent event;
                const std::string timePath = Child(evPath, "time");
                event.time = Number(Required(ev, "time", evPath), timePath);
                if (event.time < 0.0f || event.time > 1.0f)
                    Fail(timePath, "expected a normalised time from 0 to 1");
                event.method =
                    NonEmptyName(Required(ev, "method", evPath), Child(evPath, "method"));
                state.events.push_back(std::move(event));
            }
            std::stable_sort(
                state.events.begin(), state.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        }
        index.emplace(state.name, static_cast<int>(out.states.size()));
        out.states.push_back(std::move(state));
    }
}

int StateByName(const Json& value, const std::string& path,
                const std::map<std::string, int, std::less<>>& index) {
    const std::string name = Text(value, path);
    auto it = index.find(name);
    if (it == index.end()) Fail(path, "no state named " + Quoted(name));
    return it->second;
}

TransitionCondition ParseCondition(const Json& c, const std::string& path,
                                   const AnimatorController& out,
                                   const std::map<std::string, int, std::less<>>& paramIndex) {
    ExpectObject(c, path, {"param", "op", "value"});
    TransitionCondition cond;
    const std::string paramPath = Child(path, "param");
    const std::string paramName = Text(Required(c, "param", path), paramPath);
    auto it = paramIndex.find(paramName);
    if (it == paramIndex.end()) Fail(paramPath, "no parameter named " + Quoted(paramName));
    cond.parameter = it->second;
    const AnimatorParameter& param = out.parameters[cond.parameter];

    const std::string opPath = Child(path, "op");
    const std::string op = Text(Required(c, "op", path), opPath);
    const Json* value = Member(c, "value");
    const std::string valuePath = Child(path, "value");
    const auto needValue = [&]() -> const Json& {
        if (!value) Fail(path, "missing \"value\" for " + Quoted(op));
        return *value;
    };
    bool fits = false;
    if (op == "true" || op == "false") {
        fits = param.type == ParameterType::BOOL;
        cond.op = op == "true" ? ConditionOp::IS_TRUE : ConditionOp::IS_FALSE;
        if (fits && value) Fail(valuePath, "not used by " + Quoted(op));
    } else if (op == "trigger") {
        fits = param.type == ParameterType::TRIGGER;
        cond.op = ConditionOp::TRIGGER;
        if (fits && value) Fail(valuePath, "not used by " + Quoted(op));
    } else if (op == "greater" || op == "less") {
        fits = param.type == ParameterType::FLOAT || param.type == ParameterType::INT;
        cond.op = op == "greater" ? ConditionOp::GREATER : ConditionOp::LESS;
        if (fits && param.type == ParameterType::FLOAT)
            cond.threshold = Number(needValue(), valuePath);
        if (fits && param.type == ParameterType::INT)
            cond.integer = Integer(needValue(), valuePath);
    } else if (op == "equals") {
        fits = param.type == ParameterType::INT || param.type == ParameterType::BOOL;
        if (fits && param.type == ParameterType::INT) {
            cond.op = ConditionOp::EQUALS;
            cond.integer = Integer(needValue(), valuePath);
        } else if (fits) {
            cond.op = Flag(needValue(), valuePath) ? ConditionOp::IS_TRUE : ConditionOp::IS_FALSE;
        }
    } else {
        Fail(opPath, "expected true, false, trigger, greater, less or equals");
    }
    if (!fits)
        Fail(opPath, Quoted(op) + " does not apply to " + ParameterTypeName(param.type) +
                         " parameter " + Quoted(param.name));
    return cond;
}

void ParseTransitions(const Json& doc, AnimatorController& out,
                      const std::map<std::string, int, std::less<>>& stateIndex,
                      const std::map<std::string, int, std::less<>>& paramIndex) {
    const Json* list = Member(doc, "transitions");
    if (!list) return;
    if (!list->is_array()) Fail("/transitions", "expected a list of transitions");
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& t = (*list)[i];
        const std::string path = Child("/transitions", i);
        ExpectObject(t, path,
                     {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "toSelf"});
        AnimatorTransition tr;
        const std::string fromPath = Child(path, "from");
        const Json& from = Required(t, "from", path);
        tr.from = from.is_string() && from.get<std::string>() == ANY_STATE_NAME
                      ? AnimatorTransition::ANY_STATE
                      : StateByName(from, fromPath, stateIndex);
        tr.to = StateByName(Required(t, "to", path), Child(path, "to"), stateIndex);

        if (const Json* conditions = Member(t, "conditions")) {
            const std::string condPath = Child(path, "conditions");
            if (!conditions->is_array()) Fail(condPath, "expected a list of conditions");
            for (size_t c = 0; c < conditions->size(); ++c)
                tr.conditions.push_back(
                    ParseCondition((*conditions)[c], Child(condPath, c), out, paramIndex));
        }
        const Json* exitTime = Member(t, "exitTime");
        tr.hasExitTime = exitTime != nullptr;
        if (const Json* has = Member(t, "hasExitTime"))
            tr.hasExitTime = Flag(*has, Child(path, "hasExitTime"));
        if (exitTime) {
            tr.exitTime = Number(*exitTime, Child(path, "exitTime"));
            if (tr.exitTime < 0.0f) Fail(Child(path, "exitTime"), "expected a number of 0 or more");
        }
        if (const Json* duration = Member(t, "duration")) {
            tr.duration = Number(*duration, Child(path, "duration"));
            if (tr.duration < 0.0f) Fail(Child(path, "duration"), "expected a number of 0 or more");
        }
        if (const Json* toSelf = Member(t, "toSelf"))
            tr.toSelf = Flag(*toSelf, Child(path, "toSelf"));
        // It would fire on every frame.
        if (tr.conditions.empty() && !tr.hasExitTime)
            Fail(path, "a transition needs conditions or an exit time");

        const int index = static_cast<int>(out.transitions.size());
        if (tr.from == AnimatorTransition::ANY_STATE)
            out.anyStateTransitions.push_back(index);
        else
            out.states[tr.from].transitions.push_back(index);
        out.transitions.push_back(std::move(tr));
    }
}

}  // namespace

const char* ParameterTypeName(ParameterType type) {
    switch (type) {
        case ParameterType::BOOL:
            return "bool";
        case ParameterType::TRIGGER:
            return "trigger";
        case ParameterType::FLOAT:
            return "float";
        case ParameterType::INT:
            return "int";
    }
    return "?";
}

int AnimatorController::FindParameter(std::string_view name) const {
    auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindState(std::string_view name) const {
    auto it = stateIndex_.find(name);
    return it == stateIndex_.end() ? -1 : it->second;
}

int AnimatorController::FindClip(std::string_view name) const {
    auto it = clipIndex_.find(name);
    return it == clipIndex_.end() ? -1 : it->second;
}

std::shared_ptr<const AnimatorController> ParseAnimatorController(const Json& doc,
                                                                  std::string& error) {
    auto out = std::make_shared<AnimatorController>();
    try {
        ExpectObject(doc, "",
                     {"kind", "parameters", "clips", "states", "defaultState", "transitions"});
        const Json* kind = Member(doc, "kind");
        if (!kind || !kind->is_string() || kind->get<std::string>() != "controller")
            Fail("/kind", "expected \"controller\"");
        ParseParameters(doc, *out, out->parameterIndex_);
        ParseClips(doc, *out, out->clipIndex_);
        ParseStates(doc, *out, out->stateIndex_, out->clipIndex_);
        if (const Json* def = Member(doc, "defaultState"))
            out->defaultState = StateByName(*def, "/defaultState", out->stateIndex_);
        ParseTransitions(doc, *out, out->stateIndex_, out->parameterIndex_);
    } catch (const Fault& fault) {
        error = fault.Text();
        return nullptr;
    }
    error.clear();
    return out;
}

}  // namespace engine
