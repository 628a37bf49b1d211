// What each kind of tween does to its target: paths, start values, ends.
#include "engine/tween/tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/world.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::LoopType;
using engine::NO_OWNER;
using engine::Quat;
using engine::Vec3;
namespace tw = engine::tween;

// Every test works on one object in a world of its own. Time moves only through Step and Steps,
// 1/30 s a step: 15 steps make 0.5 s, 30 make 1 s, and 31 run one past the end of a 1 s tween.
class TweenKindsTest : public ::testing::Test {
protected:
    engine::World world;
    // The initialisers run in declaration order: the world has to exist before the object made in
    // it, and the object before the reference to its transform.
    engine::GameObject* obj = world.scene.CreateObject("Obj");
    engine::Transform& t = obj->transform;
};

void ExpectVecNear(const Vec3& actual, const Vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Height fraction h of a swimmer's local y between -3 (0) and 0 (1): an IN_QUAD rise has
// h = u^2 after a fraction u of the leg, and an OUT_QUAD fall (or the yoyo return of the
// IN_QUAD rise, which is the same curve played backwards) has h = (1 - u)^2.
struct RiseAndFall {
    const char* name;
    std::function<void(engine::Transform&)> start;
};

class RiseAndFallTest : public TweenKindsTest, public ::testing::WithParamInterface<RiseAndFall> {};

TEST_P(RiseAndFallTest, HeightFractionFollowsTheQuadCurves) {
    // x is off zero, so a leg that wrote more than y would show.
    t.SetLocalPosition(Vec3(0.5f, -3.0f, 0.0f));
    GetParam().start(t);
    for (int frame = 1; frame <= 60; ++frame) {
        world.Step();
        const float h = (t.LocalPosition().y + 3.0f) / 3.0f;
        // Frame 30 still belongs to the rise. Frame 15 gives u = 0.5 and h = 0.25, so y = -2.25;
        // frame 45 gives the same height on the way down.
        const float u = (frame <= 30 ? frame : frame - 30) / 30.0f;
        const float expected = frame <= 30 ? u * u : (1.0f - u) * (1.0f - u);
        ASSERT_NEAR(h, expected, 1e-4f) << "frame " << frame;
        ASSERT_FLOAT_EQ(t.LocalPosition().x, 0.5f);
    }
    EXPECT_FLOAT_EQ(t.LocalPosition().y, -3.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Legs, RiseAndFallTest,
    ::testing::Values(
        RiseAndFall{"TwoLegsInASequence",
                    [](engine::Transform& swimmer) {
                        // The fall has to take its start value when its turn comes. At creation
                        // the swimmer is already at -3, so a start read then would leave the
                        // second leg with nowhere to go.
                        tw::NewSequence(NO_OWNER)
                            .Append(tw::LocalMoveY(swimmer, 0.0f, 1.0f).SetEase(Ease::IN_QUAD))
                            .Append(tw::LocalMoveY(swimmer, -3.0f, 1.0f).SetEase(Ease::OUT_QUAD));
                    }},
        RiseAndFall{"YoyoOfTheRise",
                    [](engine::Transform& swimmer) {
                        tw::LocalMoveY(swimmer, 0.0f, 1.0f)
                            .SetEase(Ease::IN_QUAD)
                            .SetLoops(2, LoopType::YOYO);
                    }}),
    [](const auto& c) { return std::string(c.param.name); });

// Every kind ends on its end value, and only touches what it drives.
struct EndCase {
    const char* name;
    // Starts the tween (1 s) and returns a check of the end state.
    std::function<std::function<void()>(engine::GameObject&)> run;
};

class EndValueTest : public TweenKindsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndValueTest, ReachesTheEnd) {
    auto check = GetParam().run(*obj);
    world.Steps(31);
    check();
}

// These live at namespace scope because the tweens read and write them after the case's run
// function has returned. Each case that uses one sets it first, so the cases don't depend on their
// order.
Color swatch{0.2f, 0.4f, 0.6f, 1.0f};
float level = 0.0f;
Vec3 drift{0.0f};

INSTANTIATE_TEST_SUITE_P(
    Kinds, EndValueTest,
    ::testing::Values(
        EndCase{"Move",
                [](engine::GameObject& o) {
                    o.transform.SetPosition(Vec3(1, 2, 3));
                    tw::Move(o, Vec3(4, 5, 6), 1.0f);  // the object stands for its transform
                    return [&o] { EXPECT_EQ(o.transform.Position(), Vec3(4, 5, 6)); };
                }},
        EndCase{"MoveXLeavesOtherAxes",
                [](engine::GameObject& o) {
                    o.transform.SetPosition(Vec3(1, 2, 3));
                    // Each tween writes only its own axis over the current position. Were MoveX to
                    // write back the whole position it started from, y would end at 2 instead of
                    // 7.
                    tw::MoveX(o.transform, -4.0f, 1.0f);
                    // Someone else moves y meanwhile.
                    tw::MoveY(o.transform, 7.0f, 0.5f);
                    return [&o] { EXPECT_EQ(o.transform.Position(), Vec3(-4, 7, 3)); };
                }},
        EndCase{"LocalMoveUnderAMovedParent",
                [](engine::GameObject& o) {
                    auto* parent = o.GetScene().CreateObject("Parent");
                    parent->transform.SetPosition(Vec3(10, 0, 0));
                    o.transform.SetParent(&parent->transform, false);
                    tw::LocalMove(o.transform, Vec3(0, 1, 0), 1.0f);
                    return [&o] {
                        EXPECT_EQ(o.transform.LocalPosition(), Vec3(0, 1, 0));
                        ExpectVecNear(o.transform.Position(), Vec3(10, 1, 0));
                    };
                }},
        EndCase{"LocalMoveZ",
                [](engine::GameObject& o) {
                    o.transform.SetLocalPosition(Vec3(1, 1, 1));
                    tw::LocalMoveZ(o.transform, 9.0f, 1.0f);
                    return [&o] { EXPECT_EQ(o.transform.LocalPosition(), Vec3(1, 1, 9)); };
                }},
        EndCase{"MoveByIsRelative",
                [](engine::GameObject& o) {
                    o.transform.SetPosition(Vec3(1, 2, 3));
                    // The vector is an offset, not a target: (1, 2, 3) + (0, -2, 1) = (1, 0, 4).
                    tw::MoveBy(o.transform, Vec3(0, -2, 1), 1.0f);
                    return [&o] { ExpectVecNear(o.transform.Position(), Vec3(1, 0, 4)); };
                }},
        EndCase{"Scale",
                [](engine::GameObject& o) {
                    tw::Scale(&o, Vec3(2, 3, 4), 1.0f);
                    return [&o] { EXPECT_EQ(o.transform.LocalScale(), Vec3(2, 3, 4)); };
                }},
        EndCase{"FloatTo",
                [](engine::GameObject&) {
                    level = 2.0f;
                    tw::To(
                        NO_OWNER, [] { return level; }, [](float v) { level = v; }, -1.0f, 1.0f);
                    return [] { EXPECT_EQ(level, -1.0f); };
                }},
        EndCase{"Vec3To",
                [](engine::GameObject&) {
                    drift = Vec3(1.0f);
                    tw::To(
                        NO_OWNER, [] { return drift; }, [](const Vec3& v) { drift = v; },
                        Vec3(0, 5, 0), 1.0f);
                    return [] { EXPECT_EQ(drift, Vec3(0, 5, 0)); };
                }},
        EndCase{"ColorTo",
                [](engine::GameObject&) {
                    swatch = Color{0.2f, 0.4f, 0.6f, 1.0f};
                    tw::To(
                        NO_OWNER, [] { return swatch; }, [](const Color& c) { swatch = c; },
                        Color{1.0f, 0.0f, 0.5f, 0.25f}, 1.0f);
                    return [] { EXPECT_EQ(swatch, (Color{1.0f, 0.0f, 0.5f, 0.25f})); };
                }},
        EndCase{"FadeKeepsColourChangesMadeMeanwhile",
                [](engine::GameObject&) {
                    swatch = Color{0.2f, 0.4f, 0.6f, 1.0f};
                    // Fade drives alpha alone and takes the other channels as they are at the
                    // time. With a colour stored at the start, red would fall back from 0.9 to
                    // 0.2.
                    tw::Fade(
                        NO_OWNER, [] { return swatch; }, [](const Color& c) { swatch = c; }, 0.0f,
                        1.0f);
                    tw::To(
                        NO_OWNER, [] { return swatch.r; }, [](float r) { swatch.r = r; }, 0.9f,
                        0.5f);
                    return [] { EXPECT_EQ(swatch, (Color{0.9f, 0.4f, 0.6f, 0.0f})); };
                }}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(TweenKindsTest, StartValuesAreTakenAfterTheDelay) {
    bool started = false;
    tw::Move(t, Vec3(10, 0, 0), 1.0f).SetEase(Ease::LINEAR).SetDelay(0.5f).OnStart([&] {
        started = true;
    });
    float level2 = 1.0f;
    // With SetRelative the 3 is an offset from the start value, which is read after the delay: 5 +
    // 3 = 8, not 1 + 3 = 4.
    tw::To(
        NO_OWNER, [&] { return level2; }, [&](float v) { level2 = v; }, 3.0f, 1.0f)
        .SetDelay(0.5f)
        .SetRelative();
    world.Steps(5);
    t.SetPosition(Vec3(4, 1, 0));  // during the delay
    level2 = 5.0f;
    // 5 + 9 = 14 frames, one short of the 15 that the delay lasts, so nothing may have started or
    // moved yet.
    world.Steps(9);
    EXPECT_FALSE(started);
    EXPECT_EQ(t.Position(), Vec3(4, 1, 0));
    // 30 frames in all. The move is half way between (4, 1, 0), where the object was put during
    // the delay, and (10, 0, 0), which gives (7, 0.5, 0).
    world.Steps(16);  // 0.5 s after the delay
    EXPECT_TRUE(started);
    ExpectVecNear(t.Position(), Vec3(7, 0.5f, 0));
    world.Steps(15);
    EXPECT_EQ(t.Position(), Vec3(10, 0, 0));
    EXPECT_FLOAT_EQ(level2, 8.0f);  // relative to the value when it started
}

TEST_F(TweenKindsTest, RelativeAndBlendableMovesAddUp) {
    t.SetPosition(Vec3(1, 1, 1));
    // Three moves share one transform. After 0.5 s the first has added half of its 2, the second
    // all of its 1, and the third is still in its delay, so x is 1 + 1 + 1 = 3.
    tw::BlendableMoveBy(t, Vec3(2, 0, 0), 1.0f).SetEase(Ease::LINEAR);
    tw::BlendableMoveBy(t, Vec3(1, 0, 0), 0.5f).SetEase(Ease::LINEAR);
    tw::BlendableMoveBy(t, Vec3(0, 0, -3), 1.0f).SetEase(Ease::IN_QUAD).SetDelay(0.5f);
    world.Steps(15);
    ExpectVecNear(t.Position(), Vec3(1 + 1 + 1, 1, 1));
    // A plain move would overwrite the others; a blendable one adds to whatever else moves.
    t.SetPosition(t.Position() + Vec3(0, 10, 0));
    // Frame 45 is 1.5 s: the delayed move began at 0.5 s and ends right here, with z at 1 - 3 =
    // -2. y keeps the 10 written in between.
    world.Steps(30);
    ExpectVecNear(t.Position(), Vec3(1 + 2 + 1, 11, 1 - 3));

    // Relative moves count from where the object is when they start.
    tw::MoveBy(t, Vec3(1, 0, 0), 0.2f).OnComplete([&] { tw::MoveBy(t, Vec3(0, 0, 2), 0.2f); });
    // The second move is made in the first one's completion callback and starts a frame later: 6 +
    // 6 frames, and one to spare. From (4, 11, -2) the two offsets lead to (5, 11, 0).
    world.Steps(13);
    ExpectVecNear(t.Position(), Vec3(5, 11, 0));
}

// The local one adds its delta in the parent's space (a quarter turn and twice the size here)
// beside another local one, a world one, a direct write and a parent moving meanwhile.
TEST_F(TweenKindsTest, LocalBlendableMovesAddUpInTheParentsSpace) {
    auto* parent = world.scene.CreateObject("Parent");
    parent->transform.SetEulerAngles(Vec3(0, 90, 0));  // local +x points along world -z
    parent->transform.SetLocalScale(Vec3(2.0f));
    t.SetParent(&parent->transform, false);
    t.SetLocalPosition(Vec3(1, 0, 0));
    tw::LocalBlendableMoveBy(t, Vec3(1, 0, 0), 1.0f).SetEase(Ease::LINEAR);
    tw::LocalBlendableMoveBy(&t, Vec3(0, 1, 0), 0.5f).SetEase(Ease::OUT_QUAD);
    // World +x is the parent's local +z, and the parent's size of 2 halves the length, so 4 in the
    // world is 2 along local z.
    tw::BlendableMoveBy(t, Vec3(4, 0, 0), 1.0f).SetEase(Ease::LINEAR);  // local (0, 0, 2)
    // The parent only shifts; its turn and size stay, and so does the local form of the world
    // move.
    tw::Move(parent, Vec3(5, 0, 3), 1.0f);
    world.Steps(15);
    ExpectVecNear(t.LocalPosition(), Vec3(1 + 0.5f, 1, 1));
    t.SetLocalPosition(t.LocalPosition() + Vec3(0, 0, 10));
    world.Steps(15);
    ExpectVecNear(t.LocalPosition(), Vec3(2, 1, 12));
    // The world move is the 4 added outside the parent's transform. Local z is 12, of which 2 come
    // from that move and 10 from the direct write.
    ExpectVecNear(t.Position(), parent->transform.TransformPoint(Vec3(2, 1, 10)) + Vec3(4, 0, 0));
}

TEST_F(TweenKindsTest, JumpHopsAndEndsExactlyOnTheEndPoint) {
    // Floats can't hold these decimals exactly, so start plus difference may miss the end by a
    // rounding error, which the EXPECT_EQ on the end point would catch.
    const Vec3 from(0.1f, -1.0f, 0.3f);
    const Vec3 to(0.7f, -1.0f, 2.9f);
    t.SetPosition(from);
    tw::Jump(t, to, 2.0f, 2, 1.0f).SetEase(Ease::LINEAR);
    float firstPeak = -10.0f;
    float secondPeak = -10.0f;
    for (int frame = 1; frame <= 30; ++frame) {
        world.Step();
        const Vec3 p = t.Position();
        // The ground track stays on the straight line between the ends.
        EXPECT_NEAR(p.x, from.x + (to.x - from.x) * frame / 30.0f, 1e-4f);
        EXPECT_NEAR(p.z, from.z + (to.z - from.z) * frame / 30.0f, 1e-4f);
        float& peak = frame < 15 ? firstPeak : secondPeak;
        peak = std::max(peak, p.y);
        if (frame == 15) {
            EXPECT_NEAR(p.y, -1.0f, 1e-4f) << "lands between the hops";
        }
    }
    // The middle of a hop falls on frame 7.5, between two steps, so the highest sample may lie a
    // little under the full height of 2.
    EXPECT_NEAR(firstPeak, -1.0f + 2.0f, 0.02f);
    EXPECT_NEAR(secondPeak, -1.0f + 2.0f, 0.02f);
    EXPECT_EQ(t.Position(), to);
}

TEST_F(TweenKindsTest, PunchScaleSwingsAndReturnsToTheStart) {
    struct Case {
        float elasticity;
        bool swingsBelow;
    };
    // With elasticity 1 the scale also swings to the far side of its start; with 0 it stays on the
    // punch's side.
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        t.SetLocalScale(Vec3(1.5f));
        auto punch =
            tw::PunchScale(t, Vec3(0.5f, 0.5f, 0.0f), 1.0f, 5, c.elasticity).SetEase(Ease::LINEAR);
        float highest = 0.0f;
        float lowest = 10.0f;
        for (int i = 0; i < 31; ++i) {
            world.Step();
            highest = std::max(highest, t.LocalScale().x);
            lowest = std::min(lowest, t.LocalScale().x);
            EXPECT_FLOAT_EQ(t.LocalScale().z, 1.5f);
        }
        EXPECT_GT(highest, 1.5f + 0.4f);
        if (c.swingsBelow) {
            EXPECT_LT(lowest, 1.5f - 0.3f);
        } else {
            EXPECT_GE(lowest, 1.5f - 1e-6f);
        }
        EXPECT_FALSE(punch.IsActive());
        EXPECT_EQ(t.LocalScale(), Vec3(1.5f));
    }
}

// From 350 to 10 degrees the short way passes through 0, not 180; the same holds locally
// under a turned parent.
TEST_F(TweenKindsTest, RotationTakesTheShortestPath) {
    auto* parent = world.scene.CreateObject("Parent");
    parent->transform.SetEulerAngles(Vec3(0, 90, 0));
    t.SetParent(&parent->transform, false);
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "world");
        const Quat from = engine::EulerToQuat(Vec3(0, 350, 0));
        const Quat to = engine::EulerToQuat(Vec3(0, 10, 0));
        local ? t.SetLocalRotation(from) : t.SetRotation(from);
        (local ? tw::LocalRotate(t, to, 1.0f) : tw::Rotate(t, to, 1.0f)).SetEase(Ease::LINEAR);
        auto forward = [&] { return (local ? t.LocalRotation() : t.Rotation()) * Vec3(0, 0, 1); };
        world.Steps(15);
        // Half way along the short arc is 0 degrees, facing +z; the long way round would be at 180
        // and face -z.
        ExpectVecNear(forward(), Vec3(0, 0, 1), 1e-3f);
        world.Steps(16);
        const Quat end = local ? t.LocalRotation() : t.Rotation();
        // q and -q are the same rotation, so the dot product may come out as 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(end, to)), 1.0f, 1e-5f);
    }
}

TEST_F(TweenKindsTest, RotateByAddsEulerDegreesPastAHalfTurn) {
    t.SetEulerAngles(Vec3(0, 30, 0));
    // As a rotation, 30 + 360 degrees equals the start, so a tween between two quaternions would
    // not move at all. The angle itself has to advance: half way is 30 + 180 = 210.
    tw::RotateBy(t, Vec3(0, 360, 0), 1.0f).SetEase(Ease::LINEAR);
    world.Steps(15);
    // Half of a full turn: facing the other way, which a shortest-path tween never would.
    EXPECT_NEAR(t.EulerAngles().y, 210.0f, 0.01f);
    world.Steps(16);
    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), engine::EulerToQuat(Vec3(0, 30, 0)))), 1.0f, 1e-5f);
}

TEST_F(TweenKindsTest, ATweenOfAMissingTransformIsInactive) {
    engine::log::Capture capture;
    // The cast picks the Transform overload. A null target gives no running tween: the call logs
    // once and returns an inactive handle, which still takes chained calls.
    auto tween = tw::Move(static_cast<engine::Transform*>(nullptr), Vec3(1), 1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(capture.Count("no transform"), 1);
    tween.SetEase(Ease::LINEAR).Kill();  // harmless on an inactive handle
}

}  // namespace
