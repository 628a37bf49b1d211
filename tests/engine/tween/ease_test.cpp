// The ease curves at a few points, and the ease a tween gets when none is set.
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace {

using engine::Ease;

// Checks EvaluateEase against a table of points, each an ease, a time and the expected value, and
// then checks the default ease by running a tween in a world. The table calls the function
// directly, while the default shows only in the value the tween has reached half way.
struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseCurve : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseCurve, MatchesItsFormula) {
    const EaseCase c = GetParam();
    EXPECT_NEAR(engine::EvaluateEase(c.ease, c.t), c.expected, 1e-6f);
}

const float PI = 3.14159265f;

// The quad values follow from t * t and 1 - (1 - t) * (1 - t): at 0.75 they give 0.5625 and 1 -
// 0.0625 = 0.9375.
INSTANTIATE_TEST_SUITE_P(
    Points, EaseCurve,
    ::testing::Values(
        // Every curve pins both ends.
        EaseCase{Ease::LINEAR, 0.0f, 0.0f}, EaseCase{Ease::LINEAR, 1.0f, 1.0f},
        EaseCase{Ease::IN_SINE, 0.0f, 0.0f}, EaseCase{Ease::IN_SINE, 1.0f, 1.0f},
        EaseCase{Ease::OUT_SINE, 0.0f, 0.0f}, EaseCase{Ease::OUT_SINE, 1.0f, 1.0f},
        EaseCase{Ease::IN_QUAD, 0.0f, 0.0f}, EaseCase{Ease::IN_QUAD, 1.0f, 1.0f},
        EaseCase{Ease::OUT_QUAD, 0.0f, 0.0f}, EaseCase{Ease::OUT_QUAD, 1.0f, 1.0f},
        // In between, in-curves lag and out-curves lead.
        EaseCase{Ease::LINEAR, 0.25f, 0.25f}, EaseCase{Ease::LINEAR, 0.5f, 0.5f},
        EaseCase{Ease::IN_SINE, 0.25f, 1.0f - std::cos(PI / 8.0f)},
        EaseCase{Ease::IN_SINE, 0.5f, 1.0f - std::sqrt(0.5f)},
        EaseCase{Ease::OUT_SINE, 0.25f, std::sin(PI / 8.0f)},
        EaseCase{Ease::OUT_SINE, 0.5f, std::sqrt(0.5f)}, EaseCase{Ease::IN_QUAD, 0.25f, 0.0625f},
        EaseCase{Ease::IN_QUAD, 0.5f, 0.25f}, EaseCase{Ease::IN_QUAD, 0.75f, 0.5625f},
        EaseCase{Ease::OUT_QUAD, 0.25f, 0.4375f}, EaseCase{Ease::OUT_QUAD, 0.5f, 0.75f},
        EaseCase{Ease::OUT_QUAD, 0.75f, 0.9375f}));

TEST(DefaultEase, IsOutQuad) {
    engine::World world;
    float value = 0.0f;
    auto tween = engine::tween::To(
        engine::NO_OWNER, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f);
    // 15 of 30 frames put t at 0.5, where OUT_QUAD gives 1 - 0.25 = 0.75. LINEAR would give 0.5
    // and OUT_SINE about 0.707, so this point tells them apart.
    world.Steps(15);  // half way
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    world.Steps(15);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
}

}  // namespace
