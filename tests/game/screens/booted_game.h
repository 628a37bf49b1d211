// The whole game booted from the shipped scene for scenario tests of the screens: the shipped
// shop, daily, gem, loading, transition and quit screens, empty fixture screens for the rest,
// the fixture stages (quick to load), a fixed clock, and the automation driver.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../game_test_env.h"
#include "engine/automation/automation_driver.h"
#include "engine/platform/platform_services.h"
#include "engine/world.h"
#include "game/app/game_boot.h"
#include "game/screens/ui_manager.h"
#include "game/session/game_manager.h"

namespace testenv {

inline std::vector<std::filesystem::path> BootedGameFolders() {
    // The shipped screens first; the screens not shipped yet and the stages from the fixtures.
    std::vector<std::filesystem::path> folders = GameTestEnv::ShippedFolders();
    folders.push_back(StageFixtures());
    folders.push_back(ScreenFixtures());
    return folders;
}

// 2026-12-24T08:00:00 UTC: the clock every scenario starts at unless it sets another.
inline constexpr std::int64_t SCENARIO_START = 1798099200;

class BootedGame : public ::testing::Test {
protected:
    BootedGame() : env(BootedGameFolders()) {}

    // Boots a fresh World on the store as it is, to the menu; `now` is the clock's reading.
    void Boot(std::int64_t now = SCENARIO_START) {
        driver.reset();
        world.reset();
        GameTestEnv::Clear();
        engine::Platform().clock.SetNow(now);
        world = std::make_unique<engine::World>();
        driver = std::make_unique<engine::AutomationDriver>(*world);
        game::Boot(*world);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(RunUntil([&] { return AtMenu(); }, 30.0)) << "the menu never opened";
        save = GameManager::Instance()->saveData.Get();
    }
    // The process ends without its quit step (killed) and starts again on the same store, at
    // the clock's current reading.
    void KillAndBootAgain() { Boot(engine::Platform().clock.Now().epochSeconds); }

    bool AtMenu() const {
        return ui->canPressed && ui->mainMenu && ui->mainMenu->ActiveSelf() &&
               ui->currState == Enums::UISTATE::MENU;
    }
    // Frames until `done`, at most `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        const double end = world->time.time + seconds;
        while (!done()) {
            if (world->time.time >= end) return false;
            world->Step();
        }
        return true;
    }
    // Requests a state as its screen's button would and waits for its entry.
    void Open(Enums::UISTATE state) {
        ui->UIState(state, 0.0f);
        ASSERT_TRUE(RunUntil([&] { return ui->currState == state && ui->canPressed; }, 2.0));
    }
    engine::GameObject* Find(const std::string& path) const { return world->scene.Find(path); }
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* object = Find(path);
        return object ? object->GetComponent<T>() : nullptr;
    }

    GameTestEnv env;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::AutomationDriver> driver;
    UIManager* ui = nullptr;
    SaveData* save = nullptr;
};

}  // namespace testenv
