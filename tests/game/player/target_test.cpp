// The timing indicator in a booted game: the eased rise and fall and the grade they give, the
// good window, legs that keep the duration they were made with, the first-cycle reset, the
// water-line pin and the first-run hint at the top.
#include "game/player/target.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../game_test_env.h"
#include "engine/assets/instantiate.h"
#include "engine/platform/log.h"
#include "engine/store/prefs.h"
#include "engine/world.h"

namespace {

// Frames of 1/32 s: exact in binary, so k frames into a leg of 1 s is exactly k / 32 of it.
constexpr double FRAME = 1.0 / 32.0;
constexpr int LEG_FRAMES = 32;

class TargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A returning player: no first-run hint unless a test asks for it.
        engine::Prefs().SetInt("FirstTutorial", 1);
        ASSERT_TRUE(testenv::BootGame(world, game));
        swimmer = Spawn("Prefabs/Swimmer");
        ASSERT_NE(swimmer, nullptr);
        target = swimmer->GetComponentInChildren<Target>(true);
        ASSERT_NE(target, nullptr);
        target->Init();
    }
    engine::GameObject* Spawn(const std::string& path) {
        const auto raw = engine::Assets().Load<engine::Template>(path);
        return raw ? engine::Instantiate(world.scene, *raw) : nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(FRAME);
    }
    float Grade() const { return target->LocalPosInPercent(); }

    testenv::GameTestEnv env{{testenv::ScreenFixtures(), testenv::Fixture("game/player/fixtures/content")}};
    engine::World world;
    testenv::GameScene game;
    engine::GameObject* swimmer = nullptr;
    Target* target = nullptr;
};

TEST_F(TargetTest, InitPutsTheMaskAtTheBottomRestoresTheLegAndHides) {
    target->currDuration = 0.6f;
    target->masking->transform.SetLocalPosition({0, -1, 0});
    target->gameObject->SetActive(true);
    target->Init();
    EXPECT_EQ(Grade(), 0.0f);
    EXPECT_EQ(target->currDuration, target->initDuration);
    EXPECT_FALSE(target->gameObject->ActiveSelf());
}

TEST_F(TargetTest, EnableShowsItAtTheWaterLineAheadOfTheSwimmerAndTheGradeStartsAtZero) {
    target->transform->SetLocalPosition({0.3f, 0.2f, 0.1f});
    target->Enable();
    EXPECT_TRUE(target->gameObject->ActiveSelf());
    EXPECT_TRUE(target->onStart);
    EXPECT_EQ(Grade(), 0.0f);
    const engine::Vec3 at = target->transform->Position();
    EXPECT_NEAR(at.x, 10.0f - 0.8f, 1e-5f);
    EXPECT_NEAR(at.y, -0.2f, 1e-5f);
    EXPECT_NEAR(at.z, 0.35f, 1e-5f);
}

// InQuad up, OutQuad down: u into the rise grades u², u into the fall (1 - u)².
TEST_F(TargetTest, GradeFollowsTheEasedRiseAndFall) {
    target->Enable();
    int done = 0;
    for (int k : {4, 8, 16, 24, 28, 32}) {
        Frames(k - done);
        done = k;
        const float u = static_cast<float>(k) / LEG_FRAMES;
        EXPECT_NEAR(Grade(), u * u, 1e-5f) << "rise, u = " << u;
    }
    // The fall is made by the rise's completion and first runs the frame after.
    for (int j : {8, 16, 24, 32}) {
        Frames(LEG_FRAMES + j - done);
        done = LEG_FRAMES + j;
        const float u = static_cast<float>(j) / LEG_FRAMES;
        EXPECT_NEAR(Grade(), (1 - u) * (1 - u), 1e-5f) << "fall, u = " << u;
    }
}

// The grade of 0.65 is reached 1 - sqrt(0.65) before the top and left as long after it.
TEST_F(TargetTest, GoodWindowLastsAboutPointThirtyNineSecondsCentredOnTheTop) {
    target->Enable();
    const double dt = 0.001;
    double t = 0.0, enter = -1.0, leave = -1.0, top = -1.0;
    while (t < 2.0 && leave < 0.0) {
        world.Frame(dt);
        t += dt;
        const float g = Grade();
        if (g >= 0.65f && enter < 0.0) enter = t;
        if (g == 1.0f && top < 0.0) top = t;
        if (g < 0.65f && enter >= 0.0) leave = t;
    }
    ASSERT_GE(enter, 0.0);
    ASSERT_GE(leave, 0.0);
    const double expected = 2.0 * (1.0 - std::sqrt(0.65));  // 0.3875
    // One frame of slack at each end and one at the top, where the fall waits a frame.
    EXPECT_NEAR(leave - enter, expected, 3 * dt);
    EXPECT_NEAR((enter + leave) / 2.0, top, 2 * dt);
}

TEST_F(TargetTest, DurationChangedDuringALegTakesEffectFromTheNextLeg) {
    target->Enable();
    Frames(8);
    target->currDuration = 0.5f;
    Frames(16);  // 24 of 32 frames into a rise of 1 s, whatever the new value
    EXPECT_NEAR(Grade(), 0.75f * 0.75f, 1e-5f);
    Frames(8);
    EXPECT_EQ(Grade(), 1.0f);
    // The fall reads the new value: half of 0.5 s in, (1 - 0.5)².
    Frames(8);
    EXPECT_NEAR(Grade(), 0.25f, 1e-5f);
}

TEST_F(TargetTest, FirstFullCycleClearsOnStartAndRestoresTheLegLaterCyclesDoNot) {
    target->Enable();
    target->currDuration = 0.75f;  // a combo step shortened the legs meanwhile
    // Rise 32 frames, one frame at the top, fall of 0.75 s (24 frames).
    Frames(LEG_FRAMES + 24);
    EXPECT_EQ(Grade(), 0.0f);
    EXPECT_FALSE(target->onStart);
    EXPECT_EQ(target->currDuration, target->initDuration);

    target->currDuration = 0.5f;
    Frames(LEG_FRAMES + 1 + 16 + 2);  // past the second cycle
    EXPECT_FALSE(target->onStart);
    EXPECT_EQ(target->currDuration, 0.5f);
}

TEST_F(TargetTest, StaysOnTheWaterLineWhileTheSwimmerDivesAndJumps) {
    target->Enable();
    for (float y : {-1.45f, 2.0f}) {
        swimmer->transform.SetPosition({8.0f, y, 0.35f});
        Frames(1);
        const engine::Vec3 at = target->transform->Position();
        EXPECT_NEAR(at.y, -0.2f, 1e-5f) << "swimmer at " << y;
        EXPECT_NEAR(at.x, 8.0f - 0.8f, 1e-5f);
    }
}

TEST_F(TargetTest, KillActionFreezesTheMaskInSightDisableHidesItWhereItStood) {
    target->Enable();
    Frames(20);
    target->KillAction();
    const float frozen = Grade();
    Frames(10);
    EXPECT_EQ(Grade(), frozen);
    EXPECT_TRUE(target->gameObject->ActiveSelf());

    target->Enable();
    Frames(12);
    target->transform->SetLocalPosition({0, 0.5f, 0});
    const float at = Grade();
    target->Disable();
    Frames(10);
    EXPECT_FALSE(target->gameObject->ActiveSelf());
    EXPECT_EQ(Grade(), at);
    EXPECT_TRUE(target->onStart);
    EXPECT_EQ(target->transform->LocalPosition(), engine::Vec3(0.0f));
}

// The hint freezes game time at the top, so a tap made under it grades the top.
TEST_F(TargetTest, FirstRunHintStopsTimeWithTheMaskAtTheTop) {
    game.ui->firstTutor = true;
    target->Enable();
    Frames(LEG_FRAMES);
    EXPECT_EQ(world.time.timeScale, 0.0f);
    ASSERT_TRUE(game.ui->firstTutorial);
    EXPECT_TRUE(game.ui->firstTutorial->ActiveSelf());
    Frames(30);
    EXPECT_EQ(Grade(), 1.0f);
    game.ui->FirstTutorial(false);
    Frames(9);
    EXPECT_LT(Grade(), 1.0f);
}

TEST_F(TargetTest, WithoutAMaskItWarnsOnceGradesZeroAndNeverFails) {
    engine::log::Capture capture;
    engine::GameObject* bare = Spawn("Prefabs/NoMask");
    ASSERT_NE(bare, nullptr);
    Target* lone = bare->GetComponentInChildren<Target>();
    EXPECT_EQ(capture.Count("has no masking object"), 1);
    lone->Init();
    lone->Enable();
    Frames(40);
    lone->KillAction();
    lone->Disable();
    EXPECT_EQ(lone->LocalPosInPercent(), 0.0f);
    EXPECT_EQ(capture.Count("has no masking object"), 1);
}

}  // namespace
