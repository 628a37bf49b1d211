// The trap events as the swimmer meets them on a course: each kind set off by the swimmer's
// body swimming through its volume, what it moves and how, the throw's landing on early and
// later stages, the chasing shark's camera preview, and an invincible swimmer passing by.
#include "game/player/traps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "course_fixture.h"
#include "engine/anim/animator.h"
#include "engine/platform/log.h"
#include "engine/render/trail_renderer.h"

namespace {

using engine::Vec3;

constexpr float NEAR = 1e-3f;

MATCHER_P2(Near, expected, tolerance, "") { return glm::length(arg - expected) <= tolerance; }
// Along the ground, whatever the height: the events' rises and sinks move only y.
MATCHER_P(NearXZ, expected, "") {
    return std::abs(arg.x - expected.x) <= NEAR && std::abs(arg.z - expected.z) <= NEAR;
}

class TrapTest : public coursetest::CourseTest {
protected:
    TrapTest() : CourseTest(1) {}

    void SetUp() override {
        CourseTest::SetUp();
        if (HasFatalFailure()) return;
        data = game.stages->_stageData[0].Get();
        ASSERT_NE(data, nullptr);
        Play();
    }

    // Swims from 3 units before the trap at `trapX` until `fired` holds, at most to 2 units
    // past it. The frame that fires is the event's first.
    bool SwimUntil(float trapX, const std::function<bool()>& fired) {
        PlaceAt(trapX + 3.0f);
        return CourseTest::SwimUntil(trapX - 2.0f, fired);
    }
    // A phase of `seconds` that began with the event, and two frames more, so it has ended.
    void Through(float seconds) {
        Seconds(seconds);
        world.Steps(2);
    }
    bool PlayedSound(const std::string& clip) {
        const std::vector<std::string> played = Played();
        return std::find(played.begin(), played.end(), clip) != played.end();
    }
    Vec3 At(const std::string& path) { return Find(path)->transform.Position(); }
    const std::string& StateOf(engine::GameObject* shark) {
        return shark->GetComponent<engine::Animator>()->CurrentStateName();
    }

    StageData* data = nullptr;
};

TEST_F(TrapTest, JumpThrowsTheAnchorOverTheLaneWithAGrowingMarkerThenItSplashesAndSinks) {
    engine::GameObject* anchor = Find("Traps/JumpTrap/Anchor");
    engine::GameObject* marker = Find("Traps/JumpTrap/Marker");
    // Armed with the stage: at the start point, hidden.
    EXPECT_FALSE(anchor->ActiveSelf());
    EXPECT_THAT(anchor->transform.Position(), Near(At("Traps/JumpTrap/Start"), NEAR));

    Sound().ClearPlays();
    ASSERT_TRUE(SwimUntil(-10.0f, [&] { return anchor->ActiveSelf(); }));
    // Stage 1: the landing is 0.35 further along z than the end point.
    const Vec3 landing = At("Traps/JumpTrap/End") + Vec3(0.0f, 0.0f, 0.35f);
    EXPECT_TRUE(PlayedSound("throw"));
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_THAT(marker->transform.Position(), Near(landing + Vec3(0.0f, 0.07f, 0.0f), NEAR));
    // Half way the arc stands above both ends and the marker has grown part of the way.
    Seconds(0.5f);
    EXPECT_GT(anchor->transform.Position().y, At("Traps/JumpTrap/Start").y + 0.5f);
    EXPECT_GT(marker->transform.LocalScale().x, 0.1f);
    EXPECT_LT(marker->transform.LocalScale().x, 0.5f);

    Through(0.5f);
    EXPECT_THAT(anchor->transform.Position(), NearXZ(landing));
    EXPECT_FALSE(marker->ActiveSelf());
    EXPECT_EQ(marker->transform.LocalScale(), Vec3(0.5f));
    const engine::GameObject* splash = Effect("Start_water");
    ASSERT_NE(splash, nullptr);
    EXPECT_THAT(splash->transform.Position(), Near(Vec3(landing.x, -0.44f, landing.z), NEAR));

    Through(1.5f);
    EXPECT_THAT(anchor->transform.Position(), Near(landing - Vec3(0.0f, 1.75f, 0.0f), NEAR));
}

TEST_F(TrapTest, DiveSendsTheDiverToItsEndPointThenDownAndAway) {
    engine::GameObject* diver = Find("Traps/DiveTrap/Diver");
    const Vec3 start = At("Traps/DiveTrap/Start");
    const Vec3 end = At("Traps/DiveTrap/End");
    EXPECT_TRUE(diver->ActiveSelf());
    EXPECT_THAT(diver->transform.Position(), Near(start, NEAR));

    ASSERT_TRUE(SwimUntil(-30.0f, [&] { return diver->transform.Position() != start; }));
    // Eased in: slow at first.
    Seconds(0.5f);
    EXPECT_LT(glm::length(diver->transform.Position() - start), 0.4f * glm::length(end - start));
    Through(0.5f);
    EXPECT_THAT(diver->transform.Position(), NearXZ(end));
    EXPECT_TRUE(diver->ActiveSelf());
    Through(1.5f);
    EXPECT_THAT(diver->transform.Position(), Near(end - Vec3(0.0f, 1.75f, 0.0f), NEAR));
    EXPECT_FALSE(diver->ActiveSelf());
}

TEST_F(TrapTest, ChaseRaisesTheBoatBesideTheLaneSendsItAcrossAndSinksIt) {
    engine::GameObject* boat = Find("Traps/ChaseTrap/Boat");
    EXPECT_FALSE(boat->ActiveSelf());
    Sound().ClearPlays();
    ASSERT_TRUE(SwimUntil(-50.0f, [&] { return boat->ActiveSelf(); }));
    // The swimmer's danger sign.
    EXPECT_TRUE(PlayedSound("danger"));
    const Vec3 start = At("Traps/ChaseTrap/Start");
    EXPECT_THAT(boat->transform.Position(), NearXZ(start));
    EXPECT_LT(boat->transform.Position().y, -1.5f);
    // Surfaced 1.75 higher after 0.75 s, still beside the lane.
    Seconds(0.7f);
    EXPECT_THAT(boat->transform.Position(), Near(Vec3(start.x, 0.0f, start.z), 0.05f));
    Through(1.05f);
    const Vec3 end = At("Traps/ChaseTrap/End");
    EXPECT_THAT(boat->transform.Position(), NearXZ(end));
    Through(1.5f);
    EXPECT_THAT(boat->transform.Position(), Near(end - Vec3(0.0f, 1.75f, 0.0f), NEAR));
    EXPECT_FALSE(boat->ActiveSelf());
}

TEST_F(TrapTest, FloatDriftsTheBuoyToItsEndPointAndBackWithoutAnAlert) {
    engine::GameObject* buoy = Find("Traps/FloatTrap/Buoy");
    const Vec3 start = At("Traps/FloatTrap/Start");
    const Vec3 end = At("Traps/FloatTrap/End");
    EXPECT_TRUE(buoy->ActiveSelf());
    // Arming grows its marker to half size over the event's duration.
    data->EnableStage();
    Seconds(0.5f);
    EXPECT_LT(Find("Traps/FloatTrap/Marker")->transform.LocalScale().x, 0.5f);
    Through(0.5f);
    EXPECT_EQ(Find("Traps/FloatTrap/Marker")->transform.LocalScale(), Vec3(0.5f));

    Sound().ClearPlays();
    ASSERT_TRUE(SwimUntil(-70.0f, [&] { return buoy->transform.Position() != start; }));
    EXPECT_FALSE(PlayedSound("danger"));
    // Start and end differ along z only: the drift turns back at the end point.
    float farthest = start.z;
    for (int i = 0; i < 45; ++i) {
        world.Step();
        farthest = std::max(farthest, buoy->transform.Position().z);
    }
    EXPECT_NEAR(farthest, end.z, 0.01f);
    Through(1.5f);
    EXPECT_THAT(buoy->transform.Position(), Near(start, NEAR));
}

// A left shark waits on the left of the lanes, turned to face right, and leaps across.
TEST_F(TrapTest, SharkWaitsBesideTheLaneThenLeapsAcrossAheadOfTheSwimmerAndSwimsOff) {
    engine::GameObject* shark = Find("Traps/SharkTrap/Shark");
    const float trapX = Find("Traps/SharkTrap")->transform.Position().x;
    const Vec3 waiting(trapX - 3.0f, -2.72f, Traps::LEFT_JUMP_SHARK);
    const Vec3 across(trapX - 3.0f, -2.72f, Traps::RIGHT_JUMP_SHARK);
    EXPECT_TRUE(shark->ActiveSelf());
    EXPECT_THAT(shark->transform.Position(), Near(waiting, NEAR));
    // Turned half round: its nose (its own -z) points along world +z.
    EXPECT_THAT(shark->transform.Forward(), Near(Vec3(0.0f, 0.0f, -1.0f), NEAR));
    EXPECT_EQ(StateOf(shark), "Armature_shark_movement");

    Sound().ClearPlays();
    ASSERT_TRUE(SwimUntil(trapX, [&] { return StateOf(shark) == "Armature_Shark_jump"; }));
    EXPECT_TRUE(PlayedSound("danger"));
    // It waits 0.4 s of game time before the leap.
    Seconds(0.3f);
    EXPECT_THAT(shark->transform.Position(), Near(waiting, NEAR));
    Seconds(0.7f);
    EXPECT_GT(shark->transform.Position().y, -1.0f);  // in the air over the lane
    Through(0.6f);
    EXPECT_NEAR(shark->transform.Position().x, across.x, NEAR);
    EXPECT_NEAR(shark->transform.Position().y, across.y, NEAR);
    EXPECT_EQ(StateOf(shark), "Armature_shark_movement");
    Through(1.5f);
    EXPECT_THAT(shark->transform.Position(), Near(across + Vec3(0.0f, 0.0f, 8.0f), NEAR));
}

// The chasing shark surfaces and races off whatever the swimmer does; the camera shows the
// chase only when the swimmer is still near the trap 0.15 s after entering it.
TEST_F(TrapTest, SharkChaseSurfacesRacesToItsEndAndAsksForThePreviewWhenTheSwimmerIsClose) {
    struct Case {
        const char* name;
        float aheadAfterContact;  // how far the swimmer is moved on along -x at the contact
        bool preview;
    };
    engine::GameObject* shark = Find("Traps/SharkChaseTrap/Shark");
    const Vec3 trap = Find("Traps/SharkChaseTrap")->transform.Position();
    const Vec3 start = At("Traps/SharkChaseTrap/Start");
    const Vec3 end = At("Traps/SharkChaseTrap/End");
    for (const Case& c : {Case{"close", 0.0f, true}, Case{"past it", 3.0f, false}}) {
        SCOPED_TRACE(c.name);
        Restart();
        data->EnableStage();
        Play();
        ASSERT_THAT(shark->transform.Position(), Near(Vec3(start.x, -3.0f, start.z), NEAR));
        EXPECT_EQ(StateOf(shark), "Armature_shark_movement");

        engine::log::Capture log;
        ASSERT_TRUE(SwimUntil(trap.x, [&] { return shark->transform.Position().y > -3.0f; }));
        if (c.aheadAfterContact > 0.0f) PlaceAt(Where().x - c.aheadAfterContact);
        Seconds(0.2f);
        const auto line = std::find_if(log.Lines().begin(), log.Lines().end(), [](const auto& l) {
            return l.level == engine::log::Level::WARNING &&
                   l.text.rfind("[Qe >> WARNING]: ", 0) == 0;
        });
        ASSERT_NE(line, log.Lines().end());
        const float distance =
            std::strtof(line->text.c_str() + std::string("[Qe >> WARNING]: ").size(), nullptr);
        EXPECT_NEAR(distance, glm::distance(Where(), trap), 0.05f);
        EXPECT_EQ(follow->isChase, c.preview);

        // It rises 2.6 over 0.4 s, straight up, then races off at that height.
        EXPECT_THAT(shark->transform.Position(), NearXZ(start));
        EXPECT_GT(shark->transform.Position().y, -2.0f);
        Through(0.2f);
        EXPECT_NEAR(shark->transform.Position().y, -0.4f, NEAR);
        Through(1.0f);
        EXPECT_THAT(shark->transform.Position(), NearXZ(end));
        Through(1.5f);
        EXPECT_THAT(shark->transform.Position(), Near(end - Vec3(0.0f, 3.0f, 0.0f), NEAR));
    }
}

TEST_F(TrapTest, TheUnusedKindPlaysNothing) {
    engine::GameObject* fin = Find("Traps/Shark2Trap/Fin");
    const Vec3 before = fin->transform.Position();
    Sound().ClearPlays();
    Swim(-127.0f, -131.0f);
    Seconds(1.0f);
    EXPECT_EQ(fin->transform.Position(), before);
    EXPECT_TRUE(fin->ActiveSelf());
    EXPECT_TRUE(Played().empty());
}

// A jump or a revive makes the swimmer invincible: it swims through a trap and nothing plays;
// the next entry after that plays the event.
TEST_F(TrapTest, AnInvincibleSwimmerSetsOffNoTrap) {
    engine::GameObject* anchor = Find("Traps/JumpTrap/Anchor");
    move->invincible = true;
    Sound().ClearPlays();
    Swim(-7.0f, -12.0f);
    Seconds(0.5f);
    EXPECT_FALSE(anchor->ActiveSelf());
    EXPECT_FALSE(PlayedSound("throw"));

    move->invincible = false;
    Swim(-7.0f, -12.0f);
    EXPECT_TRUE(anchor->ActiveSelf());
    EXPECT_TRUE(PlayedSound("throw"));
}

// The shift follows the stage number alone, whatever the race format.
TEST_F(TrapTest, TheThrowLandsOnItsEndPointBeforeStageOneAndFurtherAlongZFromThen) {
    struct Case {
        int stage;
        float shiftZ;
    };
    engine::GameObject* anchor = Find("Traps/JumpTrap/Anchor");
    const Vec3 end = At("Traps/JumpTrap/End");
    for (const Case& c : {Case{0, 0.0f}, Case{-3, 0.0f}, Case{1, 0.35f}, Case{7, 0.35f}}) {
        SCOPED_TRACE(c.stage);
        game.stages->currentStage = c.stage;
        data->EnableStage();
        ASSERT_TRUE(SwimUntil(-10.0f, [&] { return anchor->ActiveSelf(); }));
        Through(1.0f);
        EXPECT_THAT(anchor->transform.Position(), NearXZ(end + Vec3(0.0f, 0.0f, c.shiftZ)));
    }
}

// Disarming stops the event where it is and shrinks the marker; arming puts it back.
TEST_F(TrapTest, DisableStopsTheEventAndEnableArmsItAgain) {
    engine::GameObject* anchor = Find("Traps/JumpTrap/Anchor");
    engine::GameObject* marker = Find("Traps/JumpTrap/Marker");
    ASSERT_TRUE(SwimUntil(-10.0f, [&] { return anchor->ActiveSelf(); }));
    Seconds(0.5f);
    data->DisableStage();
    const Vec3 stopped = anchor->transform.Position();
    Seconds(0.5f);
    EXPECT_EQ(anchor->transform.Position(), stopped);
    EXPECT_EQ(marker->transform.LocalScale(), Vec3(0.0f));

    data->EnableStage();
    EXPECT_FALSE(anchor->ActiveSelf());
    EXPECT_THAT(anchor->transform.Position(), Near(At("Traps/JumpTrap/Start"), NEAR));
}

}  // namespace
