// The shipped swimmers breathe to the camera's side at the stroke's natural moment: the face turns
// right as the right arm ends its push and leaves the water, and is back down before that arm
// reaches ahead again; once a cycle, and only in the clips that hold a breath.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "../game_test_env.h"
#include "engine/anim/controller_asset.h"
#include "engine/world.h"

namespace {

using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Vec3;

const AnimationCurve* RotationOf(const AnimationClip& clip, std::string_view path) {
    for (const AnimationCurve& curve : clip.curves)
        if (curve.Path() == path && curve.Property() == engine::CurveProperty::ROTATION)
            return &curve;
    return nullptr;
}

// Both parts point along their local +z at rest: the head's face, the arm's hand.
Vec3 Pointing(const AnimationCurve& rotation, float time) {
    return rotation.SampleRotation(time) * Vec3(0.0f, 0.0f, 1.0f);
}

// Degrees the face looks to the swimmer's right of straight ahead.
float FaceTurn(const Vec3& face) { return std::atan2(face.x, face.z) * engine::RAD_TO_DEG; }

// Where the arm is in its turn: 0 reaching ahead, 90 pulling under the body, 180 at the hip,
// 270 up in the recovery.
float ArmPhase(const Vec3& arm) {
    const float a = std::atan2(-arm.y, arm.z) * engine::RAD_TO_DEG;
    return a < 0.0f ? a + 360.0f : a;
}

TEST(BreathContentTest, TheFaceTurnsToTheCameraWithTheRightArmsPushAndRecovery) {
    testenv::GameTestEnv env{testenv::GameTestEnv::ShippedFolders()};
    const engine::World world;  // teaches the asset database its kinds
    constexpr float TURNED = 45.0f;
    struct Case {
        const char* controller;
        const char* state;
        bool breathes;
    } cases[] = {
        {"Animations/Swimmer", "Swim", true},
        {"Animations/Swimmer", "SwimRight", true},
        {"Animations/Rival", "Swim_Right", true},
        {"Animations/Rival", "Swim_Left", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.controller) + " " + c.state);
        const auto controller = engine::LoadControllerAsset(c.controller);
        ASSERT_TRUE(controller);
        const int state = controller->FindState(c.state);
        ASSERT_GE(state, 0);
        const int clipIndex = controller->states[static_cast<size_t>(state)].clip;
        ASSERT_GE(clipIndex, 0);
        const AnimationClip& clip = controller->clips[static_cast<size_t>(clipIndex)];
        const AnimationCurve* head = RotationOf(clip, "Body/Head");
        const AnimationCurve* arm = RotationOf(clip, "Body/ArmR");
        ASSERT_NE(arm, nullptr);
        if (!head) {
            EXPECT_FALSE(c.breathes) << "no head curve: the face stays down";
            continue;
        }

        constexpr int STEPS = 240;
        float widest = 0.0f;
        int turnsAway = 0;  // times the face turns past TURNED in one cycle, the seam included
        bool wasTurned = FaceTurn(Pointing(*head, clip.length)) > TURNED;
        for (int i = 0; i < STEPS; ++i) {
            const float t = clip.length * static_cast<float>(i) / STEPS;
            const float turn = FaceTurn(Pointing(*head, t));
            const float phase = ArmPhase(Pointing(*arm, t));
            widest = std::max(widest, turn);
            EXPECT_GT(turn, -1.0f) << "the face turns away from the camera at " << t;
            const bool turned = turn > TURNED;
            if (turned && !wasTurned) ++turnsAway;
            wasTurned = turned;
            // Never while the arm reaches ahead or pulls, nor late in its recovery.
            if (turned) {
                EXPECT_TRUE(phase >= 120.0f && phase <= 300.0f) << t << ": " << phase;
            }
        }
        if (c.breathes) {
            EXPECT_GT(widest, 80.0f);
            EXPECT_EQ(turnsAway, 1);
        } else {
            EXPECT_LT(widest, 5.0f);
        }
    }
}

}  // namespace
