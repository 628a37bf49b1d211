// Exact overlap tests: hand-worked cases around a yawed box, then the box and segment tests
// checked against independent reference computations on seeded random shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/closest_points.h"
#include "engine/physics/shape_overlap.h"

#include "test_shapes.h"

namespace {

using namespace engine;

using engine::testing::Box;
using engine::testing::RandomShapes;

TEST(ShapeOverlap, CasesAroundAYawedBox) {
    // A 2 x 2 x 2 box turned 45 degrees about y: its corners reach 1.414 along x and z, its
    // faces sit at distance 1 along the diagonals.
    const WorldShape yawed = Box(Vec3(0), Vec3(1), Vec3(0, 45, 0));
    struct Case {
        const char* name;
        WorldShape other;
        bool overlaps;
    };
    const Case cases[] = {
        {"sphere by the corner on x", SphereShape{Vec3(1.3f, 0, 0), 0.1f}, true},
        {"sphere off a diagonal face", SphereShape{Vec3(0.8f, 0, 0.8f), 0.1f}, false},
        {"sphere touching a diagonal face", SphereShape{Vec3(0.8f, 0, 0.8f), 0.14f}, true},
        {"box taking the corner", Box(Vec3(1.8f, 0, 0), Vec3(0.5f)), true},
        {"box off a diagonal face", Box(Vec3(1, 0, 1), Vec3(0.2f)), false},
        {"equally yawed box, faces apart", Box(Vec3(2.2f, 0, 0), Vec3(0.5f), Vec3(0, 45, 0)),
         false},
        {"equally yawed box, faces overlapping", Box(Vec3(2.0f, 0, 0), Vec3(0.5f), Vec3(0, 45, 0)),
         true},
        {"box above, pitched onto its edge", Box(Vec3(0, 1.6f, 0), Vec3(0.5f), Vec3(45, 0, 0)),
         true},
        {"box above, pitched, a bit higher", Box(Vec3(0, 1.8f, 0), Vec3(0.5f), Vec3(45, 0, 0)),
         false},
        {"capsule along z past the corner",
         CapsuleShape{Vec3(1.5f, 0, -3), Vec3(1.5f, 0, 3), 0.05f}, false},
        {"capsule along z near the corner", CapsuleShape{Vec3(1.5f, 0, -3), Vec3(1.5f, 0, 3), 0.1f},
         true},
        {"capsule end short of the face", CapsuleShape{Vec3(3, 0, 3), Vec3(1, 0, 1), 0.3f}, false},
        {"capsule end reaching the face", CapsuleShape{Vec3(3, 0, 3), Vec3(1, 0, 1), 0.45f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Overlaps(yawed, c.other), c.overlaps) << c.name;
        EXPECT_EQ(Overlaps(c.other, yawed), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(ShapeOverlap, RoundShapes) {
    struct Case {
        const char* name;
        WorldShape a, b;
        bool overlaps;
    };
    const CapsuleShape upright{Vec3(0, -1, 0), Vec3(0, 1, 0), 0.5f};
    const Case cases[] = {
        {"spheres apart", SphereShape{Vec3(0), 1}, SphereShape{Vec3(2.1f, 0, 0), 1}, false},
        {"spheres touching", SphereShape{Vec3(0), 1}, SphereShape{Vec3(2, 0, 0), 1}, true},
        {"sphere by the capsule side", upright, SphereShape{Vec3(0.7f, 0.9f, 0), 0.25f}, true},
        {"sphere past the cap", upright, SphereShape{Vec3(0.5f, 1.6f, 0), 0.2f}, false},
        {"sphere on the cap", upright, SphereShape{Vec3(0, 1.65f, 0), 0.2f}, true},
        {"crossed capsules", upright, CapsuleShape{Vec3(-2, 0, 0.9f), Vec3(2, 0, 0.9f), 0.45f},
         true},
        {"crossed capsules apart", upright,
         CapsuleShape{Vec3(-2, 0, 1.1f), Vec3(2, 0, 1.1f), 0.45f}, false},
        {"parallel capsules", upright, CapsuleShape{Vec3(0.9f, 0.5f, 0), Vec3(0.9f, 3, 0), 0.45f},
         true},
        {"capsules end to end", upright, CapsuleShape{Vec3(0, 2.6f, 0), Vec3(0, 4, 0), 0.5f},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.name;
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}

Vec3 Corner(const BoxShape& b, int bits) {
    Vec3 local;
    for (int i = 0; i < 3; ++i) local[i] = bits & (1 << i) ? b.halfExtents[i] : -b.halfExtents[i];
    return b.ToWorld(local);
}

// Independent reference: two solid boxes meet exactly when an edge of one meets the other
// (every vertex of their intersection lies on such an edge, or is a vertex inside the other).
float EdgeGapSq(const BoxShape& a, const BoxShape& b) {
    float best = 1e30f;
    for (int pass = 0; pass < 2; ++pass) {
        const BoxShape& from = pass == 0 ? a : b;
        const BoxShape& to = pass == 0 ? b : a;
        for (int v = 0; v < 8; ++v)
            for (int axis = 0; axis < 3; ++axis)
                if (!(v & (1 << axis)))
                    best = std::min(best, SegmentBoxDistanceSq(Corner(from, v),
                                                               Corner(from, v | (1 << axis)), to));
    }
    return best;
}

BoxShape Grown(BoxShape b, float by) {
    b.halfExtents += Vec3(by);
    return b;
}

TEST(ShapeOverlap, BoxesAgreeWithEdgeReference) {
    RandomShapes gen(7);
    int overlapping = 0, apart = 0;
    for (int i = 0; i < 3000; ++i) {
        const BoxShape a = gen.RandomBox();
        const BoxShape b = gen.RandomBox();
        // Skip near-touching pairs, where either answer is right.
        const bool expected = EdgeGapSq(a, b) == 0.0f;
        if (expected != (EdgeGapSq(Grown(a, -1e-3f), Grown(b, -1e-3f)) == 0.0f) ||
            expected != (EdgeGapSq(Grown(a, 1e-3f), Grown(b, 1e-3f)) == 0.0f))
            continue;
        ASSERT_EQ(Overlaps(a, b), expected) << "case " << i;
        (expected ? overlapping : apart)++;
    }
    // Both outcomes must be well represented for the check to mean anything.
    EXPECT_GT(overlapping, 500);
    EXPECT_GT(apart, 500);
}

TEST(ShapeOverlap, SegmentDistancesAgreeWithDenseSampling) {
    RandomShapes gen(11);
    constexpr int SAMPLES = 1000;
    for (int i = 0; i < 300; ++i) {
        const BoxShape box = gen.RandomBox();
        const Vec3 p0 = gen.Point(4), p1 = gen.Point(4), q0 = gen.Point(4), q1 = gen.Point(4);
        float sampledBox = 1e30f, sampledSeg = 1e30f;
        for (int k = 0; k <= SAMPLES; ++k) {
            const Vec3 p = p0 + (p1 - p0) * (static_cast<float>(k) / SAMPLES);
            sampledBox = std::min(sampledBox, glm::distance(p, ClosestPointOnBox(p, box)));
            sampledSeg = std::min(sampledSeg, glm::distance(p, ClosestPointOnSegment(p, q0, q1)));
        }
        // Distance is 1-Lipschitz along the segment, so the true minimum is within half a
        // sample spacing below the sampled one, and never above it.
        const float slack = 0.5f * glm::distance(p0, p1) / SAMPLES + 1e-4f;
        Vec3 onSeg, onBox;
        const float exactBox = std::sqrt(SegmentBoxDistanceSq(p0, p1, box, &onSeg, &onBox));
        EXPECT_LE(exactBox, sampledBox + 1e-4f) << "case " << i;
        EXPECT_GE(exactBox, sampledBox - slack) << "case " << i;
        EXPECT_NEAR(glm::distance(onSeg, onBox), exactBox, 1e-4f) << "case " << i;
        const float exactSeg = std::sqrt(SegmentSegmentDistanceSq(p0, p1, q0, q1));
        EXPECT_LE(exactSeg, sampledSeg + 1e-4f) << "case " << i;
        EXPECT_GE(exactSeg, sampledSeg - slack) << "case " << i;
    }
}

}  // namespace
