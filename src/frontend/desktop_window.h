// The desktop front end's entry point: opens the window and runs the game, the view tool or the
// render benchmark in it, with OpenGL, OpenAL sound, FreeType text and controller rumble.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/automation_script.h"
#include "frontend/view_extras.h"

namespace engine {
class World;
}

namespace frontend {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Tideline";
    // Write a PNG of the window once `after` seconds have passed, then exit 0.
    std::string screenshot;
    double after = 1.0;
    // Run the fixed render benchmark and print its figures instead of the game.
    bool benchRender = false;
    // Show this template, material or controller of the resource folder instead of the game.
    std::string view;
    ViewExtras viewExtras;
    // Runs right after the game is booted into the window's world.
    std::function<void(engine::World&)> afterBoot;
    // Set: the game is driven by this script instead of the player, at the fixed headless
    // delta, and the run ends with it (or at `scriptFrameLimit` frames).
    std::optional<std::vector<engine::ScriptCommand>> script;
    uint64_t scriptFrameLimit = 0;
};

// Returns the process exit code: 0; 1 when a screenshot cannot be written; 2 when no display
// can be opened (the message points to --headless) or the view path names nothing viewable;
// 3 when OpenGL 3.3 is not available.
int RunDesktopWindow(const WindowOptions& options);

}  // namespace frontend
