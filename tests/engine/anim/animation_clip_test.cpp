// Curve sampling: linear, smooth and eased keys, rotations along the short arc, clamping at the
// ends; UI properties read at their own widths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animation_clip.h"

namespace {

using engine::AnimationCurve;
using engine::CurveInterpolation;
using engine::CurveProperty;
using engine::Json;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;

// Compares axis by axis, so a failure names the component that is off. The default tolerance suits
// values of a few units; the slope check below passes a wider one.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Angle in degrees between two rotations.
float AngleBetween(const Quat& a, const Quat& b) {
    // The absolute value makes q and -q count as one rotation, which they are. The cap at 1 guards
    // against rounding: a dot product just above 1 would make acos return NaN. Since the dot
    // product is the cosine of half the angle, the result is doubled.
    const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.0f * std::acos(d) * engine::RAD_TO_DEG;
}

// The first key sits at 0.2, not 0, so the table can also sample before the curve begins.
TEST(AnimationCurve, LinearVectorsAtKeysBetweenAndBeyond) {
    const AnimationCurve curve("Body", CurveProperty::POSITION, CurveInterpolation::LINEAR,
                               {0.2f, 0.6f, 1.0f}, {{0, 0, 0}, {2, 4, -2}, {2, 4, 6}});
    // 0.4 lies halfway between the keys at 0.2 and 0.6, giving half of (2, 4, -2). 0.7 lies a
    // quarter of the way from 0.6 to 1.0, so z is -2 + 8 * 0.25 = 0, while x and y stay put
    // because both keys agree on them.
    const struct {
        float time;
        Vec3 value;
    } cases[] = {
        {0.0f, {0, 0, 0}},  // before the first key: its value
        {0.2f, {0, 0, 0}}, {0.4f, {1, 2, -1}}, {0.6f, {2, 4, -2}},
        {0.7f, {2, 4, 0}}, {1.0f, {2, 4, 6}},  {1.5f, {2, 4, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        ExpectNear(curve.SampleVector(c.time), c.value);
    }
}

// Keys are given as Euler angles in degrees. Blending those numbers directly from 350 to 10 would
// swing through 180; the expected path is the 20° through 0.
TEST(AnimationCurve, RotationTakesTheShortWayAcrossTheWrap) {
    // A quarter of the 20° turn from 350 is 355. In the opposite direction, three quarters from 10
    // is 10 - 15 = -5, again 355. From 200 to 0 the short way climbs 160° through 360, so its
    // middle is 200 + 80 = 280.
    const struct {
        Vec3 from, to;
        float fraction;
        Vec3 expected;
    } cases[] = {
        {{0, 350, 0}, {0, 10, 0}, 0.5f, {0, 0, 0}},
        {{0, 350, 0}, {0, 10, 0}, 0.25f, {0, 355, 0}},
        {{0, 10, 0}, {0, 350, 0}, 0.75f, {0, 355, 0}},
        {{340, 0, 0}, {20, 0, 0}, 0.5f, {0, 0, 0}},
        {{0, 0, 0}, {90, 0, 0}, 0.5f, {45, 0, 0}},
        {{0, 0, 200}, {0, 0, 0}, 0.5f, {0, 0, 280}},  // 160° back the other way, not 200°
    };
    for (const auto& c : cases) {
        // The keys are two seconds apart, so a sampler that forgot to divide by the segment's
        // length would fail here.
        const AnimationCurve curve("Head", CurveProperty::ROTATION, CurveInterpolation::LINEAR,
                                   {0.0f, 2.0f}, {c.from, c.to});
        // Compares rotations, not Euler angles, because different triples can describe the same
        // orientation.
        EXPECT_LT(
            AngleBetween(curve.SampleRotation(2.0f * c.fraction), engine::EulerToQuat(c.expected)),
            0.01f)
            << c.from.x << "," << c.from.y << "," << c.from.z << " at " << c.fraction;
    }
}

TEST(AnimationCurve, SmoothEasesAndPassesThroughKeys) {
    // With only two keys the tangents at both ends are flat, which leaves the plain 3s² - 2s³
    // ease.
    const AnimationCurve two("Body", CurveProperty::SCALE, CurveInterpolation::SMOOTH, {0, 1},
                             {{0, 0, 0}, {10, 0, 0}});
    EXPECT_NEAR(two.SampleVector(0.25f).x, 1.5625f, 1e-4f);  // 3s² - 2s³ at s = 1/4
    EXPECT_NEAR(two.SampleVector(0.5f).x, 5.0f, 1e-4f);

    const AnimationCurve three("Body", CurveProperty::POSITION, CurveInterpolation::SMOOTH,
                               {0, 1, 2}, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    ExpectNear(three.SampleVector(1.0f), {1, 1, 0});
    // The inner tangent follows the neighbours (slope 1 in x, 0 in y), so no kink at the key.
    const float h = 1e-3f;
    // One-sided slopes on either side of the key. Bending over the distance h makes them differ by
    // some thousandths even on a curve with no kink, hence the tolerance of 1e-2.
    const Vec3 before = (three.SampleVector(1.0f) - three.SampleVector(1.0f - h)) / h;
    const Vec3 after = (three.SampleVector(1.0f + h) - three.SampleVector(1.0f)) / h;
    ExpectNear(before, after, 1e-2f);
    EXPECT_NEAR(after.x, 1.0f, 1e-2f);

    // Halfway from yaw 350 to yaw 10 is yaw 0, so smooth rotation must take the short arc too. The
    // identity is written with w first.
    const AnimationCurve turn("Head", CurveProperty::ROTATION, CurveInterpolation::SMOOTH, {0, 1},
                              {{0, 350, 0}, {0, 10, 0}});
    EXPECT_LT(AngleBetween(turn.SampleRotation(0.5f), Quat(1, 0, 0, 0)), 0.01f);
}

TEST(AnimationCurve, EaseHoldsStillBetweenEqualKeysWhereSmoothOvershoots) {
    // A turn out, held, and back: the head of a breath.
    engine::AnimationClip clip;
    std::string error;
    // Goes through the parser instead of the constructor, so the word "ease" is covered along with
    // the sampling.
    ASSERT_TRUE(engine::ParseAnimationClip(Json::parse(R"({"length": 3, "curves": [
      {"path": "Head", "property": "position", "interpolation": "ease",
       "keys": [[0, [0, 0, 0]], [1, [10, 0, 0]], [2, [10, 0, 0]], [3, [0, 0, 0]]]},
      {"path": "Head", "property": "rotation", "interpolation": "ease",
       "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]], [2, [0, 90, 0]], [3, [0, 0, 0]]]}
    ]})"),
                                           "", clip, error))
        << error;
    ASSERT_EQ(clip.curves.size(), 2u);
    const AnimationCurve& eased = clip.curves[0];
    const AnimationCurve& turn = clip.curves[1];
    EXPECT_EQ(eased.Interpolation(), CurveInterpolation::EASE);
    // The same keys with SMOOTH: the tangents at the two middle keys are +5 and -5, so at 1.5 the
    // curve reaches 10 + (5 + 5) / 8 = 11.25, past both keys.
    const AnimationCurve smooth("Head", CurveProperty::POSITION, CurveInterpolation::SMOOTH,
                                {0, 1, 2, 3}, {{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {0, 0, 0}});
    EXPECT_GT(smooth.SampleVector(1.5f).x, 11.0f);  // the fault EASE is for

    EXPECT_NEAR(eased.SampleVector(0.25f).x, 1.5625f, 1e-4f);  // 3s² - 2s³ at s = 1/4
    // Steps through the whole clip in tenths. Neither position nor rotation may leave the range
    // its keys span.
    for (int i = 0; i <= 30; ++i) {
        const float t = 0.1f * static_cast<float>(i);
        SCOPED_TRACE(t);
        const float x = eased.SampleVector(t).x;
        EXPECT_GE(x, 0.0f);
        EXPECT_LE(x, 10.0f);
        const float turned = AngleBetween(turn.SampleRotation(t), Quat(1, 0, 0, 0));
        EXPECT_LE(turned, 90.01f);
        if (t >= 1.0f && t <= 2.0f) {
            EXPECT_FLOAT_EQ(x, 10.0f);
            EXPECT_NEAR(turned, 90.0f, 0.01f);
        }
    }

    // An unknown interpolation word makes the parse fail instead of falling back to a default.
    EXPECT_FALSE(engine::ParseAnimationClip(
        Json::parse(R"({"length": 1, "curves": [{"path": "", "property": "alpha",
          "interpolation": "bouncy", "keys": [[0, 0]]}]})"),
        "", clip, error));
    // Looks for part of the message only; the exact JSON paths are checked in the controller
    // tests.
    EXPECT_NE(error.find("expected linear, smooth or ease"), std::string::npos) << error;
}

TEST(AnimationCurve, UiPropertiesReadAtTheirWidthsAndColoursDefaultToOpaque) {
    engine::AnimationClip clip;
    std::string error;
    // The case table below refers to these curves by their position in the list, so their order
    // matters. Curves that name no interpolation are linear.
    ASSERT_TRUE(engine::ParseAnimationClip(Json::parse(R"({"length": 2, "curves": [
      {"path": "", "property": "alpha", "keys": [[0, 0], [2, 1]]},
      {"path": "Panel", "property": "anchoredPosition", "keys": [[0, [0, -600]], [2, [0, 40]]]},
      {"path": "Panel", "property": "sizeDelta", "keys": [[1, [400, 200]]]},
      {"path": "Panel/Title", "property": "color", "interpolation": "smooth",
       "keys": [[0, [1, 0, 0]], [2, [0, 0, 1, 0.5]]]},
      {"path": "Panel", "property": "position", "keys": [[0, [1, 2, 3]]]}
    ]})"),
                                           "", clip, error))
        << error;
    ASSERT_EQ(clip.curves.size(), 5u);
    // Components a property doesn't use read as 0. Row 0 also pins the default interpolation: a
    // quarter of the way gives 0.25 when linear, where smooth would give 0.15625. The colour's
    // alpha goes from the implied 1 to 0.5, so it is 0.75 halfway.
    const struct {
        size_t curve;
        float time;
        Vec4 value;
    } cases[] = {
        {0, 0.5f, {0.25f, 0, 0, 0}},       {1, 1.0f, {0, -280, 0, 0}},
        {2, 0.0f, {400, 200, 0, 0}},        // one key holds its value everywhere
        {3, 0.0f, {1, 0, 0, 1}},            // no alpha given: opaque
        {3, 1.0f, {0.5f, 0, 0.5f, 0.75f}},  // smooth, halfway
        {4, 5.0f, {1, 2, 3, 0}},            // the old [x, y, z] properties read as before
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::CurvePropertyName(clip.curves[c.curve].Property()));
        const Vec4 v = clip.curves[c.curve].SampleValue(c.time);
        // Checks all four components, so a stray value in an unused one fails as well.
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(v[i], c.value[i], 1e-4f) << "component " << i;
    }
}

}  // namespace
