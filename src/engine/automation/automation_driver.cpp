#include "engine/automation/automation_driver.h"

#include "engine/assets/scene_dump.h"
#include "engine/automation/script_extensions.h"
#include "engine/automation/trace_writer.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/world.h"

namespace engine {

AutomationDriver::AutomationDriver(World& world, TraceWriter* trace)
    : world_(world), trace_(trace) {}

bool AutomationDriver::LimitReached() const {
    return frameLimit && world_.time.frameCount >= *frameLimit;
}

bool AutomationDriver::Frame() {
    if (LimitReached()) {
        cutShort_ = true;
        return false;
    }
    world_.Step();
    Platform().clock.Advance(world_.time.unscaledDeltaTime);
    if (afterFrame) afterFrame();
    return true;
}

void AutomationDriver::Trace(const std::string& event, nlohmann::json fields) {
    if (trace_) trace_->Write(world_.time.frameCount, event, std::move(fields));
}

bool AutomationDriver::RunFrames(int frames) {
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
    if (LimitReached()) {
        cutShort_ = true;
        return false;
    }
    world_.input.QueuePointerDown(p);
    Frame();
    world_.input.QueuePointerUp(p);
    return true;
}

bool AutomationDriver::KeyTap() {
    if (LimitReached()) {
        cutShort_ = true;
        return false;
    }
    const Vec2 at = world_.input.PointerPosition();
    world_.input.QueuePointerDown(at, false);
    Frame();
    world_.input.QueuePointerUp(at);
    return true;
}

void AutomationDriver::Back() { world_.input.QueueBack(); }

bool AutomationDriver::Press(std::string_view objectPath) {
    GameObject* widget = world_.scene.Find(objectPath);
    if (!widget || !world_.ui.Press(*widget)) {
        log::Warning("Cannot press \"" + std::string(objectPath) +
                     "\": no active, interactable widget there");
        return false;
    }
    return true;
}

std::optional<nlohmann::json> AutomationDriver::ReadField(std::string_view objectPath,
                                                          std::string_view component,
                                                          std::string_view field) const {
    return engine::ReadField(world_.scene, objectPath, component, field);
}

bool AutomationDriver::WaitUntil(std::string_view objectPath, std::string_view component,
                                 std::string_view field, const nlohmann::json& value,
                                 double timeoutSeconds) {
    const double end = world_.time.time + timeoutSeconds;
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
    return parsed && Platform().clock.SetNow(*parsed);
}

bool AutomationDriver::Run(const std::vector<ScriptCommand>& script) {
    using K = ScriptCommand::Kind;
    for (const ScriptCommand& c : script) {
        Trace("command", DescribeCommand(c));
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
