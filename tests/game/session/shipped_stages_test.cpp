// The 90 shipped stage templates as the stage manager uses them: each loads, gathers one gem per
// child of its gem group and one trap per child of its trap group, and arms every trap when shown.
#include <gtest/gtest.h>

#include <string>

#include "../game_test_env.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "game/player/traps.h"
#include "game/session/stage_data.h"

namespace {

TEST(ShippedStages, EveryStageLoadsGathersItsContentAndArmsItsTraps) {
    testenv::GameTestEnv env;
    engine::World world;
    for (int n = 1; n <= 90; ++n) {
        const std::string path = "Prefabs/Stage/Stage" + std::to_string(n);
        const auto raw = engine::Assets().Load<engine::Template>(path);
        ASSERT_TRUE(raw) << path;
        engine::GameObject* copy = engine::Instantiate(world.scene, *raw);
        StageData* data = copy->GetComponent<StageData>();
        ASSERT_NE(data, nullptr) << path;
        ASSERT_TRUE(data->gemParent && data->trapParent) << path;
        const engine::RoutineHandle gathering = data->StartRoutine(data->Preload());
        for (int i = 0; i < 40 && gathering.IsRunning(); ++i) world.Step();
        ASSERT_FALSE(gathering.IsRunning()) << path;

        EXPECT_GT(data->gems.size(), 0u) << path;
        EXPECT_EQ(data->gems.size(), static_cast<size_t>(data->gemParent->transform.ChildCount()));
        EXPECT_EQ(data->gemData.size(), data->gems.size()) << path << ": every gem has its Gem";
        ASSERT_EQ(data->traps.size(), static_cast<size_t>(data->trapParent->transform.ChildCount()))
            << path;
        ASSERT_GT(data->traps.size(), 0u) << path;

        data->EnableStage();
        world.Step();
        for (const engine::Ref<Traps>& trap : data->traps) {
            ASSERT_TRUE(trap) << path;
            ASSERT_TRUE(trap->movingObject) << path;
            const std::string where = path + " " + trap->gameObject->Name();
            // Armed as its kind starts: thrown and chasing objects wait hidden, the others
            // stand where their event begins.
            const bool hidden =
                trap->trapType == Enums::TRAPS::JUMP || trap->trapType == Enums::TRAPS::CHASE;
            EXPECT_EQ(trap->movingObject->ActiveSelf(), !hidden) << where;
            if (trap->trapType == Enums::TRAPS::DIVE || trap->trapType == Enums::TRAPS::FLOAT) {
                ASSERT_TRUE(trap->startPoint) << where;
                const engine::Vec3 gap = trap->movingObject->transform.Position() -
                                         trap->startPoint->transform.Position();
                EXPECT_LT(glm::length(gap), 1e-3f) << where;
            }
        }
        copy->SetActive(false);
    }
}

}  // namespace
