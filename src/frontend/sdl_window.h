// The game window: SDL2 with an OpenGL 3.3 core context (or, where the driver has none, an
// OpenGL ES 3.0 one, which the shaders are also written for), portrait by default, resizable,
// high-DPI aware, with a desktop fullscreen toggle.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "frontend/display_metrics.h"
#include "frontend/shader_library.h"

namespace frontend {

class SdlWindow {
public:
    // Exit codes of the failures, so the caller can pass them on.
    static constexpr int NO_DISPLAY = 2;
    static constexpr int NO_OPENGL = 3;

    // Initialises SDL's video and opens the window. On failure logs one line that says what is
    // missing, returns null and sets `exitCode`.
    static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height,
                                           int& exitCode);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The shading language of the context: GL33, or GLES300 on the fallback.
    ShaderDialect Dialect() const { return dialect_; }
    DisplayMetrics Metrics() const;
    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen_; }
    // Waits for the display's refresh when `on` (when the driver can).
    void SetVsync(bool on);
    void Swap();

private:
    SdlWindow() = default;
    enum class Opened { YES, NO_WINDOW, NO_CONTEXT };
    // Opens the window with a context of `dialect`'s API; on failure `why` has SDL's reason.
    Opened OpenWith(ShaderDialect dialect, const std::string& title, int width, int height,
                    std::string& why);
    void Close();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
    ShaderDialect dialect_ = ShaderDialect::GL33;
};

}  // namespace frontend
