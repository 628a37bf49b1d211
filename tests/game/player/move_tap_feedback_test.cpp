// What a stroke and a break sound like, and the splashes the swimmer's clips ask for: the
// sounds reach the sound manager and the effects the effects manager, as the game plays them.
#include <gtest/gtest.h>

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

TEST_F(FeedbackTest, StrokeSplashSitsAheadOfTheHandThatWentIn) {
    StartRun();
    TapAt(0.5f);  // the right arm's stroke: isRight is false from now on, boneHand[1]
    const engine::Vec3 hand = swimmer->transform.Find("Body/ArmR/HandR")->Position();
    swimmer->SendMessage("SwimmingSplash");
    engine::GameObject* splash = Effect("Water_Splash");
    ASSERT_NE(splash, nullptr);
    EXPECT_NEAR(glm::distance(splash->transform.Position(),
                              hand + 0.4f * swimmer->transform.Forward()),
                0.0f, 1e-4f);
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
