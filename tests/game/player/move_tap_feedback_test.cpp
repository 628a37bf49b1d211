// What a stroke and a break sound like, and the splashes the swimmer's clips ask for: the
// sounds reach the sound manager and the effects the effects manager, as the game plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "swim_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class FeedbackTest : public swimtest::SwimTest {
protected:
    // The first effect of this name the effects manager has made, after a few frames.
    engine::GameObject* Effect(const std::string& name) {
        for (int i = 0; i < 5 && !world.scene.Find(name); ++i) world.Step();
        return world.scene.Find(name);
    }
};

TEST_F(FeedbackTest, StrokesSoundByGradeAndComboTheComboClimbsInPitch) {
    StartRun();
    Sound().ClearPlays();
    TapAt(0.05f);  // goes nowhere: no stroke sound, no combo
    EXPECT_EQ(Played(), Strings{});

    TapAt(0.5f);
    ASSERT_EQ(Played(), (Strings{"swim", "combo"}));
    EXPECT_FLOAT_EQ(Sound().Plays()[1].pitch, 1.1f);

    GoodTaps(3);
    Sound().ClearPlays();
    GoodTaps(1);  // combo 5: the fast stroke
    ASSERT_EQ(Played(), (Strings{"swim_fast", "combo"}));
    EXPECT_FLOAT_EQ(Sound().Plays()[1].pitch, 1.5f);
}

TEST_F(FeedbackTest, BreaksSoundOnlyWhenThereWasAComboToLose) {
    StartRun();
    GoodTaps(2);
    Sound().ClearPlays();
    TapAt(0.2f);
    EXPECT_EQ(Played(), (Strings{"combo_break", "swim"}));

    Sound().ClearPlays();
    TapAt(0.2f);  // combo 0 already
    EXPECT_EQ(Played(), Strings{"swim"});

    GoodTaps(1);
    Sound().ClearPlays();
    world.Steps(40);  // the idle timeout
    EXPECT_EQ(Played(), Strings{"combo_break"});
}

// The stroke clip loops on its own, a hand going in twice a turn, however the taps fall: each
// splash of a race comes off the hand that went in as it was asked for, the one whose arm
// reaches ahead of its shoulder and down into the water, never the other one, which is leaving
// the water behind the hip.
TEST_F(FeedbackTest, EachStrokeSplashOfARaceComesOffTheHandGoingIn) {
    struct Arm {
        const char* name;
        const engine::Transform* shoulder;
        const engine::Transform* hand;
    };
    const Arm arms[2] = {
        {"left", swimmer->transform.Find("Body/ArmL"), swimmer->transform.Find("Body/ArmL/HandL")},
        {"right", swimmer->transform.Find("Body/ArmR"), swimmer->transform.Find("Body/ArmR/HandR")}};
    for (const Arm& arm : arms) ASSERT_TRUE(arm.shoulder && arm.hand) << arm.name;
    struct Pose {
        engine::Vec3 forward;
        engine::Vec3 shoulder[2];
        engine::Vec3 hand[2];
    };
    std::vector<Pose> poses;  // as each frame starts
    const engine::Transform& effects = game.resources->particleParent->transform;
    std::vector<engine::Vec3> seen;
    int splashes[2] = {0, 0};
    // A splash appears a frame or two after the clip asks for it: a new one is matched to the
    // hand of the last frames it sits 0.4 ahead of (give or take a frame's swim; the hands are
    // much further apart), and that hand must have been going in.
    const auto frame = [&] {
        Pose pose{swimmer->transform.Forward(), {}, {}};
        for (int a = 0; a < 2; ++a) {
            pose.shoulder[a] = arms[a].shoulder->Position();
            pose.hand[a] = arms[a].hand->Position();
        }
        poses.push_back(pose);
        world.Step();
        for (int i = 0; i < effects.ChildCount(); ++i) {
            const engine::Transform* effect = effects.GetChild(i);
            if (effect->Owner().Name() != "Water_Splash") continue;
            const engine::Vec3 at = effect->Position();
            if (std::find(seen.begin(), seen.end(), at) != seen.end()) continue;
            seen.push_back(at);
            float best = 1e9f, other = 0.0f;
            const Pose* when = nullptr;
            int hand = 0;
            for (size_t f = poses.size() > 3 ? poses.size() - 3 : 0; f < poses.size(); ++f) {
                const Pose& p = poses[f];
                for (int a = 0; a < 2; ++a) {
                    const float off = glm::distance(at, p.hand[a] + 0.4f * p.forward);
                    if (off >= best) continue;
                    best = off;
                    other = glm::distance(at, p.hand[1 - a] + 0.4f * p.forward);
                    when = &p;
                    hand = a;
                }
            }
            ASSERT_LT(best, 0.2f) << "a splash ahead of no hand";
            ASSERT_GT(other, 0.4f);
            const engine::Vec3 reach = when->hand[hand] - when->shoulder[hand];
            EXPECT_GT(glm::dot(reach, when->forward), 0.3f) << arms[hand].name << " hand not ahead";
            EXPECT_LT(reach.y, 0.0f) << arms[hand].name << " hand not going down";
            ++splashes[hand];
        }
    };
    // The race's start: the jump from the block, then strokes.
    game.resources->SpawnPlayer(1, engine::Vec3(0.0f, 0.21f, 0.0f),
                                engine::EulerToQuat({0.0f, -90.0f, 0.0f}));
    move->PlayerStart();
    for (int i = 0; i < 75; ++i) frame();
    for (int tap = 0; tap < 8; ++tap) {
        for (int i = 0; i < 120 && target->LocalPosInPercent() < 0.8f; ++i) frame();
        // Every third tap breaks the combo, which so stays under the dive's: every stroke is a
        // swim stroke, and they come at uneven beats.
        if (tap % 3 == 2) TapAt(0.1f); else Tap();
        for (int i = 0; i < 12; ++i) frame();
    }
    EXPECT_GE(splashes[0], 3);
    EXPECT_GE(splashes[1], 3);
}

// The swimmer's stroke clip calls the splash by name as the hand goes in.
TEST_F(FeedbackTest, TheStrokeClipMakesTheSplash) {
    StartRun();
    TapAt(0.5f);
    swimmer->GetComponent<engine::Animator>()->Play("Swim");
    EXPECT_NE(Effect("Water_Splash"), nullptr);
}

TEST_F(FeedbackTest, DiveSplashSitsAheadAndToTheLeftAndPlaysTheDiveSound) {
    StartRun();
    Sound().ClearPlays();
    const engine::Vec3 at = Where();
    swimmer->SendMessage("IntoPoolSplash");
    EXPECT_EQ(Played(), Strings{"dive"});
    engine::GameObject* splash = Effect("Start_waterz");
    ASSERT_NE(splash, nullptr);
    const engine::Vec3 expected =
        at + 0.4f * swimmer->transform.Forward() - 0.1f * swimmer->transform.Right();
    EXPECT_NEAR(glm::distance(splash->transform.Position(), expected), 0.0f, 1e-4f);
}

}  // namespace
