// Routine waits resume at their phase of the frame loop; stopping and host rules hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/type_registry.h"
#include "engine/world.h"

namespace {

struct Host : engine::Component {
    TL_COMPONENT(Host)
public:
    std::vector<std::string> events;
    uint64_t Frame() const { return engine::GameTime().frameCount; }
    void Update() override { events.push_back("update@" + std::to_string(Frame())); }

    engine::Routine FrameWaits() {
        events.push_back("begin@" + std::to_string(Frame()));
        co_await engine::NextFrame();
        events.push_back("frame@" + std::to_string(Frame()));
        co_await engine::NextPhysicsStep();
        events.push_back("physics@" + std::to_string(Frame()));
    }
    engine::Routine Child(int n) {
        for (int i = 0; i < n; ++i) co_await engine::NextFrame();
        events.push_back("child-done@" + std::to_string(Frame()));
    }
    engine::Routine Parent(int childFrames) {
        co_await Child(childFrames);
        events.push_back("parent-after@" + std::to_string(Frame()));
    }
    engine::Routine Seconds(float s, bool real) {
        if (real)
            co_await engine::WaitRealSeconds(s);
        else
            co_await engine::WaitSeconds(s);
        events.push_back("woke@" + std::to_string(Frame()));
    }
    engine::Routine Forever() {
        for (;;) {
            co_await engine::NextFrame();
            events.push_back("tick");
        }
    }
};

class RoutineTest : public ::testing::Test {
protected:
    engine::World world;
    Host* host = world.scene.CreateObject("H")->AddComponent<Host>();
    std::vector<std::string> Filtered(const std::string& prefix) {
        std::vector<std::string> out;
        for (auto& e : host->events)
            if (e.rfind("update", 0) != 0 || prefix == "update") out.push_back(e);
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(RoutineTest, RunsAtOnceThenResumesInItsPhase) {
    host->StartRoutine(host->FrameWaits());
    EXPECT_EQ(host->events, (Lines{"begin@0"}));
    world.Steps(2);
    // Frame 1: update, then the frame wait resumes; frame 2's physics step comes first.
    EXPECT_EQ(host->events, (Lines{"begin@0", "update@1", "frame@1", "physics@2", "update@2"}));
}

TEST_F(RoutineTest, AwaitingAChildWaitsForItAndEndedChildResumesAtOnce) {
    host->StartRoutine(host->Parent(0));
    EXPECT_EQ(Filtered(""), (Lines{"child-done@0", "parent-after@0"}));
    host->events.clear();
    host->StartRoutine(host->Parent(2));
    world.Steps(3);
    EXPECT_EQ(Filtered(""), (Lines{"child-done@2", "parent-after@2"}));
}

TEST_F(RoutineTest, GameSecondsStandStillAtTimeScaleZeroRealSecondsDoNot) {
    world.time.timeScale = 0;
    host->StartRoutine(host->Seconds(1.0f, false));
    world.Steps(60);
    EXPECT_TRUE(Filtered("").empty());
    host->StartRoutine(host->Seconds(1.0f, true));
    world.Steps(30);
    EXPECT_EQ(Filtered(""), (Lines{"woke@90"}));
    world.time.timeScale = 1;
    world.Steps(30);
    EXPECT_EQ(Filtered("").size(), 2u);
}

TEST_F(RoutineTest, StoppedRoutineNeverResumes) {
    auto handle = host->StartRoutine(host->Forever());
    world.Steps(2);
    host->StopRoutine(handle);
    EXPECT_FALSE(handle.IsRunning());
    world.Steps(3);
    EXPECT_EQ(Filtered(""), (Lines{"tick", "tick"}));
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheHostStopsItsRoutines) {
    host->StartRoutine(host->Forever());
    world.Step();
    host->gameObject->SetActive(false);
    host->gameObject->SetActive(true);
    world.Steps(2);
    EXPECT_EQ(Filtered(""), (Lines{"tick"}));
    EXPECT_EQ(world.routines.RunningCount(), 0u);

    auto* other = world.scene.CreateObject("O")->AddComponent<Host>();
    other->StartRoutine(other->Forever());
    world.scene.Destroy(other->gameObject);
    world.Steps(2);
    EXPECT_EQ(world.routines.RunningCount(), 0u);
}

TEST_F(RoutineTest, AwaitingAHandleOfAnotherRoutine) {
    auto child = host->StartRoutine(host->Child(3));
    struct Waiter {
        static engine::Routine Run(engine::RoutineHandle h, std::vector<std::string>& ev) {
            co_await h;
            ev.push_back("waited@" + std::to_string(engine::GameTime().frameCount));
        }
    };
    host->StartRoutine(Waiter::Run(child, host->events));
    world.Steps(4);
    EXPECT_EQ(Filtered(""), (Lines{"child-done@3", "waited@3"}));
}

}  // namespace
