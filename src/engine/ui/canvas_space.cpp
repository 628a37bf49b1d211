// Canvas units and their mapping to the screen.
#include "engine/ui/canvas_space.h"

#include "engine/scene/scene.h"

namespace engine {

namespace {
bool HasArea(const Screen& screen) { return screen.width > 0 && screen.height > 0; }
}  // namespace

float CanvasScaleFactor(const Screen& screen) {
    // A screen 540 pixels wide gives 0.5 pixels per unit; height plays no part.
    return HasArea(screen) ? static_cast<float>(screen.width) / CANVAS_REFERENCE_WIDTH : 1.0f;
}

Vec2 CanvasSize(const Screen& screen) {
    if (!HasArea(screen)) return {CANVAS_REFERENCE_WIDTH, CANVAS_REFERENCE_HEIGHT};
    // The cast keeps the division in floating point: 720 × 1440 pixels gives 1080 × 2160 units.
    return {CANVAS_REFERENCE_WIDTH,
            CANVAS_REFERENCE_WIDTH * static_cast<float>(screen.height) / screen.width};
}

Vec2 ViewportToCanvas(Vec2 viewport, const Screen& screen) { return viewport * CanvasSize(screen); }

// CanvasSize is positive on both axes even for an empty screen, so this never divides by zero.
Vec2 CanvasToViewport(Vec2 canvas, const Screen& screen) { return canvas / CanvasSize(screen); }

Vec2 CanvasToPixels(Vec2 canvas, const Screen& screen) {
    return canvas * CanvasScaleFactor(screen);
}

const Screen& ScreenOf(const Scene& scene) {
    // Static because a reference to it is returned and must outlive the call.
    static const Screen fallback;
    const Screen* screen = scene.Services().screen;
    return screen ? *screen : fallback;
}

}  // namespace engine
