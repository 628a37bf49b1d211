// Wiring of the desktop services around one World: window and renderer, font, sound, rumble,
// then the mode the options ask for.
#include "frontend/desktop_window.h"

#include <SDL.h>

#include <future>
#include <memory>

#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/world.h"
#include "frontend/controller_rumble.h"
#include "frontend/font_locator.h"
#include "frontend/frame_loop.h"
#include "frontend/game_controllers.h"
#include "frontend/gl_renderer.h"
#include "frontend/openal_backend.h"
#include "frontend/render_bench.h"
#include "frontend/scripted_loop.h"
#include "frontend/sdl_window.h"
#include "frontend/text_atlas.h"
#include "frontend/view_tool.h"
#include "game/app/game_boot.h"

namespace frontend {

namespace {

// Missing text is worth one warning, never a failed start.
std::unique_ptr<TextAtlas> OpenUiFont() {
    const auto regular = FindFontFile(UI_FONT_FAMILY, false);
    if (!regular) {
        engine::log::Warning(std::string(UI_FONT_FAMILY) +
                             " is not installed (fontconfig found no match); the UI is drawn "
                             "without text");
        return nullptr;
    }
    std::string error;
    auto atlas = TextAtlas::Open(*regular, FindFontFile(UI_FONT_FAMILY, true), error);
    if (!atlas) engine::log::Warning(error + "; the UI is drawn without text");
    return atlas;
}

// The silent backend stays when there is no sound device.
void OpenSound(engine::World& world) {
    if (auto audio = OpenAlBackend::Open())
        world.audio.SetBackend(std::move(audio));
    else
        engine::log::Info("No audio device; the game runs without sound");
}

// Restores the recording vibration backend when the controllers it drives go away.
struct RumbleScope {
    explicit RumbleScope(const GameControllers& controllers) {
        engine::Platform().SetVibrationBackend(std::make_unique<ControllerRumble>(controllers));
    }
    ~RumbleScope() { engine::Platform().SetVibrationBackend(nullptr); }
};

}  // namespace

int RunDesktopWindow(const WindowOptions& options) {
    // Finding the font (fontconfig reads its caches) needs no window: it runs while the window
    // and its context open, which is most of the wait for the first picture.
    std::future<std::unique_ptr<TextAtlas>> font = std::async(std::launch::async, OpenUiFont);
    int code = 0;
    auto window = SdlWindow::Open(options.title, options.width, options.height, code);
    if (!window) {
        SDL_Quit();
        return code;
    }
    std::string error;
    auto renderer = GlRenderer::Create(window->Dialect(), font.get(), error);
    if (!renderer) {
        engine::log::Error("The renderer cannot start: " + error);
        window.reset();
        SDL_Quit();
        return SdlWindow::NO_OPENGL;
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        engine::log::Info(std::string("No game controller support: ") + SDL_GetError());
    {
        GameControllers controllers;
        controllers.OpenAll();
        RumbleScope rumble(controllers);
        engine::World world;
        world.screen = window->Metrics().ToScreen();

        LoopOptions loop;
        loop.screenshot = options.screenshot;
        loop.after = options.after;
        // The game's loading screen plays no sound, so the sound device (probing for one takes
        // milliseconds) opens once that screen is up; the tools open it before they start.
        const bool game = !options.benchRender && options.view.empty() && !options.script;
        if (game)
            loop.afterFirstPresent = [&world] { OpenSound(world); };
        else
            OpenSound(world);
        if (options.benchRender) {
            code = RunRenderBench(*window, *renderer, world, options.screenshot);
        } else if (!options.view.empty()) {
            code = RunViewTool(*window, *renderer, controllers, world, options.view,
                               options.viewExtras, loop);
        } else {
            game::Boot(world);
            if (options.afterBoot) options.afterBoot(world);
            code = options.script ? RunScriptedLoop(*window, *renderer, world, *options.script,
                                                    options.scriptFrameLimit)
                                  : RunFrameLoop(*window, *renderer, controllers, world, loop);
        }
    }
    renderer.reset();
    window.reset();
    SDL_Quit();
    return code;
}

}  // namespace frontend
