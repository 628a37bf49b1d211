// Wiring of the desktop services around one World: window and renderer, font, sound, rumble,
// then the mode the options ask for.
#include "frontend/desktop_window.h"

#include <SDL.h>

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

// Restores the recording vibration backend when the controllers it drives go away.
struct RumbleScope {
    explicit RumbleScope(const GameControllers& controllers) {
        engine::Platform().SetVibrationBackend(std::make_unique<ControllerRumble>(controllers));
    }
    ~RumbleScope() { engine::Platform().SetVibrationBackend(nullptr); }
};

}  // namespace

int RunDesktopWindow(const WindowOptions& options) {
    int code = 0;
    auto window = SdlWindow::Open(options.title, options.width, options.height, code);
    if (!window) {
        SDL_Quit();
        return code;
    }
    std::string error;
    auto renderer = GlRenderer::Create(window->Dialect(), OpenUiFont(), error);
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
        if (auto audio = OpenAlBackend::Open())
            world.audio.SetBackend(std::move(audio));
        else
            engine::log::Info("No audio device; the game runs without sound");

        LoopOptions loop;
        loop.screenshot = options.screenshot;
        loop.after = options.after;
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
