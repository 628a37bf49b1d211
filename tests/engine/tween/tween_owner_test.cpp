// Owners: a tween ends silently with the object or component it belongs to, also inside a
// sequence, and an owner cannot be left out by accident.
#include "engine/tween/tween_owner.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/log.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/tweens.h"
#include "engine/world.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::NO_OWNER;
using engine::Tween;
using engine::TweenOwner;
using engine::Vec3;
namespace tw = engine::tween;

// Leaving the owner out, or writing a literal null for it, does not compile.
static_assert(!std::is_constructible_v<TweenOwner, std::nullptr_t>);
static_assert(!std::is_default_constructible_v<TweenOwner>);
static_assert(std::is_convertible_v<engine::Component*, TweenOwner>);
static_assert(std::is_convertible_v<GameObject&, TweenOwner>);

// Kept outside the components, so they can be read once the components are gone (and
// outliving the world, whose end destroys the gauges still there).
struct Tally {
    int setterCalls = 0;
    int callbacks = 0;
    int completions = 0;
    uint64_t destroyedAt = 0;  // frame of the owner's OnDestroy
};

// A gauge that fills itself with tweens whose setter and callbacks capture `this`.
class Gauge : public engine::Component {
    TL_COMPONENT(Gauge)
public:
    enum class Owner { COMPONENT, OBJECT };
    Tally* tally = nullptr;
    Owner ownedBy = Owner::COMPONENT;
    bool fillInUpdate = false;
    float level = 0.0f;
    Tween filling;

    Tween Fill(float duration) {
        const TweenOwner owner = ownedBy == Owner::COMPONENT ? TweenOwner(this) : *gameObject;
        return tw::To(
                   owner, [this] { return level; },
                   [this](float v) {
                       level = v;
                       ++tally->setterCalls;
                   },
                   1.0f, duration)
            .SetEase(Ease::LINEAR)
            .OnUpdate([this] { ++tally->callbacks; })
            .OnComplete([this] { ++tally->completions; });
    }
    void Update() override {
        if (fillInUpdate && !filling.IsActive() && tally->setterCalls == 0) filling = Fill(2.0f);
    }
    void OnDestroy() override { tally->destroyedAt = engine::GameTime().frameCount; }
    static void Reflect(engine::TypeBuilder<Gauge>&) {}
};

class TweenOwnerTest : public ::testing::Test {
protected:
    // On a new object of that name.
    Gauge* MakeGauge(const char* name, Tally& tally, engine::Transform* parent = nullptr) {
        auto* gauge = world.scene.CreateObject(name, parent)->AddComponent<Gauge>();
        gauge->tally = &tally;
        return gauge;
    }
    Tally& NewTally() { return tallies.emplace_back(); }
    uint64_t Frame() const { return world.time.frameCount; }

    std::deque<Tally> tallies;  // before the world: its end still reaches them
    engine::World world;
};

// What goes, and when: at the end of the frame it is due in.
enum class Destroyed { OBJECT, COMPONENT, PARENT, OBJECT_AFTER_A_DELAY };

struct OwnerCase {
    const char* name;
    Gauge::Owner owner;
    Destroyed destroyed;
};

class OwnerLifetimeTest : public TweenOwnerTest, public ::testing::WithParamInterface<OwnerCase> {};

// The setter runs once a frame up to the frame its owner goes, never after (under ASan, a call
// after that would write freed memory), and no completion runs.
TEST_P(OwnerLifetimeTest, AFillStartedInUpdateEndsWithItsOwner) {
    const OwnerCase c = GetParam();
    auto* parent = world.scene.CreateObject("Lane");
    Tally& tally = NewTally();
    Gauge* gauge = MakeGauge("Racer", tally, &parent->transform);
    GameObject* racer = gauge->gameObject;
    gauge->ownedBy = c.owner;
    gauge->fillInUpdate = true;
    world.Steps(5);
    ASSERT_EQ(tally.setterCalls, 5);
    const Tween filling = gauge->filling;
    switch (c.destroyed) {
        case Destroyed::OBJECT:
            world.scene.Destroy(racer);
            break;
        case Destroyed::COMPONENT:
            world.scene.Destroy(gauge);
            break;
        case Destroyed::PARENT:
            world.scene.Destroy(parent);
            break;
        case Destroyed::OBJECT_AFTER_A_DELAY:
            world.scene.Destroy(racer, 0.5f);
            break;
    }
    world.Steps(90);  // past the end of the fill
    ASSERT_GE(tally.destroyedAt, 5u);
    EXPECT_LT(tally.destroyedAt, 60u) << "destroyed while the fill was running";
    EXPECT_EQ(tally.setterCalls, static_cast<int>(tally.destroyedAt));
    EXPECT_EQ(tally.callbacks, static_cast<int>(tally.destroyedAt));
    EXPECT_EQ(tally.completions, 0);
    EXPECT_FALSE(filling.IsActive());
    EXPECT_EQ(world.tweens.ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnerLifetimeTest,
    ::testing::Values(
        OwnerCase{"ComponentOwnerObjectDestroyed", Gauge::Owner::COMPONENT, Destroyed::OBJECT},
        OwnerCase{"ComponentOwnerDestroyedAlone", Gauge::Owner::COMPONENT, Destroyed::COMPONENT},
        OwnerCase{"ComponentOwnerParentDestroyed", Gauge::Owner::COMPONENT, Destroyed::PARENT},
        OwnerCase{"ObjectOwnerDestroyed", Gauge::Owner::OBJECT, Destroyed::OBJECT},
        OwnerCase{"ObjectOwnerParentDestroyed", Gauge::Owner::OBJECT, Destroyed::PARENT},
        OwnerCase{"ObjectOwnerDestroyedAfterADelay", Gauge::Owner::OBJECT,
                  Destroyed::OBJECT_AFTER_A_DELAY}),
    [](const auto& c) { return std::string(c.param.name); });

// A move of another object whose completion captures this component: linked to the component,
// it stops with it and the moved object stays where it got to.
TEST_F(TweenOwnerTest, ALinkedTransformTweenEndsWithItsLink) {
    auto* swimmer = world.scene.CreateObject("Swimmer");
    Tally& tally = NewTally();
    Gauge* gauge = MakeGauge("Coach", tally);
    auto move = tw::MoveX(swimmer, -10.0f, 1.0f).SetLink(gauge).OnComplete([gauge] {
        gauge->level = 1.0f;
    });
    world.Steps(6);
    world.scene.Destroy(gauge->gameObject);
    world.Step();
    const float stoppedAt = swimmer->transform.Position().x;
    world.Steps(40);
    EXPECT_FALSE(move.IsActive());
    EXPECT_LT(stoppedAt, 0.0f);
    EXPECT_EQ(swimmer->transform.Position().x, stoppedAt);
}

// Inside a live sequence a child whose owner goes is dropped quietly; the timeline keeps its
// length and the rest plays on, whether the child is a tween or a sequence of its own.
struct ChildCase {
    const char* name;
    std::function<Tween(Gauge&)> child;  // 0.5 s, owned by the gauge
};

class SequenceChildOwnerTest : public TweenOwnerTest,
                               public ::testing::WithParamInterface<ChildCase> {};

TEST_P(SequenceChildOwnerTest, AChildOfAGoneOwnerIsDroppedAndTheRestPlaysOn) {
    Tally& racerTally = NewTally();
    Tally& hudTally = NewTally();
    Gauge* racerGauge = MakeGauge("Racer", racerTally);
    Gauge* hudGauge = MakeGauge("Hud", hudTally);
    uint64_t doneAt = 0;
    uint64_t calledAt = 0;
    auto seq = tw::NewSequence(hudGauge->gameObject)
                   .Append(GetParam().child(*racerGauge))
                   .Append(hudGauge->Fill(0.5f))
                   .InsertCallback(0.75f, [&] { calledAt = Frame(); })
                   .OnComplete([&] { doneAt = Frame(); });
    world.Steps(6);
    world.scene.Destroy(racerGauge->gameObject);
    world.Steps(40);
    EXPECT_EQ(racerTally.setterCalls, static_cast<int>(racerTally.destroyedAt));
    EXPECT_EQ(racerTally.completions, 0);
    EXPECT_EQ(hudGauge->level, 1.0f);
    EXPECT_EQ(hudTally.completions, 1);
    EXPECT_EQ(calledAt, 23u);  // 0.75 s
    EXPECT_EQ(doneAt, 30u);    // still 1 s long
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(world.tweens.ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Children, SequenceChildOwnerTest,
    ::testing::Values(ChildCase{"Tween", [](Gauge& g) { return g.Fill(0.5f); }},
                      ChildCase{"NestedSequence",
                                [](Gauge& g) -> Tween {
                                    return tw::NewSequence(g)
                                        .Append(g.Fill(0.25f))
                                        .Append(g.Fill(0.25f))
                                        .OnComplete([&g] { ++g.tally->completions; });
                                }}),
    [](const auto& c) { return std::string(c.param.name); });

// A sequence whose owner goes takes everything it holds along, children of live owners too:
// no child setter, no sequence callback runs again.
TEST_F(TweenOwnerTest, ASequenceEndsWithItsOwnerAndTakesItsChildren) {
    Tally& screenTally = NewTally();
    Tally& laneTally = NewTally();
    Gauge* fader = MakeGauge("Screen", screenTally);
    Gauge* bar = MakeGauge("Lane", laneTally);
    GameObject* lane = bar->gameObject;
    auto seq = tw::NewSequence(fader)
                   .Append(bar->Fill(0.5f))
                   .Append(tw::MoveY(lane, 2.0f, 0.5f))
                   .AppendCallback([fader] { fader->level = -1.0f; })
                   .OnUpdate([fader] { ++fader->tally->callbacks; })
                   .OnComplete([fader] { ++fader->tally->completions; });
    world.Steps(4);
    world.scene.Destroy(fader->gameObject);
    world.Steps(40);
    EXPECT_EQ(screenTally.callbacks, static_cast<int>(screenTally.destroyedAt));
    EXPECT_EQ(screenTally.completions, 0);
    EXPECT_EQ(laneTally.setterCalls, static_cast<int>(screenTally.destroyedAt));
    EXPECT_EQ(laneTally.completions, 0);
    EXPECT_EQ(lane->transform.Position().y, 0.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(world.tweens.ActiveCount(), 0u);
}

// An owner that is not there: a missing one makes no tween (and says so), one already
// destroyed ends the tween at its first step. Either way the setter never runs.
struct AbsentCase {
    const char* name;
    std::function<Tween(engine::World&, float&)> make;
    int warnings;
};

class AbsentOwnerTest : public TweenOwnerTest, public ::testing::WithParamInterface<AbsentCase> {};

Tween FillOf(TweenOwner owner, float& value) {
    return tw::To(
        owner, [&value] { return value; }, [&value](float v) { value = v; }, 1.0f, 0.5f);
}

TEST_P(AbsentOwnerTest, TheSetterNeverRuns) {
    engine::log::Capture capture;
    float value = 0.0f;
    Tween tween = GetParam().make(world, value);
    world.Steps(20);
    EXPECT_EQ(value, 0.0f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(capture.Count("tween: "), GetParam().warnings);
    EXPECT_EQ(world.tweens.ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AbsentOwnerTest,
    ::testing::Values(AbsentCase{"NullObject",
                                 [](engine::World&, float& v) {
                                     GameObject* none = nullptr;
                                     return FillOf(none, v);
                                 },
                                 1},
                      AbsentCase{"NullComponent",
                                 [](engine::World&, float& v) {
                                     Gauge* none = nullptr;
                                     return FillOf(none, v);
                                 },
                                 1},
                      AbsentCase{"EmptyRef",
                                 [](engine::World&, float& v) {
                                     return FillOf(engine::Ref<GameObject>(), v);
                                 },
                                 1},
                      AbsentCase{"NullSequenceOwner",
                                 [](engine::World&, float& v) -> Tween {
                                     GameObject* none = nullptr;
                                     auto child = FillOf(NO_OWNER, v);
                                     auto seq = tw::NewSequence(none).Append(child);
                                     child.Kill();  // it was never taken by a sequence
                                     return seq;
                                 },
                                 1},
                      AbsentCase{"NullLink",
                                 [](engine::World&, float& v) {
                                     GameObject* none = nullptr;
                                     return FillOf(NO_OWNER, v).SetLink(none);
                                 },
                                 1},
                      AbsentCase{"DestroyedBeforehand",
                                 [](engine::World& world, float& v) {
                                     auto* gone = world.scene.CreateObject("Gone");
                                     engine::Ref<GameObject> ref(gone);
                                     world.scene.Destroy(gone);
                                     world.Step();
                                     return FillOf(ref, v);
                                 },
                                 0}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
