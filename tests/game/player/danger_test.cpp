// The hazards as the swimmer meets them in a race: every course hazard the stages copy, put in
// the lane, ends the run as a loss with its own kind, after its hit effect and rumble; an
// invincible swimmer, a session not in play or already ended, are left alone.
#include "game/player/danger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "course_fixture.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/physics/sphere_collider.h"

namespace {

using engine::Vec3;
using Enums::OBSTACLE;

constexpr float HAZARD_X = -10.0f;
// The swimmer's body lies this high: a hazard a trap brings into the lane meets it there.
constexpr float BODY_Y = -0.3f;

class DangerTest : public coursetest::CourseTest {
protected:
    DangerTest() : CourseTest(2) {}

    // A copy of a shipped course object in the lane ahead.
    engine::GameObject* Hazard(const std::string& path) {
        const auto source = engine::Assets().Load<engine::Template>(path);
        EXPECT_TRUE(source) << path;
        if (!source) return nullptr;
        engine::GameObject* hazard = engine::Instantiate(world.scene, *source);
        hazard->transform.SetPosition(Vec3(HAZARD_X, BODY_Y, Where().z));
        return hazard;
    }
    // Swims into the lane's hazard; stops at the frame the session ends, or 3 units past it.
    void SwimInto() {
        PlaceAt(HAZARD_X + 4.0f);
        SwimUntil(HAZARD_X - 3.0f, [&] { return game.session->isGameEnded; });
    }
    void Clear() {
        Sound().ClearPlays();
        if (auto* r =
                dynamic_cast<engine::RecordingVibration*>(&engine::Platform().vibration.Backend()))
            r->Clear();
    }
};

TEST_F(DangerTest, EveryCourseHazardEndsTheRunWithItsKindAfterItsHitAndRumble) {
    struct Case {
        const char* path;
        OBSTACLE kind;
    };
    const Case cases[] = {
        {"Prefabs/Obstacles/Anchor", OBSTACLE::ANCHOR},
        {"Prefabs/Obstacles/Shark", OBSTACLE::SHARK},
        {"Prefabs/Obstacles/Buoy", OBSTACLE::BUOY},
        {"Prefabs/Obstacles/Diver", OBSTACLE::SWIMMER},
        {"Prefabs/Obstacles/Boat", OBSTACLE::BOAT},
        {"Prefabs/Obstacles/JetSki", OBSTACLE::BOAT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Restart();
        Play();
        Clear();
        engine::GameObject* hazard = Hazard(c.path);
        ASSERT_NE(hazard, nullptr);
        const Danger* danger = hazard->GetComponent<Danger>();
        ASSERT_NE(danger, nullptr);
        // The reason the session is given.
        EXPECT_EQ(danger->obstacleType, c.kind);

        SwimInto();
        ASSERT_TRUE(game.session->isGameEnded);
        EXPECT_FALSE(game.session->isGameStarted);
        EXPECT_EQ(game.stages->CurrentStage(), 2);  // a loss advances nothing
        // The hazard's own rumble, then the session's.
        EXPECT_EQ(Vibrations(), (std::vector<int>{300, 300}));
        // At the middle of the body or the hand that touched, not at the swimmer's pivot under
        // the water, give or take the first step of its death slump.
        std::vector<Vec3> touched;
        for (const engine::Collider* part : swimmer->GetComponentsInChildren<engine::Collider>())
            touched.push_back(part->WorldCenter());
        world.Steps(2);
        const engine::GameObject* hit = Effect("Hit");
        ASSERT_NE(hit, nullptr);
        float nearest = 1e9f;
        for (const Vec3& part : touched)
            nearest = std::min(nearest, glm::distance(hit->transform.Position(), part));
        EXPECT_LT(nearest, 0.05f);
        EXPECT_GT(glm::distance(hit->transform.Position(), Where()), 0.3f);
        EXPECT_EQ(game.ui->currState, Enums::UISTATE::LOSE);

        // Swimming on through it after the end changes nothing.
        SwimTo(HAZARD_X - 3.0f);
        EXPECT_EQ(Vibrations(), (std::vector<int>{300, 300}));
        world.scene.Destroy(hazard);
        world.Step();
    }
}

// The hands reach ahead of the body: they touch first, and the hit is where they are.
TEST_F(DangerTest, TheHandsCountAndTheHitIsWhereTheyTouched) {
    engine::GameObject* hand = world.scene.CreateObject("HandProbe", &swimmer->transform);
    hand->SetTag("Hand");
    hand->transform.SetLocalPosition(Vec3(0.0f, 0.7f, 1.6f));
    hand->AddComponent<engine::SphereCollider>()->radius = 0.1f;
    Play();
    Hazard("Prefabs/Obstacles/Anchor");
    SwimInto();
    ASSERT_TRUE(game.session->isGameEnded);
    const Vec3 handAt = hand->transform.Position();
    world.Steps(2);
    ASSERT_NE(Effect("Hit"), nullptr);
    EXPECT_EQ(Effect("Hit")->transform.Position(), handAt);
}

TEST_F(DangerTest, NoLossWhileInvincibleOrOutsideARun) {
    struct Case {
        const char* name;
        bool inPlay;
        bool invincible;
    };
    for (const Case& c : {Case{"invincible", true, true}, Case{"at the menu", false, false}}) {
        SCOPED_TRACE(c.name);
        Restart();
        if (c.inPlay) Play();
        move->invincible = c.invincible;
        Clear();
        engine::GameObject* hazard = Hazard("Prefabs/Obstacles/Shark");
        SwimInto();
        EXPECT_FALSE(game.session->isGameEnded);
        EXPECT_EQ(game.session->isGameStarted, c.inPlay);
        EXPECT_TRUE(Vibrations().empty());
        world.Steps(2);
        EXPECT_EQ(Effect("Hit"), nullptr);
        world.scene.Destroy(hazard);
        world.Step();
    }
}

}  // namespace
