// Script commands that a layer above the engine adds to the automation language: the engine
// parses, traces and runs them through the handler registered under their verb, knowing
// nothing of what they do.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class AutomationDriver;

struct ScriptCommandHandler {
    // Reads the words after the verb into `args` (a JSON object: the command as its trace line
    // shows it, and all that `run` gets). Returns why the line is malformed, or nothing.
    std::function<std::optional<std::string>(const std::vector<std::string>& words,
                                             nlohmann::json& args)>
        parse;
    // Runs the command in the driver's world; false fails the script.
    std::function<bool(AutomationDriver& driver, const nlohmann::json& args)> run;
    // The command keeps the input for the rest of the run, so a script line after it is
    // malformed.
    bool last = false;
};

// Adds `verb` to every script parsed from now on. False (and nothing changes) when the verb is
// empty, holds a blank or a '#', is a built-in command, is already registered, or the handler
// lacks `parse` or `run`.
bool RegisterScriptCommand(std::string verb, ScriptCommandHandler handler);

// The handler registered under `verb`, or null.
const ScriptCommandHandler* FindScriptCommand(std::string_view verb);

// The verbs the engine itself knows.
bool IsBuiltInScriptCommand(std::string_view verb);

}  // namespace engine
