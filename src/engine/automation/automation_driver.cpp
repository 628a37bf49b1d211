/*
 * Acts on a World by queueing input, pressing widgets and stepping frames, either from direct
 * calls or from a parsed script. Every frame goes through Frame, which enforces the frame limit,
 * steps the world, moves the platform clock and then calls afterFrame. Run carries out one command
 * at a time and stops at the first failure; cutShort_ tells it whether the frame limit was the
 * cause. Both kinds of press end in PressObject, which hands the widget to the world's UI.
 */
#include "engine/automation/automation_driver.h"

#include <charconv>

#include "engine/assets/scene_dump.h"
#include "engine/automation/script_extensions.h"
#include "engine/automation/trace_writer.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/world.h"

namespace engine {

// Keeps a reference to the world and a plain pointer to the writer, so both must outlive the
// driver; a null writer just turns tracing off.
AutomationDriver::AutomationDriver(World& world, TraceWriter* trace)
    : world_(world), trace_(trace) {}

bool AutomationDriver::LimitReached() const {
    // Uses the world's own count, so frames stepped without the driver use up the limit too. A
    // limit of 0 refuses the very first frame.
    return frameLimit && world_.time.frameCount >= *frameLimit;
}

bool AutomationDriver::Frame() {
    if (LimitReached()) {
        // Set only when a frame is asked for and refused. With a limit of 10, RunFrames(10) from
        // frame 0 succeeds, and only the next request for a frame fails.
        cutShort_ = true;
        return false;
    }
    world_.Step();
    // Uses the unscaled delta, so a time scale of 0 or 5 does not stop or speed up the platform
    // clock.
    Platform().clock.Advance(world_.time.unscaledDeltaTime);
    if (afterFrame) afterFrame();
    return true;
}

void AutomationDriver::Trace(const std::string& event, nlohmann::json fields) {
    if (trace_) trace_->Write(world_.time.frameCount, event, std::move(fields));
}

bool AutomationDriver::RunFrames(int frames) {
    // Zero frames succeed even when the limit is already reached.
    for (int i = 0; i < frames; ++i)
        if (!Frame()) return false;
    return true;
}

bool AutomationDriver::RunSeconds(double seconds) {
    const double end = world_.time.time + seconds;
    do {
        if (!Frame()) return false;
    } while (world_.time.time + Time::EPSILON < end);
    return true;
}

bool AutomationDriver::Tap(Vec2 p) {
    // Checked before anything is queued, so a refused tap does not leave a pointer down without
    // its up. It also means the Frame call below cannot be refused.
    if (LimitReached()) {
        cutShort_ = true;
        return false;
    }
    world_.input.QueuePointerDown(p);
    Frame();
    // Queued after the frame so that down and up fall in different frames. The up then waits for
    // whichever frame runs next.
    world_.input.QueuePointerUp(p);
    return true;
}

bool AutomationDriver::KeyTap() {
    if (LimitReached()) {
        cutShort_ = true;
        return false;
    }
    // Read once, so the up uses the same position as the down even if the frame moves the pointer.
    const Vec2 at = world_.input.PointerPosition();
    world_.input.QueuePointerDown(at, false);
    Frame();
    world_.input.QueuePointerUp(at);
    return true;
}

// Runs no frame itself, so a script needs a later command that does for the key to be seen.
void AutomationDriver::Back() { world_.input.QueueBack(); }

bool AutomationDriver::Press(std::string_view objectPath) {
    return PressObject(world_.scene.Find(objectPath), std::string(objectPath));
}

// Takes a null widget as a failed press, so callers can pass a lookup's result straight in; `what`
// is used only in the warning.
bool AutomationDriver::PressObject(GameObject* widget, const std::string& what) {
    if (!widget || !world_.ui.Press(*widget)) {
        log::Warning("Cannot press \"" + what + "\": no active, interactable widget there");
        return false;
    }
    return true;
}

namespace {

// Saves references as tokens naming the objects themselves: a path would find the first of two
// siblings that share a name.
class ObjectTokens final : public FieldSaveContext {
public:
    // The token is the object's position in `objects`, so the third one saved becomes the prefix
    // plus 2. An object referred to twice gets two tokens, both leading back to it.
    std::string PathOf(const GameObject& object) const override {
        objects.push_back(&object);
        return PREFIX + std::to_string(objects.size() - 1);
    }
    // Gives null for anything PathOf did not write: a value that is not text, a missing prefix,
    // trailing characters or an index past the list.
    GameObject* Resolve(const Json& value) const {
        if (!value.is_string()) return nullptr;
        const std::string& text = value.get_ref<const std::string&>();
        if (text.rfind(PREFIX, 0) != 0) return nullptr;
        size_t index = 0;
        const char* digits = text.data() + PREFIX.size();
        const auto [end, ec] = std::from_chars(digits, text.data() + text.size(), index);
        if (ec != std::errc() || end != text.data() + text.size() || index >= objects.size())
            return nullptr;
        // The save interface passes objects as const, while pressing needs a mutable one.
        return const_cast<GameObject*>(objects[index]);
    }
    mutable std::vector<const GameObject*> objects;

private:
    inline static const std::string PREFIX = "\x01object:";
};

// Spells the first `upTo` steps, such as Shop.rows[2].button for three. Failures pass the index of
// the failing step, so the text ends at the last part that was found.
std::string Describe(std::string_view component, const std::vector<FieldStep>& path, size_t upTo) {
    std::string text(component);
    for (size_t i = 0; i < upTo && i < path.size(); ++i)
        text += path[i].index >= 0 ? "[" + std::to_string(path[i].index) + "]" : "." + path[i].name;
    return text;
}

}  // namespace

// Saves the field to JSON with object references as tokens, walks `path` through that JSON, then
// turns the token it ends on back into the object. The value is the one the field has at the
// moment of the press.
bool AutomationDriver::PressField(std::string_view component, const std::vector<FieldStep>& path) {
    const std::string whole = Describe(component, path, path.size());
    auto fail = [&](const std::string& why) {
        log::Warning("Cannot press " + whole + ": " + why);
        return false;
    };
    if (path.empty() || path.front().index >= 0) return fail("no field named");
    Component* found = nullptr;
    for (Component* c : world_.scene.AllComponents()) {
        if (c->Type().Name() != component) continue;
        if (c->gameObject->ActiveInHierarchy()) {
            found = c;
            break;
        }
        if (!found) found = c;
    }
    if (!found) return fail("no " + std::string(component) + " in the scene");
    const FieldInfo* field = found->Type().FindField(path.front().name);
    if (!field) return fail(std::string(component) + " has no field \"" + path.front().name + "\"");
    const ObjectTokens tokens;
    Json value = field->save(*found, tokens);
    for (size_t i = 1; i < path.size(); ++i) {
        const FieldStep& step = path[i];
        if (step.index >= 0) {
            if (!value.is_array() || static_cast<size_t>(step.index) >= value.size())
                return fail(Describe(component, path, i) + " has no item " +
                            std::to_string(step.index));
            // The item lives inside the value it replaces, so it is copied out first. Parentheses
            // matter here: braces could wrap it in a one-element array.
            value = Json(value[static_cast<size_t>(step.index)]);
        } else {
            if (!value.is_object() || !value.contains(step.name))
                return fail(Describe(component, path, i) + " has no member \"" + step.name + "\"");
            value = Json(value[step.name]);
        }
    }
    GameObject* widget = tokens.Resolve(value);
    if (!widget) return fail("it refers to no object");
    return PressObject(widget, whole);
}

std::optional<nlohmann::json> AutomationDriver::ReadField(std::string_view objectPath,
                                                          std::string_view component,
                                                          std::string_view field) const {
    // Qualified because the plain name would find this member instead of the free function.
    return engine::ReadField(world_.scene, objectPath, component, field);
}

bool AutomationDriver::WaitUntil(std::string_view objectPath, std::string_view component,
                                 std::string_view field, const nlohmann::json& value,
                                 double timeoutSeconds) {
    const double end = world_.time.time + timeoutSeconds;
    // The value is tested before the time, so one that already matches succeeds without a frame,
    // and the last frame's result is still looked at before giving up. A field that cannot be read
    // counts as not yet equal.
    for (;;) {
        if (auto current = ReadField(objectPath, component, field); current && *current == value)
            return true;
        if (world_.time.time + Time::EPSILON >= end) break;
        if (!Frame()) return false;
    }
    log::Warning("Timed out waiting for " + std::string(objectPath) + " " + std::string(component) +
                 "." + std::string(field) + " to be " + value.dump());
    return false;
}

void AutomationDriver::ShiftClock(double seconds) { Platform().clock.Shift(seconds); }

bool AutomationDriver::SetClock(std::string_view isoDateTime) {
    auto parsed = ParseDateTime(isoDateTime);
    // Text that does not parse leaves the clock as it was.
    return parsed && Platform().clock.SetNow(*parsed);
}

bool AutomationDriver::Run(const std::vector<ScriptCommand>& script) {
    using K = ScriptCommand::Kind;
    for (const ScriptCommand& c : script) {
        // Written before the command runs, so the trace carries the frame at which it started.
        Trace("command", DescribeCommand(c));
        // Cleared for each command, so a refusal left from an earlier direct call is not blamed on
        // this one.
        cutShort_ = false;
        bool ok = true;
        switch (c.kind) {
            case K::WAIT_FRAMES:
                ok = RunFrames(c.frames);
                break;
            case K::WAIT_SECONDS:
                ok = RunSeconds(c.seconds);
                break;
            case K::TAP:
                ok = Tap(c.point);
                break;
            case K::BACK:
                Back();
                break;
            case K::PRESS:
                ok = Press(c.path);
                break;
            case K::PRESS_FIELD:
                ok = PressField(c.component, c.fieldPath);
                break;
            case K::WAIT_UNTIL:
                ok = WaitUntil(c.path, c.component, c.field, c.value, c.seconds);
                break;
            case K::CLOCK_SHIFT:
                ShiftClock(c.seconds);
                break;
            case K::CLOCK_SET:
                ok = SetClock(c.text);
                break;
            case K::TIME_SCALE:
                world_.time.timeScale = c.scale;
                break;
            case K::EXTENSION:
                // Parsed against the same registry, so the handler is there.
                if (const ScriptCommandHandler* handler = FindScriptCommand(c.verb))
                    ok = handler->run(*this, c.args);
                else
                    ok = false;
                break;
        }
        if (!ok) {
            // cutShort_ is set only after LimitReached was true, which requires a limit, so there
            // is a value to print.
            if (cutShort_)
                log::Warning("The run ended at its limit of " + std::to_string(*frameLimit) +
                             " frames with line " + std::to_string(c.line) + " unfinished");
            Trace("failed", {{"line", c.line}});
            return false;
        }
    }
    return true;
}

}  // namespace engine
