// Drives a World the way a player would (taps, the back key, pressing widgets) and waits on
// its state; scenario tests use it in-process and `tideline --headless --script` runs a file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/automation/automation_script.h"
#include "engine/core/math.h"

namespace engine {

class GameObject;
class World;
class TraceWriter;

class AutomationDriver {
public:
    explicit AutomationDriver(World& world, TraceWriter* trace = nullptr);

    // Each action takes effect in the next frame it runs. Those that run frames return false
    // when the frame limit stops them before they are done.
    bool RunFrames(int frames);
    // Runs frames until `seconds` of game time have passed (at least one frame).
    bool RunSeconds(double seconds);
    // Pointer down now, up one frame later; runs that one frame.
    bool Tap(Vec2 viewportPoint);
    // The same with a tap key or controller button: a press with no position of its own
    // (Input::PositionlessPressThisFrame), the pointer staying where it was.
    bool KeyTap();
    void Back();
    // Clicks the widget at the object path; false (and a warning) when it cannot be pressed.
    bool Press(std::string_view objectPath);
    // Clicks the widget that a field of a `component` (by type name; the first active one, else
    // the first) refers to, `path` stepping into the field's lists and records; false (and a
    // warning naming what was missing) when it cannot be pressed.
    bool PressField(std::string_view component, const std::vector<FieldStep>& path);
    // Runs until the dumped field equals `value`; false on timeout (game seconds).
    bool WaitUntil(std::string_view objectPath, std::string_view component, std::string_view field,
                   const nlohmann::json& value, double timeoutSeconds);
    std::optional<nlohmann::json> ReadField(std::string_view objectPath, std::string_view component,
                                            std::string_view field) const;
    void ShiftClock(double seconds);
    bool SetClock(std::string_view isoDateTime);

    // The world it drives, for commands registered from above the engine.
    World& DrivenWorld() const { return world_; }

    // Runs every command in order; stops at the first that fails (returns false).
    bool Run(const std::vector<ScriptCommand>& script);

    // Called after every frame the driver runs (the headless runner flushes its trace there).
    std::function<void()> afterFrame;

    // No frame runs once the world has begun this many (its time.frameCount): a hard end for
    // a run, whatever a command still waits for (a game-time wait at time scale 0 never ends
    // by itself). Unset: no limit.
    std::optional<uint64_t> frameLimit;
    bool LimitReached() const;

private:
    bool PressObject(GameObject* widget, const std::string& what);
    // Runs one frame; false (and no frame) at the limit.
    bool Frame();
    void Trace(const std::string& event, nlohmann::json fields = nlohmann::json::object());

    World& world_;
    TraceWriter* trace_;
    bool cutShort_ = false;  // the limit refused a frame the current command needed
};

}  // namespace engine
