// Trail points: recorded as the object moves, dropped when older than the trail's time.
#include "engine/render/trail_renderer.h"

#include <gtest/gtest.h>

#include "engine/world.h"

namespace {

using engine::TrailRenderer;
using engine::Vec3;

// Checks which points a TrailRenderer keeps as its object moves, and the width and colour it gives
// at an age. The fixture sets a lifetime of 0.2 s and a spacing of 0.1 units; Swim moves the
// object before each world step, so the step sees the new position. The expected counts rest on
// frames of 1/30 s.
class TrailRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        trail = world.scene.CreateObject("Swimmer")->AddComponent<TrailRenderer>();
        trail->time = 0.2f;
        trail->minVertexDistance = 0.1f;
    }
    void Swim(int frames, float step) {
        for (int i = 0; i < frames; ++i) {
            trail->transform->SetPosition(trail->transform->Position() + Vec3(-step, 0, 0));
            world.Step();
        }
    }
    engine::World world;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, KeepsOnlyPointsYoungerThanItsTime) {
    Swim(30, 0.5f);
    const auto points = trail->Points();
    ASSERT_EQ(points.size(), 6u);  // ages 0, 1/30 .. 5/30 s
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_LT(points[i].age, trail->time);
        if (i > 0) {
            EXPECT_LT(points[i].age, points[i - 1].age);  // oldest first
        }
    }
    EXPECT_EQ(points.back().position, trail->transform->Position());
    EXPECT_FLOAT_EQ(points.back().age, 0);
}

TEST_F(TrailRendererTest, RecordsOnlyAfterMovingFarEnough) {
    trail->time = 1;
    Swim(10, 0.04f);  // 0.4 units: a point every third frame
    // Points land at x = -0.04, -0.16, -0.28 and -0.4: 0.08 from the last point is too near, 0.12
    // is enough.
    ASSERT_EQ(trail->Points().size(), 4u);
    EXPECT_NEAR(trail->Points()[1].position.x, -0.16f, 1e-4f);
    EXPECT_NEAR(trail->Points().back().position.x, -0.4f, 1e-4f);
}

TEST_F(TrailRendererTest, StopsRecordingWhenNotEmittingAndClears) {
    Swim(3, 0.5f);
    trail->emitting = false;
    Swim(3, 0.5f);
    // Three frames on, the points are 3/30 to 5/30 s old, still under 0.2; four more frames make
    // the youngest 7/30 s old.
    EXPECT_EQ(trail->Points().size(), 3u);
    Swim(4, 0.5f);
    EXPECT_TRUE(trail->Points().empty());  // the old ones ran out

    trail->emitting = true;
    Swim(3, 0.5f);
    trail->Clear();
    EXPECT_TRUE(trail->Points().empty());
    Swim(1, 0.5f);
    EXPECT_EQ(trail->Points().size(), 1u);  // starts afresh where it is
}

TEST_F(TrailRendererTest, WidthAndColourNarrowAndFadeWithAge) {
    trail->startWidth = 0.4f;
    trail->endWidth = 0;
    trail->startColor = {1, 1, 1, 1};
    trail->endColor = {0, 0, 1, 0};
    EXPECT_FLOAT_EQ(trail->WidthAt(0), 0.4f);
    EXPECT_FLOAT_EQ(trail->WidthAt(0.1f), 0.2f);
    // An age past the lifetime gets the end width; carried on in a straight line it would be -1.6.
    EXPECT_FLOAT_EQ(trail->WidthAt(1), 0);
    EXPECT_EQ(trail->ColorAt(0.1f), (engine::Color{0.5f, 0.5f, 1, 0.5f}));
}

}  // namespace
