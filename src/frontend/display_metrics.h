// Window points versus drawable pixels: what a high-DPI window needs to turn pointer positions
// into viewport points and to size the picture.
#pragma once

#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace frontend {

struct DisplayMetrics {
    // SDL reports pointer positions in window coordinates (points), while GL draws into the
    // drawable, which has more pixels on a high-DPI display.
    int windowWidth = 540;
    int windowHeight = 960;
    int drawableWidth = 540;
    int drawableHeight = 960;

    // Drawable pixels per window point along each axis (1 when the window has no area yet).
    engine::Vec2 PixelScale() const;
    // A window point (origin top-left, y down) as a viewport point (origin bottom-left, y up),
    // clamped into 0..1 so a drag that leaves the window stays on its edge.
    engine::Vec2 WindowToViewport(float x, float y) const;
    // A touch position SDL gives as 0..1 of the window from its top-left.
    static engine::Vec2 TouchToViewport(float x, float y);
    // The engine's screen: the drawable, since that is what the picture and the canvas fill.
    engine::Screen ToScreen() const { return {drawableWidth, drawableHeight}; }
    bool HasArea() const { return drawableWidth > 0 && drawableHeight > 0; }
};

}  // namespace frontend
