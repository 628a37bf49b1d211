// Drives a World the way a player would (taps, the back key, pressing widgets) and waits on
// its state; scenario tests use it in-process and `tideline --headless --script` runs a file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/input/automation_script.h"

namespace engine {

class World;
class TraceWriter;

class AutomationDriver {
public:
    explicit AutomationDriver(World& world, TraceWriter* trace = nullptr);

    // Each action takes effect in the next frame it runs.
    void RunFrames(int frames);
    // Runs frames until `seconds` of game time have passed (at least one frame).
    void RunSeconds(double seconds);
    // Pointer down now, up one frame later; runs that one frame.
    void Tap(Vec2 viewportPoint);
    void Back();
    // Clicks the widget at the object path; false (and a warning) when it cannot be pressed.
    bool Press(std::string_view objectPath);
    // Runs until the dumped field equals `value`; false on timeout (game seconds).
    bool WaitUntil(std::string_view objectPath, std::string_view component, std::string_view field,
                   const nlohmann::json& value, double timeoutSeconds);
    std::optional<nlohmann::json> ReadField(std::string_view objectPath, std::string_view component,
                                            std::string_view field) const;
    void ShiftClock(double seconds);
    bool SetClock(std::string_view isoDateTime);

    // Runs every command in order; stops at the first that fails (returns false).
    bool Run(const std::vector<ScriptCommand>& script);

    // Called after every frame the driver runs (the headless runner flushes its trace there).
    std::function<void()> afterFrame;

private:
    void Frame();
    void Trace(const std::string& event, nlohmann::json fields = nlohmann::json::object());

    World& world_;
    TraceWriter* trace_;
};

}  // namespace engine
