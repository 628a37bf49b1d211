// Gems as the swimmer meets them on a course: kept in the swimmer's lane, collected by its body
// into the saved total with their burst, sound and rumble, flown off, popped away and put back;
// one count for two touches in a frame; counted even when the stage is reset meanwhile.
#include "game/world/gem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../player/course_fixture.h"
#include "engine/physics/sphere_collider.h"
#include "engine/store/prefs.h"

namespace {

using engine::Vec3;

class GemTest : public coursetest::CourseTest {
protected:
    GemTest() : CourseTest(3) {}

    void SetUp() override {
        CourseTest::SetUp();
        if (HasFatalFailure()) return;
        data = game.stages->_stageData[2].Get();
        ASSERT_NE(data, nullptr);
        ASSERT_EQ(data->gemData.size(), 4u);
    }
    Gem* GemNamed(const std::string& name) { return Find("Gems/" + name)->GetComponent<Gem>(); }
    // Swims on until the gem starts its flight: the frame of the touch.
    void SwimUntilTaken(const Gem* gem) {
        const float restY = gem->transform->Position().y;
        SwimUntil(-20.0f, [&] { return gem->transform->Position().y > restY; });
    }
    // Back behind the start at once, out of every gem's reach.
    void MoveOn() { body->Teleport(Vec3(2.0f, MoveTap::SURFACE_Y, Where().z)); }
    int Saved() const { return engine::Prefs().GetInt("Gem", 0); }
    int Count(const std::vector<std::string>& names, const std::string& name) const {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }

    StageData* data = nullptr;
};

TEST_F(GemTest, AGemStartsWithItsTriggerCubeAndSparkleAndKeepsToTheSwimmersLane) {
    Gem* beside = GemNamed("Beside");
    ASSERT_TRUE(beside->box);
    EXPECT_TRUE(beside->box->isTrigger);
    EXPECT_EQ(beside->box->size, Vec3(0.4f));
    EXPECT_EQ(beside->box->center, Vec3(0.0f));
    EXPECT_EQ(beside->firstPos, Vec3(-5.0f, -0.3f, 1.5f));
    ASSERT_EQ(beside->transform->ChildCount(), 1);
    EXPECT_EQ(beside->transform->GetChild(0)->Owner().Name(), "sparkle");
    EXPECT_EQ(beside->transform->GetChild(0)->LocalPosition(), Vec3(0.0f, -0.15f, 0.0f));
    // Authored off the lane, it lies in it: x and y its own, z the swimmer's.
    body->Teleport(Vec3(0.0f, MoveTap::SURFACE_Y, 0.8f));
    world.Steps(2);
    EXPECT_EQ(beside->transform->Position(), Vec3(-5.0f, -0.3f, 0.8f));
}

TEST_F(GemTest, SwimmingTheLaneCollectsEveryGemTheBodyReachesIntoTheSavedTotal) {
    Play();
    Sound().ClearPlays();
    Swim(0.0f, -25.0f);
    world.Steps(15);
    // Off the lane, in it and at dive depth; the one above the surface needs a jump.
    for (const char* name : {"Beside", "InLane", "Deep"})
        EXPECT_FALSE(GemNamed(name)->gameObject->ActiveSelf()) << name;
    EXPECT_TRUE(GemNamed("High")->gameObject->ActiveSelf());
    EXPECT_EQ(Saved(), 3);
    EXPECT_EQ(game.save->Gem(), 3);
    EXPECT_EQ(game.session->gemOnStage, 3);
    EXPECT_EQ(Vibrations(), (std::vector<int>{50, 50, 50}));
    EXPECT_EQ(Count(Played(), "get_gem"), 3);
}

// From the touch at 0 s: the flight ends at 0.1 s beside and above the swimmer; the count, the
// burst and the pop-out follow; the gem is back at its place at 0.31 s and gone at 0.4 s. Shown
// again with its stage, it can be taken again.
TEST_F(GemTest, APickupFliesCountsPopsOutAndGoesBackToItsPlace) {
    Play();
    Gem* gem = GemNamed("InLane");
    PlaceAt(-7.0f);
    SwimUntilTaken(gem);
    const Vec3 swimmerAt = Where();
    MoveOn();
    world.Steps(2);  // 0.067 s
    EXPECT_EQ(Saved(), 0);
    world.Step();  // 0.1 s
    EXPECT_EQ(gem->transform->Position(), swimmerAt + Vec3(-1.0f, 1.0f, 0.0f));
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(game.session->gemOnStage, 1);
    world.Step();
    const engine::GameObject* burst = Effect("Gem_particle");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->transform.Position(), swimmerAt + Vec3(-1.0f, 1.0f, 0.0f));
    EXPECT_GT(gem->transform->LocalScale().x, 1.0f);  // growing past its size first
    world.Steps(6);                                   // 0.33 s
    EXPECT_EQ(gem->transform->LocalPosition().x, gem->firstPos.x);
    EXPECT_EQ(gem->transform->LocalPosition().y, gem->firstPos.y);
    EXPECT_TRUE(gem->gameObject->ActiveSelf());
    world.Steps(3);  // 0.43 s
    EXPECT_FALSE(gem->gameObject->ActiveSelf());
    EXPECT_EQ(gem->transform->LocalScale(), Vec3(0.0f));
    EXPECT_EQ(Saved(), 1);

    data->EnableStage();
    EXPECT_TRUE(gem->gameObject->ActiveSelf());
    world.Steps(13);
    EXPECT_EQ(gem->transform->LocalScale(), Vec3(1.0f));
    Swim(-7.0f, -12.0f);
    world.Steps(5);
    EXPECT_EQ(Saved(), 2);
}

// The flight ends at the swimmer's head, and the gem goes back to its place while the swimmer
// may still be there: it counts once all the same.
TEST_F(GemTest, AGemCountsOnceThoughTheSwimmerStaysOnIt) {
    Play();
    Gem* gem = GemNamed("InLane");
    PlaceAt(-7.0f);
    SwimUntilTaken(gem);
    world.Steps(15);
    EXPECT_EQ(Saved(), 1);
    EXPECT_EQ(game.session->gemOnStage, 1);
}

TEST_F(GemTest, NothingIsCollectedOutsideARun) {
    Swim(0.0f, -25.0f);
    game.session->isGameStarted = true;
    game.session->isGameEnded = true;
    Swim(0.0f, -25.0f);
    world.Steps(15);
    EXPECT_EQ(Saved(), 0);
    for (const Gem* gem : {GemNamed("Beside"), GemNamed("InLane"), GemNamed("Deep")})
        EXPECT_TRUE(gem->gameObject->ActiveSelf());
}

// A second body collider of the swimmer passing through in the same physics step.
TEST_F(GemTest, TwoTouchesInOneFrameCountOnceAndHideTheGemAtOnce) {
    engine::GameObject* chest = world.scene.CreateObject("Chest", &swimmer->transform);
    chest->SetTag("Player");
    chest->transform.SetLocalPosition(Vec3(0.0f, 0.7f, -2.0f));
    chest->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    Play();
    Gem* gem = GemNamed("InLane");
    PlaceAt(-8.0f);
    swimmer->transform.SetPosition(Vec3(-12.0f, MoveTap::SURFACE_Y, 0.0f));
    world.Step();
    EXPECT_FALSE(gem->gameObject->ActiveSelf());
    MoveOn();
    world.Steps(15);
    EXPECT_EQ(Saved(), 1);
}

TEST_F(GemTest, AGemResetWhileItsCountWaitsIsStillCounted) {
    Play();
    Gem* gem = GemNamed("InLane");
    PlaceAt(-7.0f);
    SwimUntilTaken(gem);
    MoveOn();
    data->EnableStage();
    world.Steps(15);
    EXPECT_EQ(Saved(), 1);
}

}  // namespace
