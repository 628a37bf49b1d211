// The bot on a real swimmer: its skills' timing shows in the combo, runs repeat by seed, and
// only hazards it can see in its lane hold its taps.
#include "game/bot/bot_player.h"

#include <gtest/gtest.h>

#include "../player/swim_fixture.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "game/bot/bot_race.h"
#include "game/bot/bot_vision.h"
#include "game/player/traps.h"

namespace {

struct Play {
    int bestCombo = 0;
    int breaks = 0;  // times the combo fell
    int taps = 0;
    int held = 0;
    std::vector<uint64_t> tapFrames;
};

class BotPlayerTest : public swimtest::SwimTest {
protected:
    // The bot's loop as PlayRace runs it, watching the combo on the way.
    Play PlayFor(double seconds, const game::BotSkill& skill, uint64_t seed) {
        game::BotPlayer bot(skill, seed);
        game::BotVision eyes;
        game::BotView view;
        Play play;
        int last = Combo();
        const int frames = static_cast<int>(seconds * 30);
        for (int i = 0; i < frames; ++i) {
            eyes.Look(world, view);
            if (bot.Decide(view)) {
                play.tapFrames.push_back(world.time.frameCount);
                driver.KeyTap();
            } else {
                driver.RunFrames(1);
            }
            if (Combo() < last) ++play.breaks;
            last = Combo();
            play.bestCombo = std::max(play.bestCombo, last);
        }
        play.taps = bot.Taps();
        play.held = bot.HeldFrames();
        return play;
    }
    static game::BotSkill Skill(const char* name) { return *game::FindBotSkill(name); }
};

// Twenty seconds take the swimmer through dives and jumps, whose landing keeps the combo only
// with a good tap in the air.
TEST_F(BotPlayerTest, PerfectKeepsTheComboRisingThroughDivesAndJumps) {
    StartRun();
    const Play play = PlayFor(20.0, Skill("perfect"), 1);
    EXPECT_EQ(play.breaks, 0);
    EXPECT_GE(play.bestCombo, 12);
    EXPECT_EQ(Combo(), play.bestCombo);
}

TEST_F(BotPlayerTest, PoorBreaksTheComboAgainAndAgain) {
    StartRun();
    const Play poor = PlayFor(30.0, Skill("poor"), 1);
    PrepareStage(1);
    StartRun();
    const Play perfect = PlayFor(30.0, Skill("perfect"), 1);
    EXPECT_GE(poor.breaks, 4);
    EXPECT_LT(poor.bestCombo, perfect.bestCombo / 2);
    EXPECT_GT(poor.taps, 15);
}

TEST_F(BotPlayerTest, GoodClimbsMostOfTheWayWithFewBreaks) {
    StartRun();
    const Play play = PlayFor(20.0, Skill("good"), 1);
    EXPECT_LE(play.breaks, 2);
    EXPECT_GE(play.bestCombo, 10);
}

TEST_F(BotPlayerTest, TheSameSeedTapsInTheSameFramesAndAnotherSeedDoesNot) {
    StartRun();
    const Play first = PlayFor(8.0, Skill("poor"), 7);
    PrepareStage(1);
    StartRun();
    const Play again = PlayFor(8.0, Skill("poor"), 7);
    PrepareStage(1);
    StartRun();
    const Play other = PlayFor(8.0, Skill("poor"), 8);
    std::vector<uint64_t> a, b, c;
    for (uint64_t f : first.tapFrames) a.push_back(f - first.tapFrames.front());
    for (uint64_t f : again.tapFrames) b.push_back(f - again.tapFrames.front());
    for (uint64_t f : other.tapFrames) c.push_back(f - other.tapFrames.front());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// A hazard 3 units ahead, placed where each case puts it; the bot sees it only through the
// camera.
TEST_F(BotPlayerTest, OnlyAHazardInViewAndInTheLaneAheadHoldsTheTaps) {
    const struct {
        const char* name;
        engine::Vec3 offset;  // from the swimmer
        bool turnCameraAway;
        bool drawn;
        bool holds;
    } cases[] = {
        {"in the lane ahead", {-3.0f, 0.0f, 0.0f}, false, true, true},
        {"beside the lane", {-3.0f, 0.0f, 4.0f}, false, true, false},
        {"far ahead, beyond the next strokes", {-60.0f, 0.0f, 0.0f}, false, true, false},
        {"ahead but out of the camera's view", {-3.0f, 0.0f, 0.0f}, true, true, false},
        {"ahead but a volume with nothing drawn", {-3.0f, 0.0f, 0.0f}, false, false, false},
        // Holding there would wait for the hit: the bot swims on, out of its way.
        {"level with the swimmer", {-0.5f, 0.0f, 0.0f}, false, true, false},
        // Waiting deep under the lane, where it passes under a diving swimmer.
        {"deep under the lane ahead", {-3.0f, -1.5f, 0.0f}, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareStage(1);
        StartRun();
        engine::GameObject* hazard = world.scene.CreateObject("Anchor");
        hazard->SetTag("Obstacles");
        if (c.drawn)
            world.scene.CreateObject("Fluke", &hazard->transform)
                ->AddComponent<engine::MeshRenderer>();
        hazard->transform.SetPosition(Where() + c.offset);
        if (c.turnCameraAway) {
            follow->isEnabled = false;
            cameraObject->transform.SetEulerAngles({0.0f, 90.0f, 0.0f});  // facing +x, behind
        }
        const Play play = PlayFor(3.0, Skill("perfect"), 1);
        EXPECT_EQ(play.held > 0, c.holds) << play.held;
        EXPECT_EQ(play.taps == 0, c.holds) << play.taps;
        world.scene.Destroy(hazard);
        world.Step();
        cameraObject->transform.SetEulerAngles({31.215f, -108.68f, 0.0f});
    }
}

// A trap's landing marker 3 units ahead: the bot reads it only as drawn on screen, a thing
// about to land while it grows, and a mark on the water once it has stopped.
TEST_F(BotPlayerTest, AGrowingLandingMarkerInTheLaneHoldsTheTaps) {
    const struct {
        const char* name;
        engine::Vec3 offset;
        float fromScale;
        float toScale;  // grown to over the three seconds
        bool active;
        bool holds;
    } cases[] = {
        {"growing in the lane ahead", {-3.0f, 0.0f, 0.0f}, 0.1f, 0.5f, true, true},
        {"laid in the lane, no longer growing", {-3.0f, 0.0f, 0.0f}, 0.5f, 0.5f, true, false},
        {"growing beside the lane", {-3.0f, 0.0f, 4.0f}, 0.1f, 0.5f, true, false},
        {"a speck too small to see", {-3.0f, 0.0f, 0.0f}, 0.0f, 0.01f, true, false},
        {"growing but hidden", {-3.0f, 0.0f, 0.0f}, 0.1f, 0.5f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareStage(1);
        StartRun();
        engine::GameObject* trapObject = world.scene.CreateObject("Trap");
        Traps* trap = trapObject->AddComponent<Traps>();
        engine::GameObject* marker = world.scene.CreateObject("LandingMarker", &trapObject->transform);
        world.scene.CreateObject("Ring", &marker->transform)->AddComponent<engine::SpriteRenderer>();
        trap->indicator = marker;
        marker->transform.SetPosition(Where() + c.offset);
        marker->transform.SetLocalScale(engine::Vec3(c.fromScale));
        marker->SetActive(c.active);
        engine::tween::Scale(marker->transform, c.toScale, 3.0f);
        const Play play = PlayFor(3.0, Skill("perfect"), 1);
        EXPECT_EQ(play.held > 0, c.holds) << play.held;
        EXPECT_EQ(play.taps == 0, c.holds) << play.taps;
        engine::tween::KillTweensOf(marker);
        world.scene.Destroy(trapObject);
        world.Step();
    }
}

// The alert sign with nothing of it in sight: a skill that startles holds on it, unless it has
// just passed a hazard in its lane that the sign can only mean is now coming after it from
// behind; the named skills swim on.
TEST_F(BotPlayerTest, TheAlertSignHoldsAStartledSkillUnlessAChaserWasPassed) {
    game::BotSkill startled = Skill("perfect");
    startled.alertHold = 2.0f;
    const struct {
        const char* name;
        game::BotSkill skill;
        bool passedAHazard;
        bool holds;
    } cases[] = {
        {"a startled skill, nothing passed", startled, false, true},
        {"a startled skill that passed a hazard in its lane", startled, true, false},
        {"perfect", Skill("perfect"), false, false},
        {"good", Skill("good"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrepareStage(1);
        StartRun();
        game::BotPlayer bot(c.skill, 1);
        game::BotVision eyes;
        game::BotView view;
        engine::GameObject* hazard = world.scene.CreateObject("Shark");
        hazard->SetTag("Danger");
        world.scene.CreateObject("Fin", &hazard->transform)->AddComponent<engine::MeshRenderer>();
        // Deep under the swimmer's lane while the bot looks, then gone behind it.
        hazard->transform.SetPosition(Where() + engine::Vec3(c.passedAHazard ? -1.0f : -60.0f,
                                                             -1.5f, 0.0f));
        for (int i = 0; i < 10; ++i) {
            eyes.Look(world, view);
            ASSERT_FALSE(bot.Decide(view));  // the indicator is still low
            driver.RunFrames(1);
        }
        hazard->transform.SetPosition(Where() + engine::Vec3(8.0f, -1.5f, 0.0f));
        engine::GameObject* sign = nullptr;
        for (engine::Transform* child : swimmer->transform.Children())
            if (child->Owner().Name() == "Alert") sign = &child->Owner();
        ASSERT_NE(sign, nullptr);
        sign->SetActive(true);
        int taps = 0;
        for (int i = 0; i < 45; ++i) {
            eyes.Look(world, view);
            if (bot.Decide(view)) {
                ++taps;
                driver.KeyTap();
            } else {
                driver.RunFrames(1);
            }
        }
        EXPECT_EQ(bot.HeldFrames() > 0, c.holds) << bot.HeldFrames();
        EXPECT_EQ(taps == 0, c.holds) << taps;
        sign->SetActive(false);
        world.scene.Destroy(hazard);
        world.Step();
    }
}

}  // namespace
