// The scripted window run and its screenshot command.
#include "frontend/scripted_loop.h"

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/automation/automation_driver.h"
#include "engine/automation/script_extensions.h"
#include "engine/platform/log.h"
#include "engine/world.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_window.h"

namespace frontend {
namespace {

// The one scripted window running now, for the command's handler to reach.
struct ScriptedWindow {
    engine::World* world = nullptr;
    engine::FrameRenderer* renderer = nullptr;  // set on the world for the frames drawn
    std::optional<std::string> pendingShot;
    bool shotFailed = false;
};
ScriptedWindow* running = nullptr;

std::optional<std::string> ParseScreenshot(const std::vector<std::string>& words,
                                           nlohmann::json& args) {
    if (words.size() != 1) return "screenshot takes one file name (PNG), without blanks";
    args["file"] = words[0];
    return std::nullopt;
}

bool RunScreenshot(engine::AutomationDriver& driver, const nlohmann::json& args) {
    if (!running) {
        engine::log::Error("screenshot needs a window: run the script without --headless");
        return false;
    }
    running->pendingShot = args["file"].get<std::string>();
    running->shotFailed = false;
    running->world->renderer = running->renderer;
    const bool ran = driver.RunFrames(1);
    running->world->renderer = nullptr;
    return ran && !running->shotFailed;
}

[[maybe_unused]] const bool SCREENSHOT_REGISTERED =
    engine::RegisterScriptCommand("screenshot", {.parse = ParseScreenshot, .run = RunScreenshot});

}  // namespace

int RunScriptedLoop(SdlWindow& window, engine::World& world,
                    const std::vector<engine::ScriptCommand>& script) {
    ScriptedWindow state;
    state.world = &world;
    running = &state;
    // A screenshot run must not wait on a display refresh that may never come.
    window.SetVsync(false);

    // Only the frames a screenshot writes are drawn: the rest run as a headless run's do, so a
    // script reaches the moments it pictures in about the time the simulation takes.
    engine::FrameRenderer* const renderer = world.renderer;
    world.renderer = nullptr;
    state.renderer = renderer;

    engine::AutomationDriver driver(world);
    // An hour of frames, as a headless run without a length.
    driver.frameLimit = static_cast<uint64_t>(engine::MAX_SCRIPT_WAIT_FRAMES);
    driver.afterFrame = [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        if (state.pendingShot) {
            std::string error;
            if (SaveScreenshot(*state.pendingShot, world.screen.width, world.screen.height,
                               error)) {
                engine::log::Info("Screenshot written to " + *state.pendingShot);
            } else {
                engine::log::Error(error);
                state.shotFailed = true;
            }
            state.pendingShot.reset();
            window.Swap();
        }
    };
    const bool ok = driver.Run(script);
    running = nullptr;
    world.renderer = renderer;
    world.Quit();
    return ok ? 0 : 1;
}

}  // namespace frontend
