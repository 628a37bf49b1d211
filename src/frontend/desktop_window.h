// The desktop window: SDL2 + an OpenGL 3.3 core context.
#pragma once

#include <string>

namespace frontend {

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Tideline";
};

// Opens the window and runs until it is closed. Returns the process exit code; 2 when no
// display can be opened (the message says to use --headless).
int RunDesktopWindow(const WindowOptions& options);

}  // namespace frontend
