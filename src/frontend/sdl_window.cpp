// SDL video start-up, GL context creation and the checks that give one clear message.
#include "frontend/sdl_window.h"

#include <epoxy/gl.h>

#include <cstdlib>

#include "engine/platform/log.h"
#include "frontend/quiet_stderr.h"

namespace frontend {

namespace {
constexpr const char* HEADLESS_HINT = "Run `tideline --headless` to play without a window.";
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height,
                                           int& exitCode) {
    exitCode = 0;
    int initialised = 0;
    {
        // SDL's drivers say on the console why each display they try is missing.
        QuietStderr quiet;
        initialised = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (initialised != 0) {
        engine::log::Error(std::string("No display available (") + SDL_GetError() + "). " +
                           HEADLESS_HINT);
        exitCode = NO_DISPLAY;
        return nullptr;
    }
    // Without an explicit choice, SDL may fall back to a framebuffer or off-screen driver; a
    // desktop game wants a real display server.
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    if (!std::getenv("SDL_VIDEODRIVER") && driver != "x11" && driver != "wayland") {
        engine::log::Error(std::string("No display available (no X11 or Wayland session). ") +
                           HEADLESS_HINT);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        exitCode = NO_DISPLAY;
        return nullptr;
    }

    auto window = std::unique_ptr<SdlWindow>(new SdlWindow());
    std::string coreWhy;
    const Opened core = window->OpenWith(ShaderDialect::GL33, title, width, height, coreWhy);
    if (core != Opened::YES) {
        if (core == Opened::NO_WINDOW) {
            engine::log::Error("Cannot open the game window (" + coreWhy + "). " + HEADLESS_HINT);
            exitCode = NO_DISPLAY;
            return nullptr;
        }
        // Drivers without desktop GL 3.3 (older or embedded ones) often have ES 3.0, the API
        // the phone build draws with.
        window->Close();
        std::string esWhy;
        if (window->OpenWith(ShaderDialect::GLES300, title, width, height, esWhy) != Opened::YES) {
            engine::log::Error(
                "Neither OpenGL 3.3 core nor OpenGL ES 3.0 is available on this "
                "display (" +
                coreWhy + "; " + esWhy +
                "). Update the graphics driver, or run `tideline --headless`.");
            exitCode = NO_OPENGL;
            return nullptr;
        }
        engine::log::Warning("OpenGL 3.3 core is not available on this display (" + coreWhy +
                             "); drawing with OpenGL ES 3.0");
    }
    window->SetVsync(true);
    engine::log::Info(std::string("OpenGL ") +
                      reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return window;
}

SdlWindow::Opened SdlWindow::OpenWith(ShaderDialect dialect, const std::string& title, int width,
                                      int height, std::string& why) {
    const bool es = dialect == ShaderDialect::GLES300;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // blob shadows darken each pixel once
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                               height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        why = SDL_GetError();
        return Opened::NO_WINDOW;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        why = SDL_GetError();
        return Opened::NO_CONTEXT;
    }
    const bool enough = es ? !epoxy_is_desktop_gl() && epoxy_gl_version() >= 30
                           : epoxy_is_desktop_gl() && epoxy_gl_version() >= 33;
    if (!enough) {
        why = "the driver offers less";
        return Opened::NO_CONTEXT;
    }
    dialect_ = dialect;
    return Opened::YES;
}

void SdlWindow::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
}

SdlWindow::~SdlWindow() {
    Close();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

DisplayMetrics SdlWindow::Metrics() const {
    DisplayMetrics m;
    SDL_GetWindowSize(window_, &m.windowWidth, &m.windowHeight);
    SDL_GL_GetDrawableSize(window_, &m.drawableWidth, &m.drawableHeight);
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) m.drawableWidth = m.drawableHeight = 0;
    return m;
}

void SdlWindow::ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlWindow::SetVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace frontend
