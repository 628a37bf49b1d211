// The automation script: one command per line, '#' starts a comment.
//
//   wait-frames 30                       run 30 frames
//   wait-seconds 1.5                     run until 1.5 s of game time have passed
//   tap 0.5 0.4                          press and release at a viewport point (takes a frame)
//   back                                 the back key
//   press Canvas/Menu/Play               click the UI widget at that object path
//   press-field UIDaily.rewardDetail[0].claim
//                                        click the widget a component's field refers to: the
//                                        component by type name (an active one first), then
//                                        the field, list items [N] and record members .name
//   wait-until Player MoveTap.combo 3 10 run until the dumped field equals the JSON value
//                                        (here 3), failing after 10 s of game time (default 30)
//   clock +3600 | clock -60              move the local date-time forward or back (seconds)
//   clock set 2026-12-24T08:00:00        set the local date-time
//   time-scale 0.5                       set the game's time scale
//
// Layers above the engine add their own commands (RegisterScriptCommand, script_extensions.h);
// their lines are checked by the same parse, so a malformed one spoils the script as well.
//
// Every number must be finite and in its command's range (the limits below); a script with any
// other value is malformed as a whole, so nothing of it runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

// The longest wait a command may ask for: an hour (of game time for wait-seconds and wait-until's
// timeout, of frames at 30 fps for wait-frames).
inline constexpr double MAX_SCRIPT_WAIT_SECONDS = 3600.0;
inline constexpr int MAX_SCRIPT_WAIT_FRAMES = 108000;
// time-scale takes 0 (paused) to this.
inline constexpr double MAX_SCRIPT_TIME_SCALE = 100.0;

// One step into a field's value: a member by name, or a list item when `index` is set.
struct FieldStep {
    std::string name;
    int index = -1;
    friend bool operator==(const FieldStep&, const FieldStep&) = default;
};

// "rewardDetail[0].claim" as steps; nothing when it is not a name followed by [N] and .name
// steps.
std::optional<std::vector<FieldStep>> ParseFieldPath(std::string_view text);

struct ScriptCommand {
    enum class Kind {
        WAIT_FRAMES,
        WAIT_SECONDS,
        TAP,
        BACK,
        PRESS,
        PRESS_FIELD,
        WAIT_UNTIL,
        CLOCK_SHIFT,
        CLOCK_SET,
        TIME_SCALE,
        EXTENSION  // a registered command: `verb`, with its parsed `args`
    };
    Kind kind = Kind::WAIT_FRAMES;
    int line = 0;
    int frames = 0;
    double seconds = 0.0;  // wait, clock shift, wait-until timeout
    Vec2 point{0.0f};
    std::string path;       // press / wait-until object path
    std::string component;  // wait-until, press-field
    std::string field;      // wait-until, press-field (the whole path as written)
    std::vector<FieldStep> fieldPath;  // press-field
    nlohmann::json value;   // wait-until expected value
    std::string text;       // clock set date-time, time-scale value as given
    float scale = 1.0f;
    std::string verb;     // extension
    nlohmann::json args;  // extension: what its handler's parse made of the line
};

// Parses a whole script; on a bad line returns nothing and sets `error` to "line N: ...".
std::optional<std::vector<ScriptCommand>> ParseAutomationScript(std::string_view text,
                                                                std::string& error);

// A finite number from `low` to `high` written as the built-in commands take them (a leading
// '+' allowed; no "nan" or "inf"), for registered commands to read their arguments alike.
bool ParseScriptNumber(const std::string& text, double low, double high, double& out);

// The command as written in a trace line.
nlohmann::json DescribeCommand(const ScriptCommand& command);

}  // namespace engine
