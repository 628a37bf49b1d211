// Points of UI elements in canvas units and in one another's local space, across nested
// anchors, pivots, transform scales and screens of other sizes and aspects.
#include "engine/ui/rect_space.h"

#include <gtest/gtest.h>

#include <cmath>

#include "ui_fixture.h"

namespace {

using namespace engine;

void ExpectPoint(Vec2 actual, Vec2 expected, float eps = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

// A top bar holding a gem counter at its right end, and a board stretched over the lower half
// holding a gem; every level has its own anchors, pivot and transform.
class RectSpaceTest : public ui_test::UiFixture {
protected:
    RectSpaceTest() {
        bar = Element("Bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 200});
        bar->transform.SetLocalScale({0.8f, 0.8f, 1});
        counter = Element("Counter", bar, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {160, 80});
        counter->transform.SetLocalPosition({5, 7, 0});
        board = Element("Board", canvas, {0, 0}, {1, 0.5f}, {0.25f, 0.75f}, {10, 30}, {-100, -100});
        board->transform.SetLocalScale({1.5f, 2, 1});
        gem = Element("Gem", board, {0.2f, 0.3f}, {0.2f, 0.3f}, {0, 0}, {12, -8}, {50, 40});
        gem->transform.SetLocalScale({0.5f, 0.5f, 1});
    }

    GameObject* Element(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                        Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta) {
        GameObject* o = world.scene.CreateObject(name, &parent->transform);
        auto* r = o->AddComponent<RectLayout>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->anchoredPosition = anchoredPosition;
        r->sizeDelta = sizeDelta;
        return o;
    }

    GameObject* bar = nullptr;
    GameObject* counter = nullptr;
    GameObject* board = nullptr;
    GameObject* gem = nullptr;
};

const struct ScreenCase {
    engine::Screen screen;
    Vec2 counterPivot;  // worked out by hand from the layout rules
} SCREENS[] = {
    {{1080, 1920}, {936, 1825.6f}},
    {{1440, 2560}, {936, 1825.6f}},  // another scale, the same canvas units
    {{720, 1600}, {936, 2305.6f}},   // a taller canvas (1080 × 2400) moves the top bar up
};

TEST_F(RectSpaceTest, LocalPointsMeetTheLaidOutRectsOnEveryScreen) {
    for (const ScreenCase& c : SCREENS) {
        SCOPED_TRACE(::testing::Message() << c.screen.width << "x" << c.screen.height);
        ExpectPoint(LocalToCanvas(*counter, {}, c.screen), c.counterPivot);
        // A fixed-size element spans -pivot · size .. (1 - pivot) · size in its own space.
        for (GameObject* o : {counter, gem}) {
            const RectLayout& r = *o->GetComponent<RectLayout>();
            const UiRect rect = r.Rect(c.screen);
            ExpectPoint(LocalToCanvas(*o, -r.pivot * r.sizeDelta, c.screen), rect.Min());
            ExpectPoint(LocalToCanvas(*o, (1.0f - r.pivot) * r.sizeDelta, c.screen), rect.Max());
        }
        ExpectPoint(LocalToCanvas(*canvas, {}, c.screen), CanvasSize(c.screen) * 0.5f);
    }
}

TEST_F(RectSpaceTest, PointsRoundTripBetweenNestedRectsAndTheCanvas) {
    for (const ScreenCase& c : SCREENS) {
        SCOPED_TRACE(::testing::Message() << c.screen.width << "x" << c.screen.height);
        for (Vec2 p : {Vec2(0), Vec2(-25, 13), Vec2(300, -410)}) {
            for (GameObject* o : {bar, counter, board, gem})
                ExpectPoint(CanvasToLocal(*o, LocalToCanvas(*o, p, c.screen), c.screen), p);
            const Vec2 inCounter = LocalToLocal(*gem, *counter, p, c.screen);
            ExpectPoint(LocalToLocal(*counter, *gem, inCounter, c.screen), p);
            ExpectPoint(LocalToCanvas(*counter, inCounter, c.screen),
                        LocalToCanvas(*gem, p, c.screen));
        }
        // Units: the gem counts 0.75 canvas units per unit across (1.5 · 0.5), 1 up (2 · 0.5),
        // the counter 0.8; so the gem's (10, 10) is (9.375, 12.5) of the counter's.
        const Vec2 a = LocalToLocal(*gem, *counter, {}, c.screen);
        const Vec2 b = LocalToLocal(*gem, *counter, {10, 10}, c.screen);
        ExpectPoint(b - a, {9.375f, 12.5f});
    }
}

TEST_F(RectSpaceTest, AnAnchoredPositionBringsAnIconOntoAnotherParentsWidget) {
    for (const ScreenCase& c : SCREENS) {
        SCOPED_TRACE(::testing::Message() << c.screen.width << "x" << c.screen.height);
        auto* gemRect = gem->GetComponent<RectLayout>();
        const Vec2 start = gemRect->anchoredPosition;
        const Vec2 target = LocalToCanvas(*counter, {}, c.screen);
        const Vec2 end = AnchoredPositionAt(*gemRect, target, c.screen);
        gemRect->anchoredPosition = end;
        ExpectPoint(LocalToCanvas(*gem, {}, c.screen), target);

        // The same move made by the transform instead lands on the same point.
        gemRect->anchoredPosition = start;
        gem->transform.SetLocalPosition(Vec3(end - start, 0));
        ExpectPoint(LocalToCanvas(*gem, {}, c.screen), target);
        gem->transform.SetLocalPosition({});
    }
}

TEST_F(RectSpaceTest, AnAxisScaledToNothingAnswersZeroNotInfinity) {
    gem->transform.SetLocalScale({0, 0.5f, 1});
    const Vec2 p = CanvasToLocal(*gem, {700, 300}, world.screen);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_TRUE(std::isfinite(p.y));
    board->transform.SetLocalScale({0, 2, 1});
    const Vec2 at = AnchoredPositionAt(*gem->GetComponent<RectLayout>(), {700, 300}, world.screen);
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
}

}  // namespace
