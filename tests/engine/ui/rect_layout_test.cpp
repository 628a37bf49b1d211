// Rect layout inside a parent, the canvas size and scale per screen, and viewport conversions.
#include "engine/ui/rect_layout.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_space.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

// Compares the four fields one by one with a small tolerance, because layout runs in float. A
// mismatch doesn't stop the test, so one bad rect reports each wrong field; the SCOPED_TRACE in
// the table tests says which case it came from.
void ExpectRect(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// One row of the layout table: the five inputs a RectLayout is given and the rect it should then
// answer. `expected` is in the same space as the parent rect, with x and y at the bottom-left
// corner and y pointing up.
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect expected;
};

class RectLayoutTest : public ui_test::UiFixture {};

// The expected rects follow one rule per axis. Size is the anchor span plus sizeDelta; the pivot
// sits at its own fraction of the anchor span, moved by anchoredPosition; the corner lies pivot ·
// size below that. For the bottom bar across: size 400 - 20 = 380, pivot at 100 + 0.5 · 400 = 300,
// left edge at 300 - 0.5 · 380 = 110.
TEST_F(RectLayoutTest, LaysOutInsideTheParentRect) {
    const UiRect parent{100, 200, 400, 600};  // top-right corner at (500, 800)
    const LayoutCase cases[] = {
        {"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 600}},
        {"stretch, grown", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, -40}, {90, 220, 420, 560}},
        {"centred fixed size",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         {250, 475, 100, 50}},
        {"centred, moved",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {30, -40},
         {100, 100},
         {280, 410, 100, 100}},
        {"pivot bottom-left at top-right anchor",
         {1, 1},
         {1, 1},
         {0, 0},
         {-10, -10},
         {50, 50},
         {490, 790, 50, 50}},
        {"pivot top-right at top-right anchor",
         {1, 1},
         {1, 1},
         {1, 1},
         {0, 0},
         {50, 50},
         {450, 750, 50, 50}},
        {"pivot top-left at bottom-left anchor",
         {0, 0},
         {0, 0},
         {0, 1},
         {0, 0},
         {50, 50},
         {100, 150, 50, 50}},
        {"bottom bar: stretched across, fixed height",
         {0, 0},
         {1, 0},
         {.5f, 0},
         {0, 10},
         {-20, 80},
         {110, 210, 380, 80}},
        {"anchors a quarter in",
         {.25f, .25f},
         {.75f, .75f},
         {0, 0},
         {0, 0},
         {0, 0},
         {200, 350, 200, 300}},
    };
    // The object needs no parent, as LayoutIn is handed the parent rect. It serves all the cases,
    // so each round must write all five fields or values from the case before would leak in.
    GameObject* o = world.scene.CreateObject("o");
    auto* rect = o->AddComponent<RectLayout>();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->anchoredPosition = c.anchoredPosition;
        rect->sizeDelta = c.sizeDelta;
        ExpectRect(rect->LayoutIn(parent), c.expected);
    }
}

// The first offset is measured from the lower-left anchor and the second from the upper-right one,
// so negative values there pull the edge inwards: the width loses 10 + 30 and the height 20 + 40.
TEST_F(RectLayoutTest, OffsetsInsetAStretchedElementWhateverItsPivot) {
    GameObject* o = world.scene.CreateObject("o", &canvas->transform);
    auto* rect = o->AddComponent<RectLayout>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    for (Vec2 pivot : {Vec2(0.5f), Vec2(0.0f), Vec2(1.0f, 0.2f)}) {
        // Set before the offsets, because the anchoredPosition that gives these insets depends on
        // the pivot: across, it is 10 for pivot 0, -10 for 0.5 and -30 for 1. A pivot changed
        // afterwards would shift the rect.
        rect->pivot = pivot;
        rect->SetOffsets({10, 20}, {-30, -40});
        ExpectRect(rect->Rect(), {10, 20, 1080 - 40, 1920 - 60});
    }
}

TEST_F(RectLayoutTest, NestedElementsFollowTheirAncestorsAndTheirTransforms) {
    GameObject* panel = world.scene.CreateObject("panel", &canvas->transform);
    auto* panelRect = panel->AddComponent<RectLayout>();
    panelRect->sizeDelta = {600, 800};  // centred: (240, 560) .. (840, 1360)
    GameObject* group = world.scene.CreateObject("group", &panel->transform);  // no RectLayout
    GameObject* inner = world.scene.CreateObject("inner", &group->transform);
    auto* innerRect = inner->AddComponent<RectLayout>();
    innerRect->anchorMin = {0, 0};
    innerRect->anchorMax = {1, 1};
    innerRect->SetOffsets({50, 50}, {-50, -50});

    ExpectRect(panelRect->Rect(), {240, 560, 600, 800});
    // The group has no rect of its own, so the inner element is laid out against the panel: 240 +
    // 50 = 290 and 600 - 100 = 500.
    ExpectRect(innerRect->Rect(), {290, 610, 500, 700});

    // Scale about the panel's pivot (its centre, 540, 960) reaches the children.
    panel->transform.SetLocalScale({0.5f, 0.5f, 1.0f});
    // Distances from the pivot halve: 540 + (290 - 540) · 0.5 = 415 across and 960 + (610 - 960) ·
    // 0.5 = 785 up.
    ExpectRect(innerRect->Rect(), {415, 785, 250, 350});
    // A local position moves in canvas units of the parent, whatever the element's own scale.
    panel->transform.SetLocalPosition({100, 0, 0});
    // The full 100 is added, not 50: the panel's scale doesn't shrink its own move.
    ExpectRect(innerRect->Rect(), {515, 785, 250, 350});
    // Both extreme corners count as inside; one unit left of the edge does not.
    EXPECT_TRUE(innerRect->ContainsCanvasPoint({515, 785}));
    EXPECT_TRUE(innerRect->ContainsCanvasPoint({765, 1135}));
    EXPECT_FALSE(innerRect->ContainsCanvasPoint({514, 900}));
    // The canvas object's own placement never moves the canvas.
    canvas->transform.SetLocalPosition({300, 300, 0});
    ExpectRect(panelRect->Rect(), {490, 760, 300, 400});
}

TEST_F(RectLayoutTest, CanvasKeepsTheReferenceWidthAndTakesItsHeightFromTheAspect) {
    struct ScreenCase {
        Screen screen;
        float scale;
        float height;
    };
    // The scale is the screen width over 1080, and the canvas height is the screen height divided
    // by that scale. For the tablet that is 2048 · 1080 / 1536 = 1440.
    const ScreenCase cases[] = {
        {{1080, 1920}, 1.0f, 1920.0f},               // the reference
        {{540, 960}, 0.5f, 1920.0f},                 // same aspect, half the pixels
        {{1080, 2400}, 1.0f, 2400.0f},               // taller phone
        {{1536, 2048}, 1536.0f / 1080.0f, 1440.0f},  // 4:3 tablet: shorter canvas
        {{1920, 1080}, 1920.0f / 1080.0f, 607.5f},   // landscape window
        {{0, 0}, 1.0f, 1920.0f},  // minimised: the reference, no division by zero
    };
    GameObject* full = Box("full", canvas, {});
    auto* rect = full->GetComponent<RectLayout>();
    rect->anchorMax = {1, 1};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + "x" + std::to_string(c.screen.height));
        // Rect() and ScaleFactor() take no screen here, so the world's must change before they are
        // asked. CanvasScaleFactor and CanvasSize get the same screen as an argument, and both
        // routes have to agree.
        world.screen = c.screen;
        EXPECT_NEAR(CanvasScaleFactor(c.screen), c.scale, 1e-5f);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_EQ(CanvasSize(c.screen), Vec2(1080.0f, c.height));
        ExpectRect(rect->Rect(), {0, 0, 1080, c.height});
    }
}

TEST(CanvasSpaceTest, ViewportAndCanvasPointsConvertBothWays) {
    const Screen tall{540, 1200};  // canvas 1080 × 2400 at half a pixel per unit
    EXPECT_EQ(ViewportToCanvas({0.5f, 0.25f}, tall), Vec2(540, 600));
    EXPECT_EQ(ViewportToCanvas({0, 0}, tall), Vec2(0, 0));
    EXPECT_EQ(ViewportToCanvas({1, 1}, tall), Vec2(1080, 2400));
    // Each axis divides by its own canvas length: 270 / 1080 and 1800 / 2400.
    EXPECT_EQ(CanvasToViewport({270, 1800}, tall), Vec2(0.25f, 0.75f));
    EXPECT_EQ(CanvasToPixels({1080, 2400}, tall), Vec2(540, 1200));
}

}  // namespace
