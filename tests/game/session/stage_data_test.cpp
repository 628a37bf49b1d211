// A stage's content: its gems gathered one physics step per three, then its trap volumes at the
// same pace; taken gems brought back.
#include "game/session/stage_data.h"

#include <gtest/gtest.h>

#include <vector>

#include "../game_test_env.h"
#include "engine/assets/asset_database.h"
#include "engine/assets/instantiate.h"
#include "engine/routine/routine.h"

namespace {

// At every physics step, before that step's routines resume: how many gems are gathered, and
// whether the gathering still runs.
struct GatherProbe : engine::Component {
    TL_COMPONENT(GatherProbe)
public:
    StageData* data = nullptr;
    engine::RoutineHandle gathering;
    std::vector<size_t> gathered;
    int stepsRunning = 0;
    void FixedUpdate() override {
        if (!gathering.IsRunning()) return;
        ++stepsRunning;
        size_t n = 0;
        for (const auto& gem : data->gems) n += gem ? 1 : 0;
        gathered.push_back(n);
    }
};

class StageDataTest : public ::testing::Test {
protected:
    StageData* Copy(const char* path) {
        const auto raw = engine::Assets().Load<engine::Template>(path);
        EXPECT_TRUE(raw) << path;
        return raw ? engine::Instantiate(*raw)->GetComponent<StageData>() : nullptr;
    }
    // Gathers `data` and returns the probe's record.
    GatherProbe& Gather(StageData* data) {
        auto* probe = world.scene.CreateObject("Probe")->AddComponent<GatherProbe>();
        probe->data = data;
        world.Step();  // the probe starts
        probe->gathering = data->StartRoutine(data->Preload());
        world.Steps(10);
        EXPECT_FALSE(probe->gathering.IsRunning());
        return *probe;
    }

    testenv::GameTestEnv env{{testenv::StageFixtures()}};
    engine::World world;
};

// Seven gems pause after gems 0, 3 and 6; then the two traps take one more step.
TEST_F(StageDataTest, GemsAndTrapsAreGatheredOneStepPerThree) {
    StageData* data = Copy("Prefabs/Stage/Stage1");
    ASSERT_NE(data, nullptr);
    const GatherProbe& probe = Gather(data);
    EXPECT_EQ(probe.gathered, (std::vector<size_t>{1, 4, 7, 7}));
    EXPECT_EQ(probe.stepsRunning, 4);
    ASSERT_EQ(data->gems.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(data->gems[i].Get(), &data->gemParent->transform.GetChild(i)->Owner()) << i;
}

// No gem group: the gems stay empty and the four traps take two steps straight away.
TEST_F(StageDataTest, AStageWithoutGemsGoesStraightToItsTraps) {
    StageData* data = Copy("Prefabs/Stage/Stage3");
    ASSERT_NE(data, nullptr);
    const GatherProbe& probe = Gather(data);
    EXPECT_TRUE(data->gems.empty());
    EXPECT_EQ(probe.stepsRunning, 2);
    data->EnableStage();  // nothing to show, and no failure
}

// The session fixture's trap group children carry no Traps: their slots stay empty and arming
// the stage passes over them.
TEST_F(StageDataTest, TrapChildrenWithoutTrapsLeaveEmptySlots) {
    StageData* data = Copy("Prefabs/Stage/Stage1");
    ASSERT_NE(data, nullptr);
    Gather(data);
    ASSERT_EQ(data->traps.size(), 2u);
    for (const auto& trap : data->traps) EXPECT_FALSE(trap);
    EXPECT_TRUE(data->gemData.empty());  // its gems have no controller
    data->EnableStage();
    data->DisableStage();
}

// Showing a stage again after a run that took two gems: every gem is active at once and pops
// in from nothing with the others.
TEST_F(StageDataTest, EnableStagePopsEveryGemInTakenOrNot) {
    StageData* data = Copy("Prefabs/Stage/Stage1");
    ASSERT_NE(data, nullptr);
    Gather(data);
    data->gems[2]->SetActive(false);
    data->gems[5]->SetActive(false);
    data->gems[5]->transform.SetLocalScale(engine::Vec3(0.0f));
    data->EnableStage();
    for (const auto& gem : data->gems) {
        EXPECT_TRUE(gem->ActiveSelf()) << gem->Name();
        EXPECT_EQ(gem->transform.LocalScale(), engine::Vec3(0.0f)) << gem->Name();
    }
    world.Steps(12);
    for (const auto& gem : data->gems)
        EXPECT_EQ(gem->transform.LocalScale(), engine::Vec3(1.0f)) << gem->Name();
}

// A course stage: one trap controller per child of the group, in order, and the gems'
// controllers beside their objects.
TEST_F(StageDataTest, GathersTheTrapControllersAndTheGemControllers) {
    engine::Assets().UseFolders({testenv::Fixture("game/player/fixtures/course/content")});
    StageData* traps = Copy("Prefabs/Stage/Stage1");
    StageData* gems = Copy("Prefabs/Stage/Stage3");
    ASSERT_NE(traps, nullptr);
    ASSERT_NE(gems, nullptr);
    Gather(traps);
    Gather(gems);
    ASSERT_EQ(traps->traps.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(traps->traps[i]) << i;
        EXPECT_EQ(traps->traps[i]->gameObject, &traps->trapParent->transform.GetChild(i)->Owner());
        EXPECT_EQ(static_cast<int>(traps->traps[i]->trapType), i);
    }
    ASSERT_EQ(gems->gemData.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(gems->gemData[i]->gameObject, gems->gems[i].Get());
}

TEST_F(StageDataTest, DisableStageBringsBackTakenGems) {
    StageData* data = Copy("Prefabs/Stage/Stage1");
    ASSERT_NE(data, nullptr);
    Gather(data);
    data->gems[2]->SetActive(false);
    data->gems[5]->SetActive(false);
    data->DisableStage();
    for (const auto& gem : data->gems) EXPECT_TRUE(gem->ActiveSelf()) << gem->Name();
}

}  // namespace
