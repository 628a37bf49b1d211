// The follow camera in a booted game: the critically damped follow, the six-swimmer view, the
// chase preview and its one-request-one-preview rule, and the alert sign kept upright.
#include "game/player/camera_look_at.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/player/alert_script_holder.h"
#include "swim_fixture.h"

namespace {

using Enums::UISTATE;

class FollowTest : public swimtest::SwimTest {
protected:
    void SetUp() override {
        SwimTest::SetUp();
        follow->offset = {2.65f, 2.57f, 1.0f};
    }
    engine::Vec3 Cam() const { return cameraObject->transform.Position(); }
    float Pitch() const {
        const float x = cameraObject->transform.EulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

TEST_F(FollowTest, EachFrameIsOneSmoothDampStepTowardTheSwimmerPlusTheOffset) {
    follow->isEnabled = true;
    cameraObject->transform.SetPosition({10.0f, 10.0f, 10.0f});
    const engine::Vec3 goal = swimmer->transform.Position() + follow->offset;
    engine::Vec3 velocity(0.0f), expected = Cam();
    float lastGap = 1e9f;
    for (int i = 0; i < 45; ++i) {
        world.Step();
        expected = engine::SmoothDamp(expected, goal, velocity, 0.1f, 1.0f / 30.0f);
        ASSERT_NEAR(glm::distance(Cam(), expected), 0.0f, 1e-4f) << "frame " << i;
        // Critically damped: it closes in without passing the goal.
        const float gap = glm::distance(Cam(), goal);
        EXPECT_LE(gap, lastGap + 1e-6f);
        EXPECT_GE(Cam().x, goal.x - 1e-5f);
        lastGap = gap;
    }
    EXPECT_NEAR(glm::distance(Cam(), goal), 0.0f, 1e-3f);

    swimmer->transform.SetPosition({-5.0f, -1.0f, 0.0f});
    world.Steps(45);
    EXPECT_NEAR(glm::distance(Cam(), engine::Vec3(-5.0f, -1.0f, 0.0f) + follow->offset), 0.0f,
                1e-3f);
}

TEST_F(FollowTest, OffFollowsNothing) {
    const engine::Vec3 before = Cam();
    swimmer->transform.SetPosition({-5.0f, -1.0f, 0.0f});
    world.Steps(10);
    EXPECT_EQ(Cam(), before);
}

TEST_F(FollowTest, SixSwimmerStagesLookSteeplyDownFromThreeUnitsHigher) {
    PrepareStage(10);
    follow->target = swimmer;
    follow->offset = {2.65f, 2.57f, 1.0f};
    follow->isEnabled = true;
    swimmer->transform.SetPosition({0.0f, -1.0f, 2.9f});
    world.Steps(60);
    const engine::Vec3 goal =
        engine::Vec3(0.0f, -1.0f, 2.9f) + engine::Vec3(2.65f - 2.78f, 2.57f + 3.0f, 1.0f - 0.93f);
    EXPECT_NEAR(glm::distance(Cam(), goal), 0.0f, 1e-3f);
    const engine::Quat expected = engine::EulerToQuat({75.0f, -90.0f, 0.0f});
    EXPECT_NEAR(std::abs(glm::dot(cameraObject->transform.LocalRotation(), expected)), 1.0f, 1e-5f);
}

// Up 3 and tilted down 43.875° over 1.35 s, the tilt back over the next 1.35 s, then the follow
// takes over again.
TEST_F(FollowTest, ChasePreviewRisesTiltsAndHandsBackToTheFollow) {
    follow->isEnabled = true;
    world.Steps(60);  // settled behind the swimmer
    speedLines->SetActive(true);
    const engine::Vec3 start = Cam();
    const float startPitch = Pitch();
    follow->isChase = true;
    world.Step();
    EXPECT_FALSE(follow->isEnabled);
    EXPECT_FALSE(speedLines->ActiveSelf());

    float topPitch = startPitch, topY = start.y, previewX = start.x;
    int frames = 0;
    while (follow->isChase && frames < 200) {
        world.Step();
        ++frames;
        topPitch = std::max(topPitch, Pitch());
        topY = std::max(topY, Cam().y);
        EXPECT_FALSE(speedLines->ActiveSelf());
        if (!follow->isChase) break;
        previewX = Cam().x;
        EXPECT_FALSE(follow->isEnabled);
    }
    // 2.7 s of the sequence, the first frame of which runs one frame after the request.
    EXPECT_GE(frames, 81);
    EXPECT_LE(frames, 82);
    EXPECT_TRUE(follow->isEnabled);
    EXPECT_NEAR(topY, start.y + 3.0f, 1e-3f);  // one preview, one rise
    EXPECT_NEAR(topPitch, startPitch + 43.875f, 1.0f);
    EXPECT_NEAR(Pitch(), startPitch, 1e-2f);
    // Three behind the swimmer along +x while it played.
    EXPECT_NEAR(previewX, swimmer->transform.Position().x + 3.0f, 0.05f);
    // The swimmer's combo (0 here) keeps the speed lines off.
    EXPECT_FALSE(speedLines->ActiveSelf());
}

TEST_F(FollowTest, PreviewEndingWithTheSwimmerAboveComboTwoBringsTheSpeedLinesBack) {
    StartRun();
    GoodTaps(3);
    ASSERT_TRUE(speedLines->ActiveSelf());
    follow->isChase = true;
    world.Step();
    EXPECT_FALSE(speedLines->ActiveSelf());
    // Tapping on through the preview: each new combo's step would show them, the standing
    // request hides them again in the same frame.
    for (int taps = 0; follow->isChase && taps < 6; ++taps) {
        if (Combo() == 4) SeedJumpDraw(3);
        GoodTaps(1);
        if (follow->isChase) {
            EXPECT_FALSE(speedLines->ActiveSelf());
        }
    }
    ASSERT_FALSE(follow->isChase);
    EXPECT_GT(Combo(), 2);
    EXPECT_TRUE(speedLines->ActiveSelf());
}

TEST_F(FollowTest, ChaseRequestWithTheFollowOffStartsNoPreviewButKeepsTheSpeedLinesHidden) {
    const engine::Vec3 before = Cam();
    follow->isChase = true;
    for (int i = 0; i < 5; ++i) {
        speedLines->SetActive(true);
        world.Step();
        EXPECT_FALSE(speedLines->ActiveSelf());
    }
    EXPECT_EQ(Cam(), before);
    EXPECT_TRUE(follow->isChase);
}

TEST_F(FollowTest, PreviewEndingAfterTheSessionEndedLeavesTheFollowOff) {
    follow->isEnabled = true;
    follow->isChase = true;
    world.Steps(10);
    game.session->isGameEnded = true;
    world.Steps(80);
    EXPECT_FALSE(follow->isChase);
    EXPECT_FALSE(follow->isEnabled);
}

TEST_F(FollowTest, KillSequenceStopsThePreviewWhereItIs) {
    follow->isEnabled = true;
    follow->isChase = true;
    world.Steps(15);
    follow->KillSequence();
    const engine::Vec3 at = Cam();
    world.Steps(90);
    EXPECT_EQ(Cam(), at);
    EXPECT_TRUE(follow->isChase);  // the swimmer controller clears it with the kill
    EXPECT_FALSE(follow->isEnabled);
}

TEST_F(FollowTest, AlertSignKeepsItsWorldTurnInPlayOnly) {
    engine::GameObject* sign = world.scene.CreateObject("Alert", &swimmer->transform);
    sign->AddComponent<AlertScriptHolder>();
    swimmer->transform.SetEulerAngles({0.0f, -90.0f, 20.0f});
    world.Step();  // the menu: the sign turns with the swimmer
    EXPECT_GT(glm::distance(sign->transform.EulerAngles(), engine::Vec3(0.0f, 90.0f, 0.0f)), 1.0f);

    game.ui->UIState(UISTATE::INGAME, 0.0f);
    world.Steps(2);
    for (float roll : {0.0f, 35.0f}) {
        swimmer->transform.SetEulerAngles({10.0f, -90.0f, roll});
        world.Step();
        const engine::Quat expected = engine::EulerToQuat({0.0f, 90.0f, 0.0f});
        EXPECT_NEAR(std::abs(glm::dot(sign->transform.Rotation(), expected)), 1.0f, 1e-5f);
    }
    // The sign's animation hides it by name at its end.
    sign->SendMessage("Disable");
    EXPECT_FALSE(sign->ActiveSelf());
}

}  // namespace
