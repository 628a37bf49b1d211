// The windowed frame loop: SDL events to the engine, one World::Frame per paced frame with the
// measured real delta, the picture swapped in, and the screenshot taken when it is due.
#pragma once

#include <SDL.h>

#include <functional>
#include <string>

namespace engine {
class World;
}

namespace frontend {

class GameControllers;
class GlRenderer;
class SdlWindow;

struct LoopOptions {
    std::string screenshot;  // write this PNG once `after` seconds have passed, then stop
    double after = 1.0;
    // Called for every SDL event before the game sees it (the view tool's camera keys).
    std::function<void(const SDL_Event&)> onEvent;
    // Called before each frame with its real delta.
    std::function<void(double)> beforeFrame;
    // Called once, right after the first frame is on screen: start-up work the first picture
    // does not need waits until it is shown.
    std::function<void()> afterFirstPresent;
};

// Runs until the window is closed, the game asks to quit, or the screenshot is written.
// Returns the exit code: 0, or 1 when the screenshot could not be written.
int RunFrameLoop(SdlWindow& window, GlRenderer& renderer, GameControllers& controllers,
                 engine::World& world, const LoopOptions& options);

}  // namespace frontend
