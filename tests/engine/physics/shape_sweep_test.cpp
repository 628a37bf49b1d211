// The swept overlap test: hand-worked moves into a gem-sized box, then every pair of shape
// kinds checked against dense sampling of the plain overlap test along seeded random moves.
#include <gtest/gtest.h>

#include <optional>

#include "engine/physics/shape_overlap.h"
#include "engine/physics/shape_sweep.h"

#include "test_shapes.h"

namespace {

using namespace engine;

using engine::testing::Box;
using engine::testing::RandomShapes;

WorldShape Shifted(WorldShape shape, const Vec3& by) {
    std::visit(
        [&](auto& s) {
            if constexpr (std::is_same_v<std::decay_t<decltype(s)>, CapsuleShape>) {
                s.a += by;
                s.b += by;
            } else {
                s.center += by;
            }
        },
        shape);
    return shape;
}

WorldShape Grown(WorldShape shape, float by) {
    std::visit(
        [&](auto& s) {
            if constexpr (std::is_same_v<std::decay_t<decltype(s)>, BoxShape>)
                s.halfExtents += Vec3(by);
            else
                s.radius += by;
        },
        shape);
    return shape;
}

// Where `moving` (given at the end of its move) stands at fraction t.
WorldShape At(const WorldShape& moving, const Vec3& motion, float t) {
    return Shifted(moving, motion * (t - 1.0f));
}

TEST(ShapeSweep, MovesIntoAGem) {
    // Every mover ends at x = -5 after coming 10 units along -x; the gem is a 0.4 box at the
    // origin. Where a touch is expected, it is the fraction at which the leading surface
    // reaches the gem's near face (or corner, for the turned gem).
    const Vec3 alongX(-10, 0, 0);
    const WorldShape gem = Box(Vec3(0), Vec3(0.2f));
    const WorldShape turnedGem = Box(Vec3(0), Vec3(0.2f), Vec3(0, 45, 0));
    const CapsuleShape swimmer{Vec3(-5.65f, 0, 0), Vec3(-4.35f, 0, 0), 0.25f};
    struct Case {
        const char* name;
        WorldShape moving;
        Vec3 motion;
        WorldShape still;
        std::optional<float> expected;
    };
    const Case cases[] = {
        {"sphere", SphereShape{Vec3(-5, 0, 0), 0.5f}, alongX, gem, (5 - 0.7f) / 10},
        {"box", Box(Vec3(-5, 0, 0), Vec3(0.25f)), alongX, gem, (5 - 0.45f) / 10},
        {"box into a turned gem", Box(Vec3(-5, 0, 0), Vec3(0.25f)), alongX, turnedGem,
         (5 - 0.25f - 0.2f * std::sqrt(2.0f)) / 10},
        {"capsule lying along the path", swimmer, alongX, gem, (5 - 0.65f - 0.25f - 0.2f) / 10},
        {"capsule across the path", CapsuleShape{Vec3(-5, 0, -1), Vec3(-5, 0, 1), 0.25f}, alongX,
         gem, (5 - 0.45f) / 10},
        {"gem moving into a still capsule", Box(Vec3(5, 0, 0), Vec3(0.2f)), Vec3(10, 0, 0),
         CapsuleShape{Vec3(2, 0, 0), Vec3(4, 0, 0), 0.25f}, (5 + 1.55f) / 10},
        {"sphere beside the path", SphereShape{Vec3(-5, 0, 0.5f), 0.25f}, alongX, gem,
         std::nullopt},
        {"capsule beside the path",
         CapsuleShape{swimmer.a + Vec3(0, 0.5f, 0), swimmer.b + Vec3(0, 0.5f, 0), 0.25f}, alongX,
         gem, std::nullopt},
        {"box beside the turned gem", Box(Vec3(-5, 0, 0.55f), Vec3(0.25f)), alongX, turnedGem,
         std::nullopt},
        {"stopping short", SphereShape{Vec3(1, 0, 0), 0.25f}, alongX, gem, std::nullopt},
        {"ending inside", SphereShape{Vec3(0.3f, 0, 0), 0.25f}, Vec3(-3, 0, 0), gem,
         (3.3f - 0.45f) / 3},
        {"starting inside", SphereShape{Vec3(-3, 0, 0), 0.25f}, Vec3(-3, 0, 0), gem, 0.0f},
        {"not moving, inside", SphereShape{Vec3(0.3f, 0, 0), 0.25f}, Vec3(0), gem, 0.0f},
        {"not moving, apart", SphereShape{Vec3(1, 0, 0), 0.25f}, Vec3(0), gem, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto got = FirstOverlapAlong(c.moving, c.motion, c.still);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (!got) continue;
        const float length = glm::length(c.motion);
        EXPECT_NEAR(*got, *c.expected, length > 0 ? 2 * SWEEP_TOLERANCE / length : 0.0f);
        EXPECT_TRUE(Overlaps(Grown(At(c.moving, c.motion, *got), 1e-5f), c.still));
    }
}

struct Sampled {
    bool any = false;
    float first = 1.0f;
};

constexpr int SAMPLES = 1500;

Sampled Sample(const WorldShape& moving, const Vec3& motion, const WorldShape& still) {
    for (int k = 0; k <= SAMPLES; ++k) {
        const float t = static_cast<float>(k) / SAMPLES;
        if (Overlaps(At(moving, motion, t), still)) return {true, t};
    }
    return {};
}

TEST(ShapeSweep, EveryPairOfShapesAgreesWithDenseSampling) {
    RandomShapes gen(23);
    for (int movingKind = 0; movingKind < 3; ++movingKind)
        for (int stillKind = 0; stillKind < 3; ++stillKind) {
            SCOPED_TRACE(::testing::Message() << "kinds " << movingKind << " onto " << stillKind);
            int touchedOnTheWay = 0, missed = 0;
            for (int i = 0; i < 150; ++i) {
                // Moves that pass by the still shape, through it or near it, from either side.
                const Vec3 end = gen.Point(3);
                const Vec3 start = -end * gen.Uniform(0.3f, 1.5f) + gen.Point(3.5f);
                const WorldShape moving = gen.Any(movingKind, end);
                const WorldShape still = gen.Any(stillKind, gen.Point(0.5f));
                const Vec3 motion = end - start;
                // Skip moves that only graze, where either answer is right: the sampled
                // answer must hold for the shapes a little smaller and a little larger.
                const Sampled nominal = Sample(moving, motion, still);
                const Sampled smaller = Sample(Grown(moving, -0.01f), motion, still);
                const Sampled larger = Sample(Grown(moving, 0.01f), motion, still);
                if (smaller.any != nominal.any || larger.any != nominal.any) continue;

                const auto got = FirstOverlapAlong(moving, motion, still);
                ASSERT_EQ(got.has_value(), nominal.any) << "case " << i;
                if (!got) {
                    ++missed;
                    continue;
                }
                if (*got > 0.0f && *got < 1.0f) ++touchedOnTheWay;
                // It touches where it says, no later than the first sample that touched, and
                // not before the slightly larger shape touched.
                EXPECT_TRUE(Overlaps(Grown(At(moving, motion, *got), 1e-5f), still))
                    << "case " << i;
                EXPECT_LE(*got, nominal.first + SWEEP_TOLERANCE / glm::length(motion) + 1e-6f)
                    << "case " << i;
                EXPECT_GE(*got, larger.first - 1.0f / SAMPLES - 1e-6f) << "case " << i;
            }
            // Both outcomes must be well represented for the check to mean anything.
            EXPECT_GT(touchedOnTheWay, 20);
            EXPECT_GT(missed, 20);
        }
}

}  // namespace
