// The windowed game driven by an automation script instead of a player: the script's frames
// run at the fixed headless delta, as fast as they draw, each one drawn and swapped in, and
// the script's `screenshot FILE` lines write the picture of the frame they stand at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/automation/automation_script.h"

namespace engine {
class World;
}

namespace frontend {

class GlRenderer;
class SdlWindow;

// Runs `script` to its end (or its first failure, the window's closing, or the world's frame
// `frameLimit`). Returns the exit code: 0 when every command succeeded, 1 otherwise (a
// screenshot that cannot be written fails its command).
int RunScriptedLoop(SdlWindow& window, GlRenderer& renderer, engine::World& world,
                    const std::vector<engine::ScriptCommand>& script, uint64_t frameLimit);

}  // namespace frontend
