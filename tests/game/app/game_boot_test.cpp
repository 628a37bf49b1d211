// The game scene as game::Boot makes it from the shipped template, and the exit code of a run
// that cannot start.
#include "game/app/game_boot.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../game_test_env.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> WithFixtures() { return testenv::StageAndScreenFixturesOverShipped(); }

TEST(GameBootTest, TheSceneObjectsAreRootsNamedAsTheGameExpects) {
    testenv::GameTestEnv env{WithFixtures()};
    engine::World world;
    game::Boot(world);
    world.Step();
    std::vector<std::string> roots;
    for (engine::GameObject* root : world.scene.Roots())
        if (!root->HiddenFromListing()) roots.push_back(root->Name());
    for (const char* name :
         {"Main Camera", "Directional Light", "Canvas", "GameParent", "PlayerParent", "StageParent",
          "ParticleParent", "EnvironmentParent", "GameManager", "StageManager", "ResourceManager",
          "ParticleManager", "AudioManager", "SDKController", "LocalNotificationManager",
          "UIManager"})
        EXPECT_NE(std::find(roots.begin(), roots.end(), name), roots.end()) << name;
    EXPECT_EQ(std::find(roots.begin(), roots.end(), "Game"), roots.end());  // the holder is gone

    GameManager* session = GameManager::Instance();
    UIManager* ui = UIManager::Instance();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(session->gameObject, world.scene.Find("GameManager"));
    EXPECT_EQ(session->saveData.Get(), session->gameObject->GetComponent<SaveData>());
    EXPECT_EQ(StageManager::Instance()->gameObject, world.scene.Find("StageManager"));
    EXPECT_EQ(ui->canvas.Get(), world.scene.Find("Canvas"));
    EXPECT_NE(ui->canvas->GetComponent<engine::Canvas>(), nullptr);
    ASSERT_NE(engine::Camera::Main(world.scene), nullptr);
    EXPECT_EQ(engine::Camera::Main(world.scene)->gameObject, world.scene.Find("Main Camera"));
    EXPECT_NE(world.scene.FindFirstActive<engine::Light>(), nullptr);
}

// The whole boot on the shipped scene: screens under the canvas with the trailer panel on top,
// the first stage on show, then the menu.
TEST(GameBootTest, TheBootRunsToTheMenu) {
    testenv::GameTestEnv env{WithFixtures()};
    engine::World world;
    game::Boot(world);
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return ui->canPressed && ui->mainMenu && ui->mainMenu->ActiveSelf(); }, 600));
    // The fourteen screens, and the trailer panel above them all.
    ASSERT_EQ(ui->canvas->transform.ChildCount(), 15);
    EXPECT_EQ(ui->canvas->transform.Children().back()->Owner().Name(), "CPVideo");
    ASSERT_TRUE(StageManager::Instance()->_stage[0]);
    EXPECT_TRUE(StageManager::Instance()->_stage[0]->ActiveSelf());
    EXPECT_EQ(game::ExitCode(), 0);
}

// The shipped scene requires its screens, and every one of them ships: a plain run boots to the
// menu without a missing-screen line and ends well.
TEST(GameBootTest, ShippedContentHasEveryScreenItRequires) {
    testenv::GameTestEnv env;
    engine::World world;
    engine::log::Capture capture;
    game::Boot(world);
    UIManager* ui = UIManager::Instance();
    ASSERT_TRUE(ui->screensRequired);
    ASSERT_TRUE(testenv::StepUntil(
        world, [&] { return ui->canPressed; }, 600));
    world.Steps(30);
    EXPECT_EQ(capture.Count("Missing screen template(s)"), 0);
    EXPECT_EQ(game::ExitCode(), 0);
    EXPECT_FALSE(engine::Platform().quit.IsRequested());
}

// The shipped content without its pause screen: the run says so and ends with the exit code.
TEST(GameBootTest, RequiredScreensMissingGiveTheExitCode) {
    const fs::path copy =
        fs::temp_directory_path() / ("tideline-no-pause-" + std::to_string(getpid()));
    fs::remove_all(copy);
    for (const fs::path& shipped : testenv::GameTestEnv::ShippedFolders())
        fs::copy(shipped, copy,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ASSERT_TRUE(fs::remove(copy / "Prefabs/UI/Pause.json"));
    {
        testenv::GameTestEnv env{{copy}};
        engine::World world;
        engine::log::Capture capture;
        game::Boot(world);
        world.Steps(60);
        EXPECT_EQ(capture.Count("Missing screen template(s)"), 1);
        EXPECT_EQ(game::ExitCode(), game::EXIT_MISSING_CONTENT);
        EXPECT_TRUE(engine::Platform().quit.IsRequested());
    }
    fs::remove_all(copy);
}

TEST(GameBootTest, AMissingSceneIsOneErrorAndTheExitCode) {
    const fs::path empty =
        fs::temp_directory_path() / ("tideline-no-scene-" + std::to_string(::getpid()));
    fs::create_directories(empty);
    {
        testenv::GameTestEnv env{{empty}};
        engine::World world;
        engine::log::Capture capture;
        game::Boot(world);
        EXPECT_EQ(capture.Count("The game scene \"Scenes/Game\" is missing"), 1);
        EXPECT_EQ(game::ExitCode(), game::EXIT_MISSING_CONTENT);
        EXPECT_TRUE(engine::Platform().quit.IsRequested());
        EXPECT_EQ(world.scene.ObjectCount(), 0u);
    }
    fs::remove_all(empty);
}

}  // namespace
