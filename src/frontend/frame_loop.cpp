// Events, pacing, frame, swap.
#include "frontend/frame_loop.h"

#include <cmath>

#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/world.h"
#include "frontend/frame_pacer.h"
#include "frontend/game_controllers.h"
#include "frontend/gl_renderer.h"
#include "frontend/input_mapper.h"
#include "frontend/process_age.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_window.h"

namespace frontend {

int RunFrameLoop(SdlWindow& window, GlRenderer& renderer, GameControllers& controllers,
                 engine::World& world, const LoopOptions& options) {
    InputMapper mapper;
    FramePacer pacer(SDL_GetPerformanceFrequency(), world.time.targetFrameRate);
    const uint64_t start = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    world.renderer = &renderer;
    // A screenshot run must not wait on a display refresh that may never come.
    if (!options.screenshot.empty()) window.SetVsync(false);

    int code = 0;
    bool running = true;
    bool presented = false;
    while (running) {
        // The game may change its target between frames, so the rate is set before BeginFrame
        // plans the next start with it.
        pacer.SetFrameRate(world.time.targetFrameRate);
        const double delta = pacer.BeginFrame(SDL_GetPerformanceCounter());

        // One reading serves the whole batch of events. The screen is read afresh after them,
        // since an event may have changed the window's size.
        const DisplayMetrics metrics = window.Metrics();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (options.onEvent) options.onEvent(event);
            const MappedEvent mapped = mapper.Map(event, metrics, world.input);
            switch (mapped.command) {
                case WindowCommand::QUIT:
                    running = false;
                    break;
                case WindowCommand::TOGGLE_FULLSCREEN:
                    window.ToggleFullscreen();
                    break;
                case WindowCommand::PAUSE:
                    world.SetApplicationPaused(true);
                    break;
                case WindowCommand::RESUME:
                    world.SetApplicationPaused(false);
                    break;
                case WindowCommand::CONTROLLER_ADDED:
                    controllers.Add(mapped.device);
                    break;
                case WindowCommand::CONTROLLER_REMOVED:
                    controllers.Remove(mapped.device);
                    break;
                case WindowCommand::NONE:
                    break;
            }
        }
        // QUIT only clears the flag, so the rest of the queue is still handled, and the loop ends
        // here before another frame is run.
        if (!running) break;

        world.screen = window.Metrics().ToScreen();
        if (options.beforeFrame) options.beforeFrame(delta);
        world.Frame(delta);
        // A quit requested during the frame leaves before the screenshot and the swap, so neither
        // happens and the exit code stays 0.
        if (engine::Platform().quit.IsRequested()) break;

        const double elapsed =
            static_cast<double>(SDL_GetPerformanceCounter() - start) / ticksPerSecond;
        // This comes before the swap because the back buffer's contents are undefined after one.
        // The loop ends whether or not the file could be written; there is no second attempt.
        if (!options.screenshot.empty() && elapsed >= options.after) {
            std::string error;
            if (SaveScreenshot(options.screenshot, world.screen.width, world.screen.height,
                               error)) {
                engine::log::Info("Screenshot written to " + options.screenshot);
            } else {
                engine::log::Error(error);
                code = 1;
            }
            break;
        }
        window.Swap();
        if (!presented) {
            presented = true;
            // A missing, negative or hour-long age is not logged. Adding 0.5 rounds to the nearest
            // millisecond: 0.2346 s becomes 235.1 and is cut to 235.
            if (const auto age = ProcessAgeSeconds(); age && *age >= 0.0 && *age < 3600.0)
                engine::log::Info("First frame presented " +
                                  std::to_string(static_cast<int>(*age * 1000.0 + 0.5)) +
                                  " ms after the process started");
            if (options.afterFirstPresent) options.afterFirstPresent();
        }

        const double wait = pacer.SecondsToWait(SDL_GetPerformanceCounter());
        // SDL_Delay takes whole milliseconds, so 12.4 ms becomes 12, and waits of half a
        // millisecond or less are skipped. The error does not build up, as the pacer plans from
        // its own schedule.
        if (wait > 0.0005) SDL_Delay(static_cast<Uint32>(std::lround(wait * 1000.0)));
    }
    world.Quit();
    // The world holds a plain pointer, cleared only after Quit so that it does not outlast the
    // loop.
    world.renderer = nullptr;
    return code;
}

}  // namespace frontend
