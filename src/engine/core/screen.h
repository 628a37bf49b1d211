// The size of what the game is drawn into, in pixels (the window's drawable size; headless runs
// keep the portrait default). Viewport and canvas conversions read it.
#pragma once

namespace engine {

struct Screen {
    int width = 540;
    int height = 960;
    float Aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

}  // namespace engine
