// Canvas units and how they map to the viewport and to screen pixels.
//
// The canvas is a 1080 × 1920 portrait reference whose width is scaled to the screen's width, so
// it is taller or shorter than 1920 units with the screen's aspect.
#pragma once

#include "engine/core/math.h"
#include "engine/core/screen.h"

namespace engine {

class Scene;

constexpr float CANVAS_REFERENCE_WIDTH = 1080.0f;
constexpr float CANVAS_REFERENCE_HEIGHT = 1920.0f;

// Screen pixels per canvas unit. A screen without area (a minimised window) counts as the
// reference itself, so layouts never divide by zero.
float CanvasScaleFactor(const Screen& screen);
// The canvas in canvas units: 1080 wide, 1080 · height / width high.
Vec2 CanvasSize(const Screen& screen);

// Viewport (0, 0) bottom-left .. (1, 1) top-right to canvas units, and back.
Vec2 ViewportToCanvas(Vec2 viewport, const Screen& screen);
Vec2 CanvasToViewport(Vec2 canvas, const Screen& screen);
// Canvas units to screen pixels, origin bottom-left (the renderer's last step).
Vec2 CanvasToPixels(Vec2 canvas, const Screen& screen);

// The screen of the world that made `scene`, or the default portrait screen for a scene of no
// world (a private one).
const Screen& ScreenOf(const Scene& scene);

}  // namespace engine
