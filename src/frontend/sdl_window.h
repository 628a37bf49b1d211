// The game window: SDL2 with an OpenGL 3.3 core context, portrait by default, resizable,
// high-DPI aware, with a desktop fullscreen toggle.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "frontend/display_metrics.h"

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

    DisplayMetrics Metrics() const;
    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen_; }
    // Waits for the display's refresh when `on` (when the driver can).
    void SetVsync(bool on);
    void Swap();

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool fullscreen_ = false;
};

}  // namespace frontend
