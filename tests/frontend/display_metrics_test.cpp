// Window points, drawable pixels and viewport points on ordinary and high-DPI windows.
#include "frontend/display_metrics.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

TEST(DisplayMetrics, PointerPositionsUseWindowPointsAtAnyPixelDensity) {
    struct Case {
        DisplayMetrics metrics;
        float x, y;
        engine::Vec2 viewport;
    };
    const Case cases[] = {
        {{540, 960, 540, 960}, 0, 0, {0, 1}},
        {{540, 960, 540, 960}, 540, 960, {1, 0}},
        {{540, 960, 1080, 1920}, 135, 720, {0.25f, 0.25f}},  // 2x: same points, same place
        {{400, 800, 600, 1200}, 200, 200, {0.5f, 0.75f}},    // 1.5x
        {{540, 960, 1080, 1920}, -10, 5000, {0, 0}},         // outside: clamped
    };
    for (const Case& c : cases) {
        const engine::Vec2 v = c.metrics.WindowToViewport(c.x, c.y);
        EXPECT_NEAR(v.x, c.viewport.x, 1e-5) << c.x << "," << c.y;
        EXPECT_NEAR(v.y, c.viewport.y, 1e-5) << c.x << "," << c.y;
    }
}

TEST(DisplayMetrics, TheScreenIsTheDrawableAndTheScaleItsRatio) {
    const DisplayMetrics hidpi{540, 960, 1080, 1920};
    EXPECT_EQ(hidpi.ToScreen().width, 1080);
    EXPECT_EQ(hidpi.ToScreen().height, 1920);
    EXPECT_EQ(hidpi.PixelScale(), engine::Vec2(2.0f, 2.0f));

    // A window without area yet (or minimised): no division by zero, the centre for pointers.
    const DisplayMetrics empty{0, 0, 0, 0};
    EXPECT_FALSE(empty.HasArea());
    EXPECT_EQ(empty.PixelScale(), engine::Vec2(1.0f, 1.0f));
    EXPECT_EQ(empty.WindowToViewport(10, 10), engine::Vec2(0.5f, 0.5f));
}

TEST(DisplayMetrics, TouchPositionsFlipToBottomLeftOrigin) {
    EXPECT_EQ(DisplayMetrics::TouchToViewport(0.25f, 0.0f), engine::Vec2(0.25f, 1.0f));
    EXPECT_EQ(DisplayMetrics::TouchToViewport(1.5f, 1.2f), engine::Vec2(1.0f, 0.0f));
}

}  // namespace
}  // namespace frontend
