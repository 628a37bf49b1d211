// The finish of the shipped pool course: the swimmer's body or hand crossing it wins the stage
// with confetti; on a duel stage a rival crossing first loses it and stops racing, and the
// swimmer arriving later changes nothing; outside a run nothing happens.
#include "game/player/finish_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "course_fixture.h"
#include "engine/physics/sphere_collider.h"
#include "game/world/enemy_movement.h"

namespace {

using engine::Vec3;

constexpr float FINISH_X = -200.0f;  // the pool's easy course

class FinishTest : public coursetest::CourseTest {
protected:
    explicit FinishTest(int stage = 1) : CourseTest(stage) {}

    const engine::GameObject* Finish() const {
        const engine::GameObject* environment =
            game.resources->_environment[0][0][game.resources->currentVariant].Get();
        const Environment* data = environment ? environment->GetComponent<Environment>() : nullptr;
        return data ? data->finishLine.Get() : nullptr;
    }
    // A body crossing the finish along -x, from 5 units before it to 3 past it.
    void Cross(engine::GameObject& racer) {
        engine::Rigidbody* rb = racer.GetComponent<engine::Rigidbody>();
        const Vec3 at = racer.transform.Position();
        rb->Teleport(Vec3(FINISH_X + 5.0f, MoveTap::SURFACE_Y, at.z));
        world.Step();
        while (racer.transform.Position().x > FINISH_X - 3.0f) {
            const Vec3 now = racer.transform.Position();
            racer.transform.SetPosition(now - Vec3(coursetest::STEP, 0.0f, 0.0f));
            world.Step();
        }
    }
};

TEST_F(FinishTest, TheSwimmerCrossingWinsTheStageWithConfettiAtTheFinish) {
    const engine::GameObject* finish = Finish();
    ASSERT_NE(finish, nullptr);
    ASSERT_NE(finish->GetComponent<FinishLine>(), nullptr);
    struct Case {
        const char* name;
        bool byHand;
    };
    for (const Case& c : {Case{"body", false}, Case{"hand", true}}) {
        SCOPED_TRACE(c.name);
        Restart();
        const int stage = game.stages->CurrentStage();
        engine::GameObject* hand = nullptr;
        if (c.byHand) {
            // The body is kept out of the finish's reach: only the hand, ahead, gets there.
            hand = world.scene.CreateObject("HandProbe", &swimmer->transform);
            hand->SetTag("Hand");
            hand->transform.SetLocalPosition(Vec3(0.0f, 0.7f, 1.6f));
            hand->AddComponent<engine::SphereCollider>()->radius = 0.1f;
            swimmer->SetTag("Swimmer");
        }
        Play();
        body->velocity = Vec3(-6.0f, 0.0f, 0.0f);
        Cross(*swimmer);
        EXPECT_TRUE(game.session->isGameEnded);
        EXPECT_EQ(game.stages->CurrentStage(), stage + 1);
        EXPECT_EQ(body->velocity, Vec3(0.0f));
        ASSERT_TRUE(game.resources->confetti);
        EXPECT_TRUE(game.resources->confetti->ActiveSelf());
        EXPECT_EQ(game.resources->confetti->transform.Position(), finish->transform.Position());
        world.Steps(2);
        EXPECT_EQ(game.ui->currState, Enums::UISTATE::WIN);
        if (hand) world.scene.Destroy(hand);
        swimmer->SetTag("Player");
        world.Step();
    }
}

TEST_F(FinishTest, NothingHappensOutsideARun) {
    Cross(*swimmer);
    EXPECT_FALSE(game.session->isGameEnded);
    EXPECT_EQ(game.stages->CurrentStage(), 1);
    EXPECT_FALSE(game.resources->confetti->ActiveSelf());
}

class DuelFinishTest : public FinishTest {
protected:
    DuelFinishTest() : FinishTest(5) {}
};

TEST_F(DuelFinishTest, ARivalCrossingFirstLosesTheRaceAndTheSwimmerArrivingLaterChangesNothing) {
    engine::GameObject* rival = game.resources->_enemy.Get();
    ASSERT_NE(rival, nullptr);
    ASSERT_TRUE(rival->CompareTag("Enemy"));
    // The reset before the run hid the rivals; the duel's start shows its rival again.
    game.resources->SpawnEnemy(Vec3(0.0f, MoveTap::SURFACE_Y, -0.35f),
                               engine::EulerToQuat({0.0f, -90.0f, 0.0f}));
    engine::Rigidbody* rivalBody = rival->GetComponent<engine::Rigidbody>();
    ASSERT_NE(rivalBody, nullptr);
    Play();
    rivalBody->velocity = Vec3(-6.0f, 0.0f, 0.0f);

    Cross(*rival);
    EXPECT_TRUE(game.session->isGameEnded);
    EXPECT_EQ(game.stages->CurrentStage(), 5);
    EXPECT_EQ(rivalBody->velocity, Vec3(0.0f));
    EXPECT_EQ(Vibrations(), std::vector<int>{300});
    world.Steps(2);
    EXPECT_EQ(game.ui->currState, Enums::UISTATE::LOSE);

    Cross(*swimmer);
    EXPECT_EQ(game.stages->CurrentStage(), 5);
    EXPECT_FALSE(game.resources->confetti->ActiveSelf());
    EXPECT_EQ(Vibrations(), std::vector<int>{300});
    world.Steps(2);
    EXPECT_EQ(game.ui->currState, Enums::UISTATE::LOSE);
}

// A rival racing on its own: its entry jump carries it over the line, where it stops at once
// and races no further.
TEST_F(DuelFinishTest, ARacingRivalThatGetsThereFirstStopsWhereItIs) {
    engine::GameObject* rival = game.resources->_enemy.Get();
    ASSERT_NE(rival, nullptr);
    ASSERT_TRUE(game.resources->_enemyMove);
    game.resources->SpawnEnemy(Vec3(FINISH_X + 3.5f, MoveTap::SURFACE_Y, -0.35f),
                               engine::EulerToQuat({0.0f, -90.0f, 0.0f}));
    rival->GetComponent<engine::Rigidbody>()->Teleport(rival->transform.Position());
    Play();
    game.resources->_enemyMove->StartMove();
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return game.session->isGameEnded; }, 90));
    const float stoppedAt = rival->transform.Position().x;
    EXPECT_LT(stoppedAt, FINISH_X + 1.5f);
    world.Steps(120);
    EXPECT_EQ(rival->transform.Position().x, stoppedAt);
    EXPECT_EQ(game.stages->CurrentStage(), 5);
    EXPECT_EQ(game.ui->currState, Enums::UISTATE::LOSE);
}

}  // namespace
