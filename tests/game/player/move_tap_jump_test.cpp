// The dive and jump moves, driven by taps in a booted game: rising out of a dive, the jump at
// the drawn combo with its flags, distances and sounds, the tap in the air, the landings, and
// the order of the two completions at the end of a jump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "game/screens/ui_gameplay.h"
#include "game/world/particle_manager.h"
#include "swim_fixture.h"

namespace {

constexpr float EPS = 1e-4f;

class JumpTest : public swimtest::SwimTest {
protected:
    bool Has(const std::string& clip) {
        for (const auto& play : Sound().Plays())
            if (play.clip == clip) return true;
        return false;
    }
};

TEST_F(JumpTest, BadTapWhileDivingBreaksAndRisesOutOfTheDive) {
    ReachDive(3);
    FinishStroke();  // the dive entry has taken the swimmer 0.45 under
    const engine::Vec3 before = Where();
    ASSERT_NEAR(before.y, -1.45f, EPS);
    Sound().ClearPlays();
    TapAt(0.2f);
    EXPECT_EQ(Combo(), 0);
    EXPECT_FALSE(Flag("dive"));  // cleared as the rise starts, in the tap's frame
    EXPECT_FALSE(swimmer->GetComponent<engine::Animator>()->GetBool("Dive"));
    EXPECT_EQ(Played(), (std::vector<std::string>{"combo_break", "swim"}));
    FinishStroke();
    // 1.5 · d forward with d from the reset factor, 0.45 up, no lane snap.
    EXPECT_NEAR(Where().x, before.x - 1.5f * 0.2f * 0.8f, EPS);
    EXPECT_NEAR(Where().y, -1.0f, EPS);
}

TEST_F(JumpTest, TapBelowPointOneWhileDivingOnlyRisesByPointFortyFive) {
    ReachDive(3);
    FinishStroke();
    const engine::Vec3 before = Where();
    TapAt(0.05f);
    FinishStroke();
    EXPECT_NEAR(Where().x, before.x, EPS);
    EXPECT_NEAR(Where().y, before.y + 0.45f, EPS);
}

// The jump without a tap in the air: charge, rise, fall, and a landing that has lost the combo
// to the faster indicator's missed cycle in the air.
TEST_F(JumpTest, JumpAtTheDrawnComboChargesRisesGlidesAndLands) {
    ReachDive(1);
    ASSERT_TRUE(RiseTo(0.9f));
    const float grade = target->LocalPosInPercent();
    const float dist = Field("targetDist").get<float>();  // 2.25 after five steps
    const engine::Vec3 start = Where();
    Sound().ClearPlays();
    Tap();
    ASSERT_EQ(Combo(), 6);
    EXPECT_TRUE(Flag("jump"));
    EXPECT_TRUE(move->invincible);
    EXPECT_FALSE(Flag("onSky"));
    EXPECT_FALSE(target->gameObject->ActiveSelf());
    EXPECT_EQ(swimmer->GetComponent<engine::Animator>()->CurrentStateName(), "JumpPrep");
    EXPECT_EQ(Played(), (std::vector<std::string>{"swim_fast", "combo", "jump_prep"}));
    const float d = grade * dist * 1.5f;  // n = 1

    // Taps are ignored and the idle timer stands still through the charge and the rise.
    world.Steps(10);
    Tap();
    EXPECT_EQ(Combo(), 6);
    EXPECT_EQ(Field("duration").get<float>(), 0.0f);

    ASSERT_TRUE(RunUntil([&] { return Flag("onSky"); }, 40));
    EXPECT_NEAR(Where().x, start.x - 3.2f * d, 0.25f);  // the charge has run its second
    EXPECT_TRUE(Has("jump_cheer0") || Has("jump_cheer1"));
    EXPECT_TRUE(Flag("jump"));

    const float legBefore = target->currDuration;
    ASSERT_TRUE(RunUntil([&] { return !Flag("jump"); }, 60));
    // The top, 2.5 s in: the indicator runs again, 30 % faster, for a tap in the air.
    EXPECT_TRUE(Flag("onSky"));
    EXPECT_FALSE(Flag("isReadyJump"));
    EXPECT_TRUE(target->gameObject->ActiveSelf());
    EXPECT_NEAR(target->currDuration, legBefore * 0.7f, EPS);
    EXPECT_NEAR(Where().y, -1.0f + 3.0f, 0.05f);
    EXPECT_TRUE(move->invincible);

    ASSERT_TRUE(RunUntil([&] { return !Flag("onSky"); }, 60));
    EXPECT_EQ(Combo(), 0);  // the indicator's cycle in the air ended it
    EXPECT_FALSE(move->invincible);
    EXPECT_NEAR(target->currDuration, legBefore, EPS);
    EXPECT_TRUE(Has("dive"));  // the splash 1.25 s into the fall
    EXPECT_NEAR(Where().y, -1.0f, EPS);
    // Charge 3.2 · d and glide 6 · d, then the "After 1-2" landing: 1.5 · d with the reset
    // factor, out of the dive.
    FinishStroke();
    const float landing = grade * 1.0f * 1.5f;
    EXPECT_NEAR(Where().x, start.x - 3.2f * d - 6.0f * d - 1.5f * landing, 1e-3f);
    EXPECT_FALSE(Flag("dive"));
}

// The rise puts one of the four praises on the gameplay overlay.
TEST_F(JumpTest, TheRiseShowsAJumpPraiseOnTheOverlay) {
    world.scene.CreateObject("ParticleManager")->AddComponent<ParticleManager>();
    game.ui->uiGameplay = game.ui->gameplay->AddComponent<UIGameplay>();
    const auto praises = [&] {
        int count = 0;
        for (const engine::Transform* child : game.ui->gameplay->transform.Children())
            for (const char* name :
                 {"Amazing_Jump", "Perfect_Jump", "Fantastic_Jump", "Marvelous_Jump"})
                count += child->Owner().Name() == name;
        return count;
    };
    ReachDive(1);
    ASSERT_TRUE(RiseTo(0.9f));
    Tap();
    ASSERT_TRUE(RunUntil([&] { return Flag("onSky"); }, 40));
    EXPECT_EQ(praises(), 0);  // the effect appears a frame after its request
    world.Steps(2);
    EXPECT_EQ(praises(), 1);
}

TEST_F(JumpTest, GoodTapInTheAirLandsIntoTheDiveAndArmsTheNextJump) {
    engine::log::Capture capture;
    ReachDive(1);
    GoodTaps(1);  // the jump
    ASSERT_TRUE(RunUntil([&] { return !Flag("jump"); }));
    ASSERT_TRUE(RiseTo(0.9f, 40));
    const float grade = target->LocalPosInPercent();
    Tap();
    EXPECT_EQ(Combo(), 7);
    const float dist = Field("targetDist").get<float>();  // with the air tap's combo step
    EXPECT_FALSE(Flag("onSky"));
    EXPECT_TRUE(Flag("falling"));
    EXPECT_FLOAT_EQ(Field("onFlightDist").get<float>(), Field("pos").get<float>());
    EXPECT_FALSE(target->gameObject->ActiveSelf());
    EXPECT_TRUE(move->invincible);
    // Coming down after a tap in the air: further taps are ignored.
    world.Steps(3);
    Tap();
    EXPECT_EQ(Combo(), 7);

    ASSERT_TRUE(RunUntil([&] { return !Flag("falling") && !move->invincible; }));
    // The glide's completion (sequence, older) runs before the fall's (made at the top, one
    // frame later): it clears falling and puts the swimmer on the surface line, then the
    // landing starts the "After 2-2" stroke.
    const auto& lines = capture.Lines();
    int glideEnd = -1, landing = -1;
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i].text.find("End Forward") != std::string::npos) glideEnd = i;
        if (lines[i].text.find("This set jump false") != std::string::npos) landing = i;
    }
    ASSERT_GE(glideEnd, 0);
    ASSERT_GE(landing, 0);
    EXPECT_LT(glideEnd, landing);
    EXPECT_EQ(capture.Count("After 2-2"), 1);
    EXPECT_TRUE(Flag("dive"));
    EXPECT_TRUE(Flag("isReadyJump"));
    const int next = Field("readyJump").get<int>();
    EXPECT_GE(next, 8);
    EXPECT_LE(next, 10);
    EXPECT_EQ(Combo(), 7);

    const engine::Vec3 landed = Where();
    FinishStroke();
    // The air tap's grade and the factor as the landing finds it: 3 · n · d, n = 1.
    EXPECT_NEAR(Where().x, landed.x - 3.0f * grade * dist * 1.5f, 0.02f);
}

// Legs long enough that the indicator's cycle in the air outlasts the fall.
TEST_F(JumpTest, ComboThatSurvivesToALandingWithoutAnyAirTapBreaksThere) {
    target->initDuration = 1.3f;
    move->durationDecrement = 0.0f;
    PrepareStage(1);
    engine::log::Capture capture;
    ReachDive(1);
    GoodTaps(1);
    ASSERT_TRUE(RunUntil([&] { return !Flag("jump"); }));
    ASSERT_EQ(Combo(), 6);
    Sound().ClearPlays();
    ASSERT_TRUE(RunUntil([&] { return !Flag("onSky"); }));
    EXPECT_EQ(capture.Count("Included 1"), 1);
    EXPECT_EQ(capture.Count("After 1-2"), 1);
    EXPECT_EQ(Combo(), 0);
    EXPECT_TRUE(Has("combo_break"));
    EXPECT_EQ(Field("targetDist").get<float>(), 1.0f);
}

TEST_F(JumpTest, BadAirTapBreaksAtTheTapAndTheLandingBreaksNothingMore) {
    engine::log::Capture capture;
    ReachDive(1);
    GoodTaps(1);
    ASSERT_TRUE(RunUntil([&] { return !Flag("jump"); }));
    TapAt(0.2f);
    EXPECT_EQ(Combo(), 0);
    EXPECT_TRUE(Flag("falling"));
    Sound().ClearPlays();
    ASSERT_TRUE(RunUntil([&] { return !move->invincible; }));
    EXPECT_EQ(capture.Count("Included 1"), 0);
    EXPECT_FALSE(Has("combo_break"));
}

TEST_F(JumpTest, AirTapAtZeroHidesTheIndicatorAndEveryTapAfterItGradesZero) {
    ReachDive(1);
    GoodTaps(1);
    ASSERT_TRUE(RunUntil([&] { return !Flag("jump"); }));
    TapAt(0.0f);
    EXPECT_EQ(Combo(), 0);
    EXPECT_TRUE(Flag("onSky"));
    EXPECT_FALSE(Flag("falling"));
    EXPECT_FALSE(target->gameObject->ActiveSelf());
    world.Steps(5);
    Tap();
    EXPECT_EQ(Field("pos").get<float>(), 0.0f);
    EXPECT_TRUE(Flag("onSky"));
}

TEST_F(JumpTest, SessionEndingDuringTheRiseLeavesTheIndicatorOffAtTheTop) {
    ReachDive(1);
    GoodTaps(1);
    ASSERT_TRUE(RunUntil([&] { return Flag("onSky"); }));
    const float leg = target->currDuration;
    game.session->isGameEnded = true;
    ASSERT_TRUE(RunUntil([&] { return !Flag("jump"); }));
    EXPECT_FALSE(target->gameObject->ActiveSelf());
    EXPECT_EQ(target->currDuration, leg);
}

TEST_F(JumpTest, GlideRunsAlongTheCameraModesAxis) {
    struct Case {
        Enums::CamMode mode;
        engine::Vec3 axis;
    } cases[] = {{Enums::CamMode::AxisXMinus, {-1, 0, 0}}, {Enums::CamMode::AxisZPlus, {0, 0, 1}}};
    for (const Case& c : cases) {
        move->camMode = c.mode;
        PrepareStage(1);
        ReachDive(1);
        GoodTaps(1);
        ASSERT_TRUE(RunUntil([&] { return Flag("onSky"); }));
        const engine::Vec3 glideStart = Where();
        world.Steps(60);  // two of the glide's three seconds
        const engine::Vec3 moved = Where() - glideStart;
        EXPECT_NEAR(glm::dot(moved, c.axis), glm::length(engine::Vec3(moved.x, 0, moved.z)),
                    1e-3f);
        EXPECT_GT(glm::dot(moved, c.axis), 0.5f);
    }
}

// A break does not clear the draw: the next climb jumps at the same combo.
TEST_F(JumpTest, DrawnJumpStaysArmedThroughABreakUntilTheNextClimbReachesIt) {
    ReachDive(2);
    TapAt(0.2f);
    ASSERT_EQ(Combo(), 0);
    EXPECT_TRUE(Flag("isReadyJump"));
    EXPECT_EQ(Field("readyJump"), 7);
    GoodTaps(6);
    EXPECT_EQ(Combo(), 6);
    EXPECT_FALSE(Flag("jump"));
    EXPECT_EQ(Field("readyJump"), 7);
    GoodTaps(1);
    EXPECT_TRUE(Flag("jump"));
}

// Past combo 10 only through jumps (each landing draws the next one): two jumps with good
// taps in the air, then a dive stroke with n = 2.
TEST_F(JumpTest, FromComboTenADiveStrokeCoversSixTimesItsFactor) {
    ReachDive(1);
    for (int draw : {10, 14}) {
        GoodTaps(1);  // the jump
        ASSERT_TRUE(Flag("jump"));
        ASSERT_TRUE(RunUntil([&] { return !Flag("jump"); }));
        ASSERT_TRUE(RiseTo(0.9f, 40));
        Tap();
        SeedJumpDraw(3);  // the landing draws next
        ASSERT_TRUE(RunUntil([&] { return !move->invincible; }));
        ASSERT_EQ(Field("readyJump"), draw);
        if (draw == 10) GoodTaps(2);  // dive strokes at 8 and 9
    }
    ASSERT_EQ(Combo(), 11);
    ASSERT_TRUE(RiseTo(0.9f));
    const float grade = target->LocalPosInPercent();
    const float dist = Field("targetDist").get<float>();
    const engine::Vec3 before = Where();
    Tap();
    ASSERT_EQ(Combo(), 12);
    FinishStroke();
    EXPECT_NEAR(Where().x, before.x - 6.0f * grade * dist * 1.5f, EPS);
}

TEST_F(JumpTest, AirTapGradeOutlivesTheResetBeforeTheNextStage) {
    ReachDive(1);
    GoodTaps(1);
    ASSERT_TRUE(RunUntil([&] { return !Flag("jump"); }));
    TapAt(0.5f);
    const float kept = Field("onFlightDist").get<float>();
    ASSERT_GT(kept, 0.0f);
    PrepareStage(1);
    EXPECT_EQ(Field("onFlightDist").get<float>(), kept);
}

}  // namespace
