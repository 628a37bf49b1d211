// A fresh process state for game scenario tests: no managers, no delayed-action host, default
// platform services, a memory store and the given content folders, in a development build
// whatever the build type. Declare it before the World so the world goes first.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/asset_database.h"
#include "engine/platform/platform_services.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/store/memory_store.h"
#include "engine/store/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/world.h"
#include "game/core/chronos.h"
#include "game/core/kvb.h"
#include "game/core/qe_log.h"
#include "game/core/singleton_component.h"
#include "game/screens/ui_manager.h"
#include "game/services/game_services.h"
#include "game/session/game_manager.h"
#include "game/session/stage_manager.h"
#include "game/world/resource_manager.h"

namespace testenv {

// A fixture folder of the tests, by its path under tests/.
inline std::filesystem::path Fixture(const std::string& relative) {
    return std::filesystem::path(TIDELINE_TEST_DATA_DIR) / relative;
}

struct GameTestEnv {
    explicit GameTestEnv(std::vector<std::filesystem::path> folders = {}) {
        // The session's Start sets the game's log switch from the build type, so an optimised
        // build (the ARM64 suite's) would drop every line the tests read back; there the
        // environment decides, and this makes it a development build as a debug one is.
        if (const char* current = std::getenv("TIDELINE_DEVELOPMENT")) development = current;
        setenv("TIDELINE_DEVELOPMENT", "1", 1);
        Clear();
        previous = engine::SetPrefs(std::make_unique<engine::MemoryStore>());
        if (folders.empty())
            engine::Assets().ResetFolders();
        else
            engine::Assets().UseFolders(std::move(folders));
    }
    ~GameTestEnv() {
        Clear();
        engine::SetPrefs(std::move(previous));
        engine::Assets().ResetFolders();
        if (development)
            setenv("TIDELINE_DEVELOPMENT", development->c_str(), 1);
        else
            unsetenv("TIDELINE_DEVELOPMENT");
    }
    GameTestEnv(const GameTestEnv&) = delete;
    GameTestEnv& operator=(const GameTestEnv&) = delete;

    static void Clear() {
        ResetSingletonsForTests();
        Quarvel::Chronos::ResetForTests();
        engine::ResetPlatformForTests();
        game::ResetServicesForTests();
        QeLog::debugActive = true;
        KVB::isDebugBuild = true;
        UIManager::bootFailed = false;
    }

    // The shipped content folders (overlay and content), for fixtures to sit in front of.
    static std::vector<std::filesystem::path> ShippedFolders() {
        engine::Assets().ResetFolders();
        return engine::Assets().Folder().Folders();
    }

    std::unique_ptr<engine::KeyValueStore> previous;
    std::optional<std::string> development;
};

// Steps until `done` holds; false when it does not within `maxFrames`.
inline bool StepUntil(engine::World& world, const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        world.Step();
    }
    return done();
}

// The fixture screens: every template the boot loads, each an empty full-screen element.
inline std::filesystem::path ScreenFixtures() { return Fixture("game/screens/fixtures/content"); }
// A few stage templates: 1 (seven gems, two traps, HARD), 2, 3 (traps only), 4, 5, 7, 10, 15.
inline std::filesystem::path StageFixtures() { return Fixture("game/session/fixtures/content"); }
// A small world: characters 1, 2 and 4 to 8 (3 is missing), five rivals, the nine waters, the
// confetti, the skies (rain's is not a material), pool EASY and NORMAL environments, the
// six-swimmer ocean NORMAL ones, a malformed river EASY 1, and a NORMAL Stage20.
inline std::filesystem::path WorldFixtures() { return Fixture("game/world/fixtures/content"); }

// The stage and screen fixtures in front of the shipped content: the real game scene with a few
// stages to show and every screen.
inline std::vector<std::filesystem::path> StageAndScreenFixturesOverShipped() {
    std::vector<std::filesystem::path> folders = {StageFixtures(), ScreenFixtures()};
    for (const std::filesystem::path& shipped : GameTestEnv::ShippedFolders())
        folders.push_back(shipped);
    return folders;
}

// The game scene's managers as the game finds them, made by hand.
struct GameScene {
    engine::GameObject* canvas = nullptr;
    GameManager* session = nullptr;
    SaveData* save = nullptr;
    StageManager* stages = nullptr;
    ResourceManager* resources = nullptr;
    engine::Camera* camera = nullptr;
    engine::Light* light = nullptr;
    UIManager* ui = nullptr;

    // The boot has opened the menu.
    bool AtMenu() const {
        return ui->canPressed && ui->mainMenu && ui->mainMenu->ActiveSelf() &&
               ui->currState == Enums::UISTATE::MENU;
    }
};

// The screen manager is switched on last, so its boot starts with everything else in place.
// `withSaveData` false leaves the session to add its own, as a scene without one would.
inline GameScene BuildGame(engine::World& world, bool withSaveData = true) {
    GameScene game;
    game.canvas = world.scene.CreateObject("Canvas");
    game.canvas->AddComponent<engine::Canvas>();
    engine::GameObject* sessionObject = world.scene.CreateObject("GameManager");
    game.session = sessionObject->AddComponent<GameManager>();
    if (withSaveData) {
        game.save = sessionObject->AddComponent<SaveData>();
        game.session->saveData = game.save;
    }
    game.stages = world.scene.CreateObject("StageManager")->AddComponent<StageManager>();
    engine::GameObject* camera = world.scene.CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    game.camera = camera->AddComponent<engine::Camera>();
    game.light = world.scene.CreateObject("Directional Light")->AddComponent<engine::Light>();
    game.resources = world.scene.CreateObject("ResourceManager")->AddComponent<ResourceManager>();
    game.resources->mainCam = game.camera;
    game.resources->mainLight = game.light;
    game.resources->gameParent = world.scene.CreateObject("GameParent");
    game.resources->playerParent = world.scene.CreateObject("PlayerParent");
    game.resources->stageParent = world.scene.CreateObject("StageParent");
    game.resources->particleParent = world.scene.CreateObject("ParticleParent");
    game.resources->environmentParent = world.scene.CreateObject("EnvironmentParent");
    game.resources->fogColors = {
        engine::Color::FromBytes(168, 220, 247), engine::Color::FromBytes(255, 154, 74),
        engine::Color::FromBytes(28, 45, 92), engine::Color::FromBytes(154, 163, 172),
        engine::Color::FromBytes(231, 236, 238)};
    engine::GameObject* holder = world.scene.CreateObject("UIManager");
    holder->SetActive(false);
    game.ui = holder->AddComponent<UIManager>();
    game.ui->canvas = game.canvas;
    holder->SetActive(true);
    return game;
}

// Builds the game and runs its boot to the menu; false when the menu does not open in time.
inline bool BootGame(engine::World& world, GameScene& game, int maxFrames = 600) {
    game = BuildGame(world);
    return StepUntil(
        world, [&] { return game.AtMenu(); }, maxFrames);
}

}  // namespace testenv
