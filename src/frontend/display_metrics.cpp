// Point / pixel / viewport arithmetic of the window.
#include "frontend/display_metrics.h"

#include <algorithm>

namespace frontend {

engine::Vec2 DisplayMetrics::PixelScale() const {
    if (windowWidth <= 0 || windowHeight <= 0) return {1.0f, 1.0f};
    return {static_cast<float>(drawableWidth) / windowWidth,
            static_cast<float>(drawableHeight) / windowHeight};
}

// Dividing by the window's own point size cancels the pixel density, so the drawable size plays no
// part. In a 540 by 960 window, (135, 240) gives (0.25, 0.75). A window without area answers with
// its centre.
engine::Vec2 DisplayMetrics::WindowToViewport(float x, float y) const {
    if (windowWidth <= 0 || windowHeight <= 0) return {0.5f, 0.5f};
    return {std::clamp(x / windowWidth, 0.0f, 1.0f),
            std::clamp(1.0f - y / windowHeight, 0.0f, 1.0f)};
}

engine::Vec2 DisplayMetrics::TouchToViewport(float x, float y) {
    return {std::clamp(x, 0.0f, 1.0f), std::clamp(1.0f - y, 0.0f, 1.0f)};
}

}  // namespace frontend
