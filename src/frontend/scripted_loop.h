// A windowed run driven by an automation script, with the `screenshot FILE` command that writes
// the picture of a chosen moment: the race screenshots come from here.
#pragma once

#include <vector>

#include "engine/automation/automation_script.h"

namespace engine {
class World;
}

namespace frontend {

class SdlWindow;

// The script command this adds to the automation language (registered when the front end is
// linked in, so a headless run parses it too, and fails it: there is no picture to write):
//
//   screenshot FILE    run one frame and write its picture to FILE (PNG), before it is shown
//
// Runs `script` in `world`, whose renderer must be set, frame by frame at the headless run's
// fixed delta (so a script's moments are the same ones a headless run of it meets), drawing and
// showing only the frames its screenshots write (a software renderer would otherwise take most
// of the run). Window events are drained and dropped: the script is the only input.
// Returns 0 when every command succeeded, 1 when one failed or a screenshot could not be
// written.
int RunScriptedLoop(SdlWindow& window, engine::World& world,
                    const std::vector<engine::ScriptCommand>& script);

}  // namespace frontend
