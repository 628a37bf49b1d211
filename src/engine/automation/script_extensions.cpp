// The registry of script commands added from above the engine.
#include "engine/automation/script_extensions.h"

#include <algorithm>
#include <array>
#include <map>

namespace engine {
namespace {

// The map is built on the first call, so a registration made while other globals are still being
// constructed finds it ready. std::less<> lets find take a string_view without building a string.
std::map<std::string, ScriptCommandHandler, std::less<>>& Registry() {
    static std::map<std::string, ScriptCommandHandler, std::less<>> registry;
    return registry;
}

constexpr std::array<std::string_view, 8> BUILT_IN = {
    "wait-frames", "wait-seconds", "tap", "back", "press", "wait-until", "clock", "time-scale"};

}  // namespace

bool IsBuiltInScriptCommand(std::string_view verb) {
    return std::find(BUILT_IN.begin(), BUILT_IN.end(), verb) != BUILT_IN.end();
}

bool RegisterScriptCommand(std::string verb, ScriptCommandHandler handler) {
    const bool wellFormed = !verb.empty() && verb.find_first_of(" \t\r\n#") == std::string::npos;
    if (!wellFormed || IsBuiltInScriptCommand(verb) || !handler.parse || !handler.run) return false;
    // emplace leaves an existing entry alone, so registering a verb twice returns false and the
    // first handler stays.
    return Registry().emplace(std::move(verb), std::move(handler)).second;
}

const ScriptCommandHandler* FindScriptCommand(std::string_view verb) {
    const auto& registry = Registry();
    const auto it = registry.find(verb);
    // Map nodes don't move, so the pointer stays valid as more verbs are added.
    return it == registry.end() ? nullptr : &it->second;
}

}  // namespace engine
