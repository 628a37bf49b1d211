// Test fixture for UI: a World with one canvas, element helpers and pointer input.
//
// The screen is 1080 × 1920, so one canvas unit is one pixel; the pointer goes through the real
// frame loop.
#pragma once

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_layout.h"
#include "engine/world.h"

namespace ui_test {

using namespace engine;

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        world.screen = {1080, 1920};
        canvas = world.scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
    }

    // An element placed by its bottom-left corner in its parent's rect.
    GameObject* Box(const char* name, GameObject* parent, UiRect r) {
        GameObject* o = world.scene.CreateObject(name, &parent->transform);
        auto* rect = o->AddComponent<RectLayout>();
        rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0.0f);
        rect->anchoredPosition = r.Min();
        rect->sizeDelta = r.Size();
        return o;
    }
    // A box that takes pointer hits.
    GameObject* Panel(const char* name, GameObject* parent, UiRect r) {
        GameObject* o = Box(name, parent, r);
        o->AddComponent<Image>();
        return o;
    }

    Vec2 Viewport(Vec2 canvasPoint) const { return CanvasToViewport(canvasPoint, world.screen); }
    void Down(Vec2 p) { world.input.QueuePointerDown(Viewport(p)); }
    void Move(Vec2 p) { world.input.QueuePointerMove(Viewport(p)); }
    void Up(Vec2 p) { world.input.QueuePointerUp(Viewport(p)); }
    // Press and release within one frame.
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
        world.Step();
    }

    World world;
    GameObject* canvas = nullptr;
};

}  // namespace ui_test
