// What the swimmer controller does with the camera: its place, turn and field of view before
// a stage, the follow switched on by a break in a run, the speed lines from combo 3 and the
// field of view widening one degree per new combo.
#include <gtest/gtest.h>

#include "swim_fixture.h"

namespace {

class SwimCameraTest : public swimtest::SwimTest {
protected:
    static bool SameTurn(const engine::Quat& a, const engine::Vec3& euler) {
        return std::abs(glm::dot(a, engine::EulerToQuat(euler))) > 1.0f - 1e-5f;
    }
};

TEST_F(SwimCameraTest, InitPutsTheCameraBackForTheStageFormatAndSwimAxis) {
    struct Case {
        int stage;
        Enums::CamMode mode;
        float fov;
        engine::Vec3 at, offset, euler;
    } cases[] = {
        {1, Enums::CamMode::AxisXMinus, 70.0f, {2.65f, 1.57f, 1.0f}, {2.65f, 2.57f, 1.0f},
         {31.215f, -108.68f, 0.0f}},
        {10, Enums::CamMode::AxisXMinus, 85.0f, {2.65f, 1.57f, 3.5f}, {2.65f, 2.57f, 1.0f},
         {31.215f, -108.68f, 0.0f}},
        {5, Enums::CamMode::AxisZPlus, 70.0f, {2.65f, 1.57f, 1.0f}, {0.96f, 2.57f, -2.16f},
         {31.215f, -18.68f, 0.0f}},
    };
    for (const Case& c : cases) {
        cameraObject->transform.SetPosition({40.0f, 9.0f, -3.0f});
        cameraObject->transform.SetEulerAngles({0.0f, 0.0f, 0.0f});
        camera->fieldOfView = 60.0f;
        follow->isEnabled = true;
        follow->isChase = true;
        speedLines->SetActive(true);
        move->camMode = c.mode;
        PrepareStage(c.stage);
        EXPECT_EQ(camera->fieldOfView, c.fov) << c.stage;
        EXPECT_NEAR(glm::distance(cameraObject->transform.Position(), c.at), 0.0f, 1e-5f);
        EXPECT_EQ(follow->offset, c.offset);
        EXPECT_TRUE(SameTurn(cameraObject->transform.Rotation(), c.euler)) << c.stage;
        EXPECT_FALSE(follow->isEnabled);
        EXPECT_FALSE(follow->isChase);
        EXPECT_FALSE(speedLines->ActiveSelf());
    }
}

TEST_F(SwimCameraTest, BreakInARunTurnsTheFollowOnAndCutsAChasePreviewShort) {
    StartRun();
    follow->isChase = true;
    world.Steps(10);  // the preview is rising
    ASSERT_FALSE(follow->isEnabled);
    TapAt(0.2f);
    EXPECT_TRUE(follow->isEnabled);
    EXPECT_FALSE(follow->isChase);
    // The follow pulls the camera back down behind the swimmer; the rise no longer runs.
    world.Steps(60);
    EXPECT_NEAR(glm::distance(cameraObject->transform.Position(),
                              swimmer->transform.Position() + follow->offset),
                0.0f, 0.05f);
}

TEST_F(SwimCameraTest, SpeedLinesFromComboThreeUntilTheComboBreaks) {
    StartRun();
    GoodTaps(2);
    EXPECT_FALSE(speedLines->ActiveSelf());
    GoodTaps(1);
    EXPECT_TRUE(speedLines->ActiveSelf());
    TapAt(0.2f);
    EXPECT_FALSE(speedLines->ActiveSelf());
    GoodTaps(3);
    EXPECT_TRUE(speedLines->ActiveSelf());
    world.Steps(40);  // the idle timeout
    EXPECT_EQ(Combo(), 0);
    EXPECT_FALSE(speedLines->ActiveSelf());
}

TEST_F(SwimCameraTest, FieldOfViewWidensToTheTargetOverASecondAndABreakLeavesItThere) {
    StartRun();
    GoodTaps(1);
    world.Steps(15);
    EXPECT_GT(camera->fieldOfView, 70.0f);
    EXPECT_LT(camera->fieldOfView, 71.0f);
    GoodTaps(1);
    world.Steps(31);
    EXPECT_NEAR(camera->fieldOfView, 72.0f, 1e-4f);
    TapAt(0.2f);
    world.Steps(31);
    EXPECT_NEAR(camera->fieldOfView, 72.0f, 1e-4f);
    EXPECT_EQ(Field("fovClamp").get<float>(), 70.0f);
    // Combo 1 again, after combo 2 last applied: one degree up from the reset target.
    GoodTaps(1);
    world.Steps(31);
    EXPECT_NEAR(camera->fieldOfView, 71.0f, 1e-4f);
}

}  // namespace
