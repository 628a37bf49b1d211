// The pop-in and pop-out of gems and stage content, stepped frame by frame: their overshoot and
// lengths, what they leave alone, the children forms, and a newer animation cancelling an older
// one's callback.
#include "game/world/animation_object_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/world.h"

namespace {

using Anim::AnimationObjectManager;
using engine::Vec3;

class PopTest : public ::testing::Test {
protected:
    engine::GameObject* Make(const char* name, Vec3 scale, engine::GameObject* parent = nullptr) {
        engine::GameObject* o =
            world.scene.CreateObject(name, parent ? &parent->transform : nullptr);
        o->transform.SetLocalScale(scale);
        return o;
    }
    // Frames of 1/30 s.
    void Frames(int n) { world.Steps(n); }
    std::function<void()> Counter() {
        return [this] { ++called; };
    }

    engine::World world;
    int called = 0;
};

// 0.1 s up by the overshoot, 0.2 s down to nothing: 0.3 s in all, then hidden.
TEST_F(PopTest, ShrinkedOvershootsThenShrinksAndHides) {
    engine::GameObject* gem = Make("Gem", Vec3(1.0f));
    AnimationObjectManager::Shrinked(gem->transform, 0.2f, false, Counter());
    Frames(3);
    EXPECT_NEAR(gem->transform.LocalScale().x, 1.15f, 1e-4f);
    EXPECT_TRUE(gem->ActiveSelf());
    Frames(5);
    EXPECT_GT(gem->transform.LocalScale().x, 0.0f);
    EXPECT_EQ(called, 0);
    Frames(2);
    EXPECT_EQ(gem->transform.LocalScale(), Vec3(0.0f));
    EXPECT_FALSE(gem->ActiveSelf());
    EXPECT_EQ(called, 1);
}

// 0.2 s from zero to the size plus the overshoot, 0.2 s back to the size: 0.4 s.
TEST_F(PopTest, GrowthRestartsFromZeroEvenAtFullSize) {
    engine::GameObject* gem = Make("Gem", Vec3(1.0f));
    gem->SetActive(false);
    AnimationObjectManager::Growth(gem->transform, Vec3(1.0f), 0.2f, false, Counter());
    EXPECT_TRUE(gem->ActiveSelf());
    EXPECT_EQ(gem->transform.LocalScale(), Vec3(0.0f));
    Frames(6);
    EXPECT_NEAR(gem->transform.LocalScale().x, 1.15f, 1e-4f);
    Frames(5);
    EXPECT_EQ(called, 0);
    Frames(1);
    EXPECT_EQ(gem->transform.LocalScale(), Vec3(1.0f));
    EXPECT_EQ(called, 1);
}

TEST_F(PopTest, NothingToDoAtZeroSize) {
    struct Case {
        const char* name;
        bool growth;
    };
    for (const Case& c : {Case{"shrink at zero", false}, Case{"grow zero to zero", true}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject* gem = Make("Gem", Vec3(0.0f));
        gem->SetActive(!c.growth);
        if (c.growth)
            AnimationObjectManager::Growth(gem->transform, Vec3(0.0f), 0.2f, false, Counter());
        else
            AnimationObjectManager::Shrinked(gem->transform, 0.2f, false, Counter());
        Frames(15);
        // A growth still activates; a shrink leaves it active.
        EXPECT_TRUE(gem->ActiveSelf());
        EXPECT_EQ(gem->transform.LocalScale(), Vec3(0.0f));
        EXPECT_EQ(called, 0);
    }
}

// Stopping the tweens runs no callback: the later animation decides.
TEST_F(PopTest, ANewerAnimationCancelsTheEarliersCallbackAndHiding) {
    engine::GameObject* gem = Make("Gem", Vec3(1.0f));
    AnimationObjectManager::Shrinked(gem->transform, 0.2f, false, Counter());
    Frames(4);
    AnimationObjectManager::Growth(gem->transform, Vec3(1.0f), 0.2f, false);
    Frames(15);
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(gem->ActiveSelf());
    EXPECT_EQ(gem->transform.LocalScale(), Vec3(1.0f));
}

// The children forms animate each child from its own scale, leave the parent's scale alone and
// call back once.
TEST_F(PopTest, OnParentAnimatesTheChildrenAndCallsBackOnce) {
    engine::GameObject* group = Make("Group", Vec3(2.0f));
    engine::GameObject* big = Make("Big", Vec3(2.0f), group);
    engine::GameObject* small = Make("Small", Vec3(0.5f), group);
    engine::GameObject* none = Make("None", Vec3(0.0f), group);

    AnimationObjectManager::Shrinked(group->transform, 0.2f, true, Counter());
    Frames(3);
    EXPECT_NEAR(big->transform.LocalScale().x, 2.15f, 1e-4f);
    EXPECT_NEAR(small->transform.LocalScale().x, 0.65f, 1e-4f);
    Frames(7);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(big->ActiveSelf());
    EXPECT_FALSE(small->ActiveSelf());
    EXPECT_TRUE(none->ActiveSelf());  // not animated, not hidden
    EXPECT_FALSE(group->ActiveSelf());
    EXPECT_EQ(group->transform.LocalScale(), Vec3(2.0f));

    // Growing to 0.5: the child already there is left as it is.
    small->SetActive(true);
    small->transform.SetLocalScale(Vec3(0.5f));
    AnimationObjectManager::Growth(group->transform, Vec3(0.5f), 0.2f, true, Counter());
    EXPECT_TRUE(group->ActiveSelf());
    EXPECT_TRUE(big->ActiveSelf());
    EXPECT_EQ(big->transform.LocalScale(), Vec3(0.0f));
    Frames(12);
    EXPECT_EQ(called, 2);
    for (const engine::GameObject* child : {big, small, none})
        EXPECT_EQ(child->transform.LocalScale(), Vec3(0.5f)) << child->Name();
    EXPECT_EQ(group->transform.LocalScale(), Vec3(2.0f));
}

}  // namespace
