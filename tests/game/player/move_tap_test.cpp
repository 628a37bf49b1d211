// The swimmer controller in a booted game, driven by taps at chosen indicator heights: grading
// and its "MovementTap" report, stroke lengths, combo steps and their clamps, the field-of-view
// target, the idle timeout, the missed indicator cycle, where a press counts as a tap, the lane
// snap and the dive entry.
#include "game/player/move_tap.h"

#include <gtest/gtest.h>

#include "engine/platform/log.h"
#include "game/core/constants.h"
#include "game/services/game_services.h"
#include "swim_fixture.h"

namespace {

using swimtest::SwimTest;

constexpr float EPS = 1e-4f;

// The combo a few good taps build, then one tap at an exact height, then its stroke to the end.
struct GradeCase {
    const char* name;
    int comboBefore;
    float grade;
    int comboAfter;
    float length;  // along -x from the lane-snapped start: 3 · d
    const char* tapEvent;  // the app event's "Tap" parameter
};

class GradeTest : public SwimTest, public ::testing::WithParamInterface<GradeCase> {};

TEST_P(GradeTest, TapGradesTheComboAndStrokesThreeTimesItsFactor) {
    const GradeCase& c = GetParam();
    StartRun();
    GoodTaps(c.comboBefore);
    ASSERT_EQ(Combo(), c.comboBefore);
    FinishStroke();
    const engine::Vec3 before = Where();
    HoldAt(c.grade);
    // The boundaries themselves, not a neighbour rounded either way.
    if (c.grade == 0.35f || c.grade == 0.65f) {
        ASSERT_EQ(target->LocalPosInPercent(), c.grade);
    }
    auto& events = static_cast<game::RecordingEventSink&>(*game::Services().events);
    events.Clear();
    Tap();
    EXPECT_EQ(Combo(), c.comboAfter);
    EXPECT_NEAR(Field("pos").get<float>(), c.grade, 1e-6f);
    ASSERT_EQ(events.Events().size(), 1u);
    EXPECT_EQ(events.Events()[0].service, "social");
    EXPECT_EQ(events.Events()[0].name, "MovementTap");
    EXPECT_EQ(events.Events()[0].parameters, (nlohmann::json{{"Tap", c.tapEvent}}));
    FinishStroke();
    EXPECT_NEAR(Where().x, before.x - c.length, EPS);
    EXPECT_NEAR(Where().z, 0.0f, EPS);
}

// targetDist after k good taps (k <= 5) is 1 + 0.25 k.
INSTANTIATE_TEST_SUITE_P(
    Table, GradeTest,
    ::testing::Values(
        GradeCase{"MiddleStartsTheCombo", 0, 0.5f, 1, 3 * 0.5f, "Green"},
        GradeCase{"MiddleAtExactlyPoint35KeepsCombo3", 3, 0.35f, 3, 3 * 0.35f * 1.75f,
                  "Green"},
        GradeCase{"ExactlyPoint65IsGoodWithFactorOneAndAHalf", 0, 0.65f, 1, 3 * 0.65f * 1.5f,
                  "Green"},
        GradeCase{"GoodAddsOne", 2, 0.8f, 3, 3 * 0.8f * 1.5f * 1.5f, "Green"},
        // A bad tap breaks first, so its stroke uses the reset factor.
        GradeCase{"BadBreaksAndStrokesShort", 2, 0.2f, 0, 3 * 0.2f * 0.8f, "Yellow"},
        GradeCase{"BelowPointOneGoesNowhere", 2, 0.05f, 0, 0.0f, "Yellow"},
        GradeCase{"JustBelowPoint35Breaks", 3, 0.34f, 0, 3 * 0.34f * 0.8f, "Yellow"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SwimTest, TapBelowPointOneOnlySnapsToTheLaneAndLeavesTheSwimmerIdle) {
    PrepareStage(5);  // a duel: lane z 0.35
    StartRun();
    swimmer->transform.SetPosition({-2.0f, -0.98f, 0.1f});
    TapAt(0.05f);
    EXPECT_NEAR(Where().x, -2.0f, EPS);
    EXPECT_NEAR(Where().y, -1.0f, EPS);
    EXPECT_NEAR(Where().z, 0.35f, EPS);
    EXPECT_TRUE(move->gameObject->GetComponent<engine::Animator>()->GetBool("Idle"));
}

TEST_F(SwimTest, LaneSnapPutsTheSwimmerOnItsFormatsLaneAtTheSurface) {
    for (const auto& [stage, lane] : {std::pair{1, 0.0f}, {5, 0.35f}, {10, 2.9f}, {15, 0.35f}}) {
        PrepareStage(stage);
        StartRun();
        swimmer->transform.SetPosition({4.0f, -1.2f, 1.0f});
        TapAt(0.5f);
        FinishStroke();
        EXPECT_NEAR(Where().z, lane, EPS) << "stage " << stage;
        EXPECT_NEAR(Where().y, -1.0f, EPS) << "stage " << stage;
        EXPECT_NEAR(Where().x, 4.0f - 1.5f, EPS) << "stage " << stage;
    }
}

// With the defaults, combo steps 1 to 5 add 0.25 to the factor and take 0.03125 s off a leg,
// later steps 0.2 and 0.025 s.
TEST_F(SwimTest, ComboStepsGrowTheStrokeFactorAndShortenTheLegs) {
    StartRun();
    float dist = 1.0f, leg = 1.0f;
    for (int k = 1; k <= 7; ++k) {
        if (k == 5) SeedJumpDraw(3);  // the jump, at combo 8, stays out of the way
        GoodTaps(1);  // the steps come with the stroke's start, in the tap's frame
        dist += k <= 5 ? 0.25f : 0.2f;
        leg -= k <= 5 ? 0.03125f : 0.025f;
        ASSERT_EQ(Combo(), k);
        if (k == 5) {
            ASSERT_EQ(Field("readyJump"), 8);
        }
        EXPECT_NEAR(Field("targetDist").get<float>(), dist, EPS) << "combo " << k;
        EXPECT_NEAR(target->currDuration, leg, EPS) << "combo " << k;
    }
}

TEST_F(SwimTest, StrokeFactorStopsAtThreeAndLegsAtHalfASecond) {
    struct Case {
        float distanceIncrement, durationDecrement;
        int taps;
        float dist, leg;
    } cases[] = {
        {0.8f, 0.0f, 3, 3.0f, 1.0f},   // 1 + 3 × 1.0 would be 4
        {0.0f, 0.2f, 2, 1.0f, 0.5f},   // 1 - 2 × 0.25
        {0.8f, 0.2f, 4, 3.0f, 0.5f},
    };
    for (const Case& c : cases) {
        PrepareStage(1);
        move->distanceIncrement = c.distanceIncrement;
        move->durationDecrement = c.durationDecrement;
        StartRun();
        GoodTaps(c.taps);
        world.Step();
        EXPECT_NEAR(Field("targetDist").get<float>(), c.dist, EPS);
        EXPECT_NEAR(target->currDuration, c.leg, EPS);
    }
}

TEST_F(SwimTest, FieldOfViewTargetRisesOneDegreePerNewComboUpToNinety) {
    struct Case {
        int stage;
        float start;
    } cases[] = {{1, 70.0f}, {10, 85.0f}};
    for (const Case& c : cases) {
        PrepareStage(c.stage);
        EXPECT_EQ(Field("fovClamp").get<float>(), c.start);
        StartRun();
        for (int k = 1; k <= 7; ++k) {
            if (k == 5) SeedJumpDraw(3);
            GoodTaps(1);
            EXPECT_EQ(Field("fovClamp").get<float>(), std::min(c.start + k, 90.0f))
                << "stage " << c.stage << " combo " << k;
        }
        // A break resets the target; the next combo widens from there.
        TapAt(0.2f);
        EXPECT_EQ(Field("fovClamp").get<float>(), c.start);
    }
}

// The effects of one combo value apply once between two resets before a stage.
TEST_F(SwimTest, ComboValueSeenBeforeAppliesNoStepUntilTheNextInit) {
    StartRun();
    GoodTaps(1);
    world.Step();
    EXPECT_EQ(Field("prevCombo"), 1);
    TapAt(0.2f);  // break
    world.Step();
    EXPECT_EQ(Field("targetDist").get<float>(), 1.0f);
    GoodTaps(1);
    world.Step();
    EXPECT_EQ(Combo(), 1);
    EXPECT_EQ(Field("targetDist").get<float>(), 1.0f);
    EXPECT_EQ(Field("fovClamp").get<float>(), 70.0f);

    PrepareStage(1);
    EXPECT_EQ(Field("prevCombo"), 0);
    StartRun();
    GoodTaps(1);
    world.Step();
    EXPECT_NEAR(Field("targetDist").get<float>(), 1.25f, EPS);
}

TEST_F(SwimTest, PressInTheTopFifthIsNoTapAKeyPressAlwaysIs) {
    StartRun();
    world.Steps(10);
    const float idle = Field("duration").get<float>();
    ASSERT_TRUE(RiseTo(0.9f));
    Tap({0.5f, 0.8f});
    EXPECT_EQ(Combo(), 0);
    EXPECT_GT(Field("duration").get<float>(), idle);  // the idle timer ran on
    EXPECT_EQ(Field("pos").get<float>(), 0.0f);

    Tap({0.5f, 0.79f});
    EXPECT_EQ(Combo(), 1);
    EXPECT_EQ(Field("duration").get<float>(), 0.0f);

    // The pointer was last in the top fifth; a key press has no position of its own.
    driver.Tap({0.5f, 0.95f});
    EXPECT_EQ(Combo(), 1);
    ASSERT_TRUE(RiseTo(0.9f));
    driver.KeyTap();
    EXPECT_EQ(Combo(), 2);
}

TEST_F(SwimTest, IdleTimeoutBreaksTheComboOnceAndBobsTheSwimmer) {
    StartRun();
    GoodTaps(2);
    world.Steps(37);  // 1.23 s after the tap
    EXPECT_EQ(Combo(), 2);
    world.Steps(2);
    EXPECT_EQ(Combo(), 0);
    EXPECT_EQ(Field("targetDist").get<float>(), 1.0f);
    auto* anim = swimmer->GetComponent<engine::Animator>();
    EXPECT_TRUE(anim->GetBool("Idle"));

    // "Idle" is set now, so no further timeout starts another bob: the swimmer keeps one
    // tween, bobbing between -0.98 and -1.01.
    float low = 0.0f, high = -2.0f;
    for (int i = 0; i < 120; ++i) {
        world.Step();
        low = std::min(low, Where().y);
        high = std::max(high, Where().y);
    }
    EXPECT_NEAR(high, -0.98f, 2e-3f);
    EXPECT_NEAR(low, -1.01f, 2e-3f);
    EXPECT_LE(world.tweens.ActiveCount(), 2u);  // the bob and the indicator
}

TEST_F(SwimTest, MissedIndicatorCycleBreaksTheComboAndResetsTheIndicator) {
    // Legs of 0.5 s: a cycle ends before the idle timeout would.
    target->initDuration = 0.5f;
    PrepareStage(1);
    StartRun();
    GoodTaps(2);
    engine::log::Capture capture;
    world.Steps(33);  // 1.1 s: a rise, a frame at the top, a fall
    EXPECT_EQ(Combo(), 0);
    EXPECT_EQ(capture.Count("[Qe >> DEBUG]: Call"), 1);
    EXPECT_EQ(Field("targetDist").get<float>(), 1.0f);
    EXPECT_EQ(target->currDuration, 0.5f);
    EXPECT_FALSE(target->onStart);
}

TEST_F(SwimTest, GoodTapToComboFiveStartsTheDiveEntryAndDrawsTheJump) {
    StartRun();
    GoodTaps(4);
    ASSERT_TRUE(RiseTo(0.9f));
    // The tap stops the last stroke where it has got to and starts from there.
    const engine::Vec3 before = Where();
    const float grade = target->LocalPosInPercent();
    const float dist = Field("targetDist").get<float>();
    Tap();
    ASSERT_EQ(Combo(), 5);
    EXPECT_TRUE(Field("dive").get<bool>());
    EXPECT_TRUE(Field("isReadyJump").get<bool>());
    const int readyJump = Field("readyJump").get<int>();
    EXPECT_GE(readyJump, 6);
    EXPECT_LE(readyJump, 8);
    FinishStroke();
    // n = 1: P + 3 · d · F - 0.45 · U, d with the factor of combo 4 (the step comes at the start).
    const float d = grade * dist * 1.5f;
    EXPECT_NEAR(Where().x, before.x - 3.0f * d, EPS);
    EXPECT_NEAR(Where().y, -1.45f, EPS);
    EXPECT_TRUE(swimmer->GetComponent<engine::Animator>()->GetBool("Dive"));
}

TEST_F(SwimTest, MiddleTapWhileDivingKeepsTheComboAndMakesADiveStroke) {
    StartRun();
    GoodTaps(5);
    FinishStroke();
    const engine::Vec3 before = Where();
    const float dist = Field("targetDist").get<float>();
    TapAt(0.5f);
    EXPECT_EQ(Combo(), 5);
    FinishStroke();
    // The dive stroke snaps back to the surface line and covers 3 · 1 · d.
    EXPECT_NEAR(Where().x, before.x - 3.0f * 0.5f * dist, EPS);
    EXPECT_NEAR(Where().y, -1.0f, EPS);
    EXPECT_TRUE(Field("dive").get<bool>());
}

TEST_F(SwimTest, JumpDrawStaysArmedThroughAComboBreak) {
    StartRun();
    GoodTaps(5);
    const int drawn = Field("readyJump").get<int>();
    TapAt(0.2f);
    EXPECT_EQ(Combo(), 0);
    EXPECT_TRUE(Field("isReadyJump").get<bool>());
    EXPECT_EQ(Field("readyJump"), drawn);
}

TEST_F(SwimTest, AcceptedTapEndsTheFirstRunHintAndRestartsTheIndicator) {
    game.ui->firstTutor = true;
    StartRun();
    ASSERT_TRUE(RiseTo(0.99f, 40));
    world.Steps(2);  // the top: the hint is up and time stands still
    ASSERT_EQ(world.time.timeScale, 0.0f);
    Tap();
    EXPECT_EQ(world.time.timeScale, 1.0f);
    EXPECT_FALSE(game.ui->firstTutorial->ActiveSelf());
    EXPECT_EQ(Combo(), 1);
    EXPECT_GT(Field("pos").get<float>(), 0.99f);
    EXPECT_TRUE(target->onStart);
    EXPECT_LT(target->LocalPosInPercent(), 0.01f);
}

TEST_F(SwimTest, NothingHappensInTheResetPoseOrWhileTheSessionIsPausedOrOver) {
    // Reset pose: Init leaves `init` set.
    target->Enable();
    ASSERT_TRUE(RiseTo(0.9f));
    Tap();
    EXPECT_EQ(Combo(), 0);
    EXPECT_EQ(Field("duration").get<float>(), 0.0f);

    StartRun();
    for (bool* flag : {&game.session->isGamePaused, &game.session->isGameEnded}) {
        *flag = true;
        ASSERT_TRUE(RiseTo(0.9f));
        Tap();
        EXPECT_EQ(Combo(), 0);
        *flag = false;
    }
}

// The session's reset before every stage reaches the playing swimmer's Init.
TEST_F(SwimTest, SessionResetPutsBackThePoseTheFlagsAndTheIndicator) {
    StartRun();
    GoodTaps(5);
    game.session->ResetGame();
    EXPECT_EQ(Where(), engine::Vec3(0.0f));  // the local position it was made with
    EXPECT_TRUE(Field("init").get<bool>());
    EXPECT_FALSE(Field("isGameStarted").get<bool>());
    EXPECT_FALSE(Field("dive").get<bool>());
    EXPECT_FALSE(Field("isReadyJump").get<bool>());
    EXPECT_EQ(Field("targetDist").get<float>(), 1.0f);
    EXPECT_EQ(Field("pos").get<float>(), 0.0f);
    EXPECT_EQ(Field("prevCombo"), 0);
    EXPECT_EQ(Combo(), 5);  // the start of the run clears it
    EXPECT_FALSE(target->gameObject->ActiveSelf());
    EXPECT_EQ(target->currDuration, target->initDuration);
    EXPECT_EQ(swimmer->GetComponent<engine::Animator>()->CurrentStateName(), "Idle");
    world.Steps(40);
    EXPECT_EQ(Where(), engine::Vec3(0.0f));  // every stroke was killed
}

// The world resources hand the controllers out and the camera to each; Init aims the follow.
TEST_F(SwimTest, BootGivesEveryCharacterItsControllerAndTheCamera) {
    for (int i = 0; i < Const::MAX_SKIN; ++i) {
        const engine::Ref<engine::GameObject>& character = game.resources->player[i];
        ASSERT_TRUE(character) << i;
        ASSERT_NE(character->GetComponent<MoveTap>(), nullptr) << i;
        EXPECT_EQ(game.resources->playerMove[i].Get(), character->GetComponent<MoveTap>()) << i;
    }
    EXPECT_EQ(Field("cam"), "Main Camera");
    EXPECT_EQ(move->camScript.Get(), follow);
    EXPECT_EQ(Field("camInitPos"), nlohmann::json::parse("[2.65, 1.57, 1.0]"));
    EXPECT_EQ(follow->target.Get(), swimmer);
}

}  // namespace

namespace {

// A character made without its indicator, controller or bones: one warning, never a fault.
TEST_F(SwimTest, CharacterWithoutIndicatorAnimatorOrBonesWarnsOnceAndDoesNothing) {
    engine::Assets().UseFolders({testenv::Fixture("game/player/fixtures/content")});
    const auto raw = engine::Assets().Load<engine::Template>("Prefabs/BareSwimmer");
    ASSERT_TRUE(raw);
    engine::GameObject* bare = engine::Instantiate(world.scene, *raw);
    auto* lone = bare->GetComponent<MoveTap>();
    engine::log::Capture capture;
    lone->Init();
    lone->Init();
    EXPECT_EQ(capture.Count("finds no Target"), 1);
    const engine::FieldInfo* init = MoveTap::StaticType().FindField("init");
    engine::CollectingLoadContext context;
    ASSERT_TRUE(init->load(*lone, false, context));
    const engine::Vec3 at = bare->transform.Position();
    for (int i = 0; i < 3; ++i) {
        Tap();
        world.Steps(20);
    }
    EXPECT_EQ(lone->combo(), 0);
    EXPECT_EQ(bare->transform.Position(), at);
    bare->SendMessage("SwimmingSplash");
    bare->SendMessage("IntoPoolSplash");
    lone->StopPlayer();  // bobs it, with nothing else to stop
    world.Steps(5);
    EXPECT_EQ(capture.Count("finds no Target"), 1);
}

}  // namespace
