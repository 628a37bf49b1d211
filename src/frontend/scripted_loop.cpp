// The `screenshot` script command and the loop that gives it a window to read.
//
//   screenshot FILE.png   write the picture of the next frame to FILE.png (windowed runs only)
#include "frontend/scripted_loop.h"

#include <SDL.h>

#include <optional>

#include "engine/automation/automation_driver.h"
#include "engine/automation/script_extensions.h"
#include "engine/platform/log.h"
#include "engine/world.h"
#include "frontend/gl_renderer.h"
#include "frontend/screenshot.h"
#include "frontend/sdl_window.h"

namespace frontend {
namespace {

// The window of the scripted run going on, if any: a headless run has none to read.
struct ScriptedWindow {
    SdlWindow* window = nullptr;
    std::optional<std::string> pendingShot;
    bool shotFailed = false;
};
ScriptedWindow* current = nullptr;

std::optional<std::string> ParseScreenshot(const std::vector<std::string>& words,
                                           nlohmann::json& args) {
    if (words.size() != 1 || !words[0].ends_with(".png") || words[0].size() <= 4)
        return "screenshot takes one file name ending in .png";
    args["file"] = words[0];
    return std::nullopt;
}

bool RunScreenshot(engine::AutomationDriver& driver, const nlohmann::json& args) {
    if (!current) {
        engine::log::Warning(
            "screenshot needs the game's window: run the script without "
            "--headless");
        return false;
    }
    // Read back in the next frame, after it is drawn and before it is swapped away.
    current->pendingShot = args["file"].get<std::string>();
    current->shotFailed = false;
    if (!driver.RunFrames(1)) return false;
    return !current->shotFailed;
}

[[maybe_unused]] const bool SCREENSHOT_REGISTERED =
    engine::RegisterScriptCommand("screenshot", {.parse = ParseScreenshot, .run = RunScreenshot});

}  // namespace

int RunScriptedLoop(SdlWindow& window, GlRenderer& renderer, engine::World& world,
                    const std::vector<engine::ScriptCommand>& script, uint64_t frameLimit) {
    ScriptedWindow state;
    state.window = &window;
    current = &state;
    world.renderer = &renderer;
    window.SetVsync(false);  // the script's frames are not paced to the display

    engine::AutomationDriver driver(world);
    driver.frameLimit = frameLimit;
    driver.afterFrame = [&] {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            // Closing the window ends the run where it stands; the script has failed then.
            if (event.type == SDL_QUIT) driver.frameLimit = world.time.frameCount;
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
        }
        window.Swap();
        world.screen = window.Metrics().ToScreen();
    };
    const bool ok = driver.Run(script);
    world.Quit();
    world.renderer = nullptr;
    current = nullptr;
    return ok ? 0 : 1;
}

}  // namespace frontend
