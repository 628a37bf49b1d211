// When tweens run in the frame, in what order their callbacks fire, and how they end.
#include "engine/tween/tween_system.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/type_registry.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::NO_OWNER;
using engine::Tween;
using engine::Vec3;
namespace tw = engine::tween;

// Length of one world step in these tests. Frame numbers in the expected events follow from it:
// 0.1 s ends on the 3rd step, 0.2 s on the 6th, 1 s on the 30th.
constexpr float FRAME = 1.0f / 30.0f;

// Runs a hook in Update and another in LateUpdate, around step 7 of the frame.
class FrameHooks : public engine::Component {
    TL_COMPONENT(FrameHooks)
public:
    std::function<void()> update;
    std::function<void()> lateUpdate;
    void Update() override {
        // Calling an empty std::function throws, so a hook left unset is skipped.
        if (update) update();
    }
    void LateUpdate() override {
        if (lateUpdate) lateUpdate();
    }
    static void Reflect(engine::TypeBuilder<FrameHooks>&) {}
};

// Each test gets its own world, so the first Step runs as frame 1. Callbacks write into events,
// and comparing the whole list checks the order, the frame and the absence of extra calls at once.
class TweenSystemTest : public ::testing::Test {
protected:
    uint64_t Frame() const { return world.time.frameCount; }
    // A float tween of `value` from 0 to 1, noting its callbacks as "<name>.start@<frame>" etc.
    Tween Track(const std::string& name, float duration, float& value) {
        // The getter and setter hold value by reference, so the caller's variable must outlive the
        // last step. The linear ease lets tests read time off the value: 0.2 s of a 1 s tween
        // gives 0.2.
        return tw::To(
                   NO_OWNER, [&value] { return value; }, [&value](float v) { value = v; }, 1.0f,
                   duration)
            .SetEase(Ease::LINEAR)
            .OnStart([this, name] { Note(name + ".start"); })
            .OnComplete([this, name] { Note(name + ".complete"); });
    }
    void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(Frame())); }

    engine::World world;
    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

TEST_F(TweenSystemTest, ATweenMadeInUpdateRunsInTheSameFrame) {
    auto* host = world.scene.CreateObject("Host")->AddComponent<FrameHooks>();
    float value = 0.0f;
    Tween tween;
    float elapsedInLateUpdate = -1.0f;
    host->update = [&] {
        if (Frame() == 2) tween = Track("t", 1.0f, value);
    };
    host->lateUpdate = [&] {
        // LateUpdate comes after the tween step, so Elapsed already holds this frame's delta.
        if (Frame() == 2) elapsedInLateUpdate = tween.Elapsed();
    };
    world.Steps(2);
    EXPECT_EQ(events, (Events{"t.start@2"}));
    EXPECT_NEAR(elapsedInLateUpdate, FRAME, 1e-6f);  // advanced by that frame's delta
    EXPECT_NEAR(value, FRAME, 1e-6f);
}

TEST_F(TweenSystemTest, ATweenMadeInACompletionCallbackStartsNextFrame) {
    float first = 0.0f;
    float second = 0.0f;
    Tween next;
    // OnComplete replaces the callback Track installed instead of adding to it, so this one has to
    // note the completion itself.
    Track("first", 0.1f, first).OnComplete([&] {
        Note("first.complete");
        next = Track("second", 0.5f, second);
        EXPECT_TRUE(next.IsActive());
    });
    // 0.1 s ends in frame 3. The second tween made there is active but has not run, so its start
    // is not noted and its value is still 0.
    world.Steps(3);
    EXPECT_EQ(events, (Events{"first.start@1", "first.complete@3"}));
    EXPECT_EQ(second, 0.0f);
    world.Step();
    EXPECT_EQ(events.back(), "second.start@4");
    EXPECT_NEAR(next.Elapsed(), FRAME, 1e-6f);
}

// Completion order follows creation order, also when the later tween reuses an earlier slot.
TEST_F(TweenSystemTest, TweensEndingInOneFrameCompleteInCreationOrder) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    // Made first to take a slot ahead of a's. It is killed before any step, so it never starts and
    // leaves no event.
    auto early = Track("early", 5.0f, c);
    Track("a", 0.2f, a);  // ends at frame 6
    early.Kill();
    world.Step();                 // the killed tween's slot is free again
    Track("b", 5.0f / 30.0f, b);  // frames 2..6
    world.Steps(5);
    // Walking the slots in index order would put b.complete first here.
    EXPECT_EQ(events, (Events{"a.start@1", "b.start@2", "a.complete@6", "b.complete@6"}));
}

TEST_F(TweenSystemTest, AKilledTweenRunsNoFurtherCallback) {
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    int bUpdates = 0;
    Tween tb;
    Track("a", 0.1f, a).OnComplete([&] {
        Note("a.complete");
        tb.Kill();  // b would complete later in this same pass
    });
    tb = Track("b", 0.1f, b).OnUpdate([&] { ++bUpdates; });
    // Kills itself from its own update: no completion.
    Tween tc;
    // tc is declared first and captured by reference because the callback is built before the
    // handle is assigned; by the time it runs, tc names this tween.
    tc = Track("c", 0.1f, c).OnUpdate([&] {
        if (Frame() == 2) tc.Kill();
    });
    world.Steps(5);
    EXPECT_EQ(events, (Events{"a.start@1", "b.start@1", "c.start@1", "a.complete@3"}));
    // b updates in frames 1 and 2. In frame 3 a completes first and kills it before its turn, so
    // there is no third update.
    EXPECT_EQ(bUpdates, 2);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FALSE(tc.IsActive());
    // Frame 2 writes the value before the update callback runs, so the kill leaves (2/30)/0.1,
    // about 0.667, in place.
    EXPECT_NEAR(c, 2 * FRAME / 0.1f, 1e-4f);  // stopped where it was killed
}

TEST_F(TweenSystemTest, CallbacksMayMakeAndKillTweensFreely) {
    // Sized once and never resized. The spawner uses up 150 entries a frame, so the last batch is
    // made in frame 10.
    std::vector<float> values(1500, 0.0f);
    std::vector<Tween> made;
    int completions = 0;
    Tween spawner;
    spawner = tw::To(
                  NO_OWNER, [] { return 0.0f; }, [](float) {}, 1.0f, 10.0f)
                  .OnUpdate([&] {
                      // Enough tweens to grow the pool while it is being walked.
                      for (int i = 0; i < 150; ++i) {
                          const size_t n = made.size();
                          if (n >= values.size()) break;
                          made.push_back(tw::To(
                                             NO_OWNER, [&values, n] { return values[n]; },
                                             [&values, n](float v) { values[n] = v; }, 1.0f, 0.1f)
                                             .OnComplete([&] { ++completions; }));
                      }
                      // Starts from 0 each time, so indices 0, 3, 6 and so on get killed again
                      // every frame. By then their slots may belong to other tweens, which these
                      // old handles must not touch.
                      for (size_t i = 0; i < made.size(); i += 3) made[i].Kill();
                      if (made.size() >= values.size()) spawner.Kill();
                  });
    // The last batch needs three frames after frame 10, so 20 steps are enough for everything to
    // end.
    world.Steps(20);
    EXPECT_FALSE(spawner.IsActive());
    EXPECT_EQ(world.tweens.ActiveCount(), 0u);
    int expected = 0;
    for (size_t i = 0; i < made.size(); ++i) {
        // Every third tween was killed in the same callback that made it, so it never completed:
        // 500 of 1500, which leaves 1000 completions.
        if (i % 3 == 0) continue;
        ++expected;
        EXPECT_EQ(values[i], 1.0f) << i;
    }
    EXPECT_EQ(completions, expected);
}

TEST_F(TweenSystemTest, AnOldHandleDoesNotReachTheTweenInItsSlot) {
    float a = 0.0f;
    float b = 0.0f;
    auto old = Track("old", 1.0f, a);
    old.Kill();
    world.Step();
    auto fresh = Track("fresh", 1.0f, b);
    ASSERT_EQ(fresh.Id().index, old.Id().index);  // the slot came back
    EXPECT_FALSE(old.IsActive());
    old.Kill();
    old.Complete();
    EXPECT_TRUE(fresh.IsActive());
    world.Step();
    // One frame of linear progress. Had old.Complete() reached the new tween, b would be 1.
    EXPECT_NEAR(b, FRAME, 1e-6f);
}

struct LoopCase {
    const char* name;
    LoopType type;
    float at0_8;  // value 0.8 s in (0.3 s into the second loop)
    float end;
};

class TweenLoopTest : public TweenSystemTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, TwoLoopsOfHalfASecond) {
    const LoopCase c = GetParam();
    float value = 0.0f;
    auto tween = Track("t", 0.5f, value).SetLoops(2, c.type);
    world.Steps(24);
    EXPECT_NEAR(value, c.at0_8, 1e-4f);
    EXPECT_TRUE(tween.IsActive());
    // Elapsed counts within the current loop: 0.8 s minus the first loop of 0.5 s.
    EXPECT_NEAR(tween.Elapsed(), 0.3f, 1e-4f);
    world.Steps(6);
    EXPECT_EQ(value, c.end);
    // Start and complete fire once for the whole run, not once per loop.
    EXPECT_EQ(events, (Events{"t.start@1", "t.complete@30"}));
}

// At 0.3 s of 0.5 s a loop is 0.6 through. Restart plays from 0 again and gives 0.6, yoyo runs
// back and gives 1 - 0.6 = 0.4, incremental adds to the first loop's end and gives 1.6.
INSTANTIATE_TEST_SUITE_P(Types, TweenLoopTest,
                         ::testing::Values(LoopCase{"Restart", LoopType::RESTART, 0.6f, 1.0f},
                                           LoopCase{"Yoyo", LoopType::YOYO, 0.4f, 0.0f},
                                           LoopCase{"Incremental", LoopType::INCREMENTAL, 1.6f,
                                                    2.0f}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(TweenSystemTest, AnEndlessLoopRunsUntilKilled) {
    float value = 0.0f;
    auto tween = Track("t", 0.2f, value).SetLoops(-1, LoopType::YOYO);
    world.Steps(300);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_NEAR(value, 0.0f, 1e-3f);  // 10 s is an even number of 0.2 s legs
    // Three steps put the value in the middle of a leg, near 0.5, where a tween that still ran
    // would visibly move it.
    world.Steps(3);
    tween.Kill();
    const float stopped = value;
    world.Steps(10);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(value, stopped);
    EXPECT_EQ(events, (Events{"t.start@1"}));
}

TEST_F(TweenSystemTest, PausePlayAndComplete) {
    float value = 0.0f;
    auto tween = Track("t", 1.0f, value);
    world.Steps(6);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    // Paused steps add nothing to the tween's time but still count as frames, which is why the
    // completion is noted at 6 + 6 + 3 = 15.
    world.Steps(6);
    EXPECT_NEAR(value, 0.2f, 1e-4f);
    tween.Play();
    world.Steps(3);
    EXPECT_NEAR(value, 0.3f, 1e-4f);
    // Complete acts at once, between steps: it writes the end value, fires the callback and ends
    // the tween.
    tween.Complete();
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(events, (Events{"t.start@1", "t.complete@15"}));

    // Completing before the delay is over still starts it first.
    float other = 0.5f;
    Track("u", 1.0f, other).SetDelay(3.0f).Complete();
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2], "u.start@15");
}

TEST_F(TweenSystemTest, KillTweensOfStopsWhatThatObjectOrComponentOwns) {
    auto* obj = world.scene.CreateObject("Obj");
    auto* hooks = obj->AddComponent<FrameHooks>();
    auto* other = world.scene.CreateObject("Other");
    float a = 0.0f;
    float b = 0.0f;
    float c = 0.0f;
    int calls = 0;
    auto count = [&] { ++calls; };
    auto onTransform = tw::Move(obj->transform, Vec3(1), 1.0f).OnUpdate(count);
    auto owned = tw::To(
                     obj, [&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f)
                     .OnUpdate(count);
    auto linked = tw::To(
                      NO_OWNER, [&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f)
                      .SetLink(obj)
                      .OnComplete(count);
    // Its component's, not the object's.
    auto ofComponent = tw::To(
        hooks, [&] { return c; }, [&](float v) { c = v; }, 1.0f, 1.0f);
    auto unrelated = tw::Move(other->transform, Vec3(1), 1.0f);
    world.Step();
    // One step gives one update each from onTransform and owned; linked counts only its
    // completion, and ofComponent nothing.
    ASSERT_EQ(calls, 2);
    tw::KillTweensOf(obj);
    world.Steps(3);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(onTransform.IsActive() || owned.IsActive() || linked.IsActive());
    EXPECT_TRUE(ofComponent.IsActive());
    tw::KillTweensOf(hooks);
    const float stopped = c;
    // Long enough for the unrelated 1 s move to finish, so it is inactive because it reached its
    // end, as its position shows.
    world.Steps(40);
    EXPECT_FALSE(ofComponent.IsActive());
    EXPECT_EQ(c, stopped);
    EXPECT_EQ(other->transform.Position(), Vec3(1));
    EXPECT_FALSE(unrelated.IsActive());
}

TEST_F(TweenSystemTest, ADestroyedTargetEndsItsTweensSilently) {
    auto* obj = world.scene.CreateObject("Obj");
    float value = 0.0f;
    int calls = 0;
    auto count = [&] { ++calls; };
    auto move = tw::Move(obj->transform, Vec3(5), 0.5f).OnUpdate(count).OnComplete(count);
    auto fade = tw::To(
                    obj, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f)
                    .OnComplete(count);
    // Inside a sequence the child goes quietly and the rest plays on.
    auto* survivor = world.scene.CreateObject("Survivor");
    bool sequenceDone = false;
    tw::NewSequence(NO_OWNER)
        .Append(tw::Move(obj->transform, Vec3(1), 0.2f).OnComplete(count))
        .Join(tw::Move(survivor->transform, Vec3(2), 0.2f))
        .OnComplete([&] { sequenceDone = true; });
    world.Step();
    world.scene.Destroy(obj);  // takes effect at the end of the next frame
    world.Step();
    const int callsBefore = calls;
    EXPECT_EQ(callsBefore, 2);  // the move's updates in the two frames it lived
    // Runs past the 0.5 s of both tweens, so a late completion would show up as a higher count.
    world.Steps(20);
    EXPECT_EQ(calls, callsBefore);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_TRUE(sequenceDone);
    EXPECT_EQ(survivor->transform.Position(), Vec3(2));
}

TEST_F(TweenSystemTest, RealTimeTweensIgnoreAStoppedClock) {
    world.time.timeScale = 0.0f;
    float game = 0.0f;
    float real = 0.0f;
    int gameUpdates = 0;
    // With a time scale of 0 this tween neither starts nor updates, while the frame count and
    // real-time tweens carry on.
    auto gameTween = Track("game", 0.5f, game).OnUpdate([&] { ++gameUpdates; });
    Track("real", 0.5f, real).SetRealTime();
    world.Steps(15);
    EXPECT_EQ(events, (Events{"real.start@1", "real.complete@15"}));
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(gameUpdates, 0);
    EXPECT_EQ(gameTween.Elapsed(), 0.0f);
    world.time.timeScale = 2.0f;
    world.Steps(8);  // 0.5 s of game time in 7.5 frames
    EXPECT_EQ(game, 1.0f);
    // Each step is now 2/30 s of game time. Seven give 0.467 s and the eighth passes 0.5 s, so it
    // completes in frame 15 + 8 = 23, and the overshoot is cut off at the end value.
    EXPECT_EQ(events.back(), "game.complete@23");
}

}  // namespace
