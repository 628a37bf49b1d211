// Sequences: where children and callbacks land on the timeline, loops and nesting, ownership.
#include "engine/tween/sequence.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/log.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::NO_OWNER;
using engine::Tween;
using engine::Vec3;
namespace tw = engine::tween;

using Events = std::vector<std::string>;

class SequenceTest : public ::testing::Test {
protected:
    void Note(const std::string& what) {
        events.push_back(what + "@" + std::to_string(world.time.frameCount));
    }
    // A linear float tween noting "<name>+" when it starts and "<name>-" when it completes.
    Tween Track(const std::string& name, float duration) {
        values.push_back(std::make_unique<float>(0.0f));
        float* value = values.back().get();
        return tw::To(
                   NO_OWNER, [value] { return *value; }, [value](float v) { *value = v; }, 1.0f,
                   duration)
            .SetEase(Ease::LINEAR)
            .OnStart([this, name] { Note(name + "+"); })
            .OnComplete([this, name] { Note(name + "-"); });
    }

    engine::World world;
    engine::GameObject* obj = world.scene.CreateObject("Obj");
    std::vector<std::string> events;
    std::vector<std::unique_ptr<float>> values;
};

// Frames are 1/30 s; every child boundary below falls inside a frame except where noted.
TEST_F(SequenceTest, AppendJoinInsertAndCallbacksLandOnTheTimeline) {
    auto seq = tw::NewSequence(NO_OWNER);
    seq.Append(Track("A", 0.5f))          // 0 .. 0.5
        .Join(Track("B", 0.2f))           // 0 .. 0.2
        .Append(Track("C", 0.3f))         // 0.5 .. 0.8, starts as A ends (frame 15)
        .Insert(0.15f, Track("D", 0.2f))  // 0.15 .. 0.35
        .AppendInterval(0.2f)             // to 1.0
        .AppendCallback([&] { Note("end"); })
        .InsertCallback(0.25f, [&] { Note("quarter"); })
        .OnStart([&] { Note("S+"); })
        .OnComplete([&] { Note("S-"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    world.Steps(40);
    EXPECT_EQ(events, (Events{"S+@1", "A+@1", "B+@1", "D+@5", "B-@6", "quarter@8", "D-@11", "A-@15",
                              "C+@15", "C-@24", "end@30", "S-@30"}));
    EXPECT_FALSE(seq.IsActive());
    for (const auto& v : values) EXPECT_EQ(*v, 1.0f);
}

TEST_F(SequenceTest, PrependMovesEverythingLater) {
    tw::NewSequence(NO_OWNER)
        .Append(Track("X", 0.2f))
        .Prepend(Track("Y", 0.15f))
        .InsertCallback(0.1f, [&] { Note("cb"); });
    world.Steps(12);
    EXPECT_EQ(events, (Events{"Y+@1", "cb@3", "Y-@5", "X+@5", "X-@11"}));
}

// Local x goes 0 -> 1 -> 3 in two legs of 0.6 s; the scale grows 1 -> 2 alongside the second.
struct SequenceLoopCase {
    const char* name;
    LoopType type;
    Vec3 samples[4];  // (x, scale, -) at 0.3, 0.9, 1.5 and 2.1 s
    Vec3 end;
};

class SequenceLoopTest : public SequenceTest,
                         public ::testing::WithParamInterface<SequenceLoopCase> {};

TEST_P(SequenceLoopTest, LoopsTheWholeTimeline) {
    const SequenceLoopCase c = GetParam();
    engine::Transform& t = obj->transform;
    auto seq = tw::NewSequence(NO_OWNER)
                   .Append(tw::LocalMoveX(t, 1.0f, 0.6f).SetEase(Ease::LINEAR))
                   .Append(tw::LocalMoveX(t, 3.0f, 0.6f).SetEase(Ease::LINEAR))
                   .Join(tw::Scale(t, 2.0f, 0.6f).SetEase(Ease::LINEAR))
                   .InsertCallback(0.45f, [&] { Note("cb"); })
                   .SetLoops(2, c.type)
                   .OnComplete([&] { Note("done"); });
    auto state = [&] { return Vec3(t.LocalPosition().x, t.LocalScale().x, 0.0f); };
    for (int i = 0; i < 4; ++i) {
        world.Steps(i == 0 ? 9 : 18);
        const Vec3 now = state();
        EXPECT_NEAR(now.x, c.samples[i].x, 1e-4f) << "x at sample " << i;
        EXPECT_NEAR(now.y, c.samples[i].y, 1e-4f) << "scale at sample " << i;
    }
    world.Steps(9);
    EXPECT_EQ(state(), c.end);
    EXPECT_FALSE(seq.IsActive());
    // The callback at 0.45 s is passed once per loop (backwards on the yoyo return).
    const std::string second = c.type == LoopType::YOYO ? "cb@59" : "cb@50";
    EXPECT_EQ(events, (Events{"cb@14", second, "done@72"}));
}

// A restart puts everything back to its start (the scale too), a yoyo plays it backwards.
INSTANTIATE_TEST_SUITE_P(
    Types, SequenceLoopTest,
    ::testing::Values(SequenceLoopCase{"Restart",
                                       LoopType::RESTART,
                                       {{0.5f, 1, 0}, {2.0f, 1.5f, 0}, {0.5f, 1, 0}, {2, 1.5f, 0}},
                                       {3, 2, 0}},
                      SequenceLoopCase{"Yoyo",
                                       LoopType::YOYO,
                                       {{0.5f, 1, 0}, {2, 1.5f, 0}, {2, 1.5f, 0}, {0.5f, 1, 0}},
                                       {0, 1, 0}}),
    [](const auto& c) { return std::string(c.param.name); });

// Children play in timeline order whatever order they were added in: a leg that starts where
// another ends takes its start values from that one's end.
TEST_F(SequenceTest, ItemsPlayInTimelineOrder) {
    engine::Transform& t = obj->transform;
    tw::NewSequence(NO_OWNER)
        .Insert(0.5f, tw::LocalMoveX(t, 3.0f, 0.5f).SetEase(Ease::LINEAR))
        .Insert(0.0f, tw::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::LINEAR));
    world.Steps(15);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.0f);
    world.Steps(9);  // 0.8 s
    EXPECT_NEAR(t.LocalPosition().x, 1.0f + 2.0f * 0.6f, 1e-4f);
}

TEST_F(SequenceTest, AnEaseOnTheSequenceWarpsItsWholeTimeline) {
    engine::Transform& t = obj->transform;
    tw::NewSequence(NO_OWNER)
        .Append(tw::LocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::LINEAR))
        .Append(tw::LocalMoveX(t, 2.0f, 0.5f).SetEase(Ease::LINEAR))
        .SetEase(Ease::IN_QUAD);
    world.Steps(15);  // timeline at 0.5^2 = 0.25 s
    EXPECT_NEAR(t.LocalPosition().x, 0.5f, 1e-4f);
    world.Steps(6);  // 0.7^2 = 0.49 s
    EXPECT_NEAR(t.LocalPosition().x, 0.98f, 1e-4f);
}

TEST_F(SequenceTest, NestedSequencesPlayInPlace) {
    engine::Transform& t = obj->transform;
    auto inner = tw::NewSequence(NO_OWNER)
                     .Append(tw::MoveY(t, 1.0f, 0.2f).SetEase(Ease::LINEAR))
                     .Append(tw::MoveY(t, 0.0f, 0.2f).SetEase(Ease::LINEAR))
                     .OnComplete([&] { Note("inner"); });
    tw::NewSequence(NO_OWNER)
        .Append(tw::MoveX(t, 1.0f, 0.25f))
        .Append(inner)
        .Append(Track("after", 0.1f))
        .OnComplete([&] { Note("outer"); });
    world.Steps(11);  // 0.3667: 0.1167 into the inner one
    EXPECT_NEAR(t.Position().y, 0.1167f / 0.2f, 1e-3f);
    EXPECT_EQ(t.Position().x, 1.0f);
    world.Steps(12);
    EXPECT_EQ(events, (Events{"inner@20", "after+@20", "after-@23", "outer@23"}));
}

TEST_F(SequenceTest, ChildrenBelongToTheSequence) {
    float value = 0.0f;
    auto child = tw::To(
        NO_OWNER, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.5f);
    auto seq = tw::NewSequence(NO_OWNER).Append(child);
    seq.Pause();
    world.Steps(10);
    EXPECT_EQ(value, 0.0f) << "a child is not advanced on its own";
    seq.Play();
    world.Steps(3);
    EXPECT_GT(value, 0.0f);
    // Killing the sequence ends its children, and their callbacks stay silent.
    bool completed = false;
    child.OnComplete([&] { completed = true; });
    seq.Kill();
    EXPECT_FALSE(child.IsActive());
    world.Steps(30);
    EXPECT_FALSE(completed);

    // A tween is owned by one sequence only; the second one ignores it.
    engine::log::Capture capture;
    auto shared = Track("shared", 0.2f);
    auto first = tw::NewSequence(NO_OWNER).Append(shared);
    auto second = tw::NewSequence(NO_OWNER).Append(shared);
    EXPECT_FLOAT_EQ(first.Duration(), 0.2f);
    EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
    EXPECT_EQ(capture.Count("one sequence"), 1);
}

}  // namespace

// The records of ended sequences and hooked tweens are kept for the next ones: a sequence made
// after others have ended has only its own items and callbacks, a tween only its own hooks.
TEST_F(SequenceTest, SequencesAndTweensMadeAfterOthersEndedCarryNothingOfThem) {
    for (int round = 0; round < 3; ++round) {
        const std::string old = "old" + std::to_string(round);
        tw::NewSequence(NO_OWNER)
            .Append(Track(old + ".child", 0.1f))
            .AppendCallback([this, old] { Note(old + ".call"); })
            .AppendInterval(0.5f);
        Track(old + ".alone", 0.2f);
    }
    world.Steps(30);  // all of them over, their slots and records free
    events.clear();

    auto seq =
        tw::NewSequence(NO_OWNER).AppendInterval(0.1f).AppendCallback([this] { Note("new.call"); });
    float value = 0.0f;
    tw::To(
        NO_OWNER, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 0.1f)
        .OnComplete([this] { Note("new.done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.1f);
    world.Steps(30);
    EXPECT_EQ(events, (Events{"new.call@33", "new.done@33"}));
    EXPECT_EQ(value, 1.0f);
}
