// The shipped game scene booted headless with the shipped screens, driven through the
// automation driver: presses on the screens' widgets, the back key, frames of real time.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../game_test_env.h"
#include "engine/automation/automation_driver.h"
#include "engine/store/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/app/game_boot.h"
#include "game/screens/ui_gameplay.h"
#include "game/screens/ui_lose.h"
#include "game/screens/ui_manager.h"
#include "game/screens/ui_menu.h"
#include "game/screens/ui_pause.h"
#include "game/screens/ui_win.h"
#include "game/services/game_services.h"
#include "game/services/house_ad_provider.h"
#include "game/services/house_ad_view.h"

namespace screentest {

// The shipped screens first; the screens still to come and the stages from the fixtures.
inline std::vector<std::filesystem::path> Folders() {
    std::vector<std::filesystem::path> folders = testenv::GameTestEnv::ShippedFolders();
    folders.push_back(testenv::StageFixtures());
    folders.push_back(testenv::ScreenFixtures());
    return folders;
}

// Frames covering `seconds` of real time and one more, at the headless frame delta.
inline int FramesFor(double seconds) { return static_cast<int>(std::ceil(seconds * 30.0)) + 1; }

class ScreenScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // A returning player: the first-run overlay would freeze time at the first indicator.
        engine::Prefs().SetInt("FirstTutorial", 1);
        BootToMenu();
    }

    void BootToMenu() {
        game::Boot(world);
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_TRUE(testenv::StepUntil(
            world, [&] { return AtMenu(); }, 900));
        session = GameManager::Instance();
        stages = StageManager::Instance();
        ASSERT_TRUE(ui->uiMenu && ui->uiGameplay && ui->uiPause && ui->uiWin && ui->uiLose);
    }

    bool AtMenu() const {
        return ui->canPressed && ui->mainMenu && ui->mainMenu->ActiveSelf() &&
               ui->currState == Enums::UISTATE::MENU;
    }
    // Presses the widget at a path under the canvas ("MainMenu/Bottom/Play").
    bool Press(const std::string& path) { return driver.Press("Canvas/" + path); }
    void RunSeconds(double seconds) { world.Steps(FramesFor(seconds)); }
    // Runs until the screen state is `state` with the input gate open.
    bool RunUntilState(Enums::UISTATE state, double seconds = 5.0) {
        return testenv::StepUntil(
            world, [&] { return ui->currState == state && ui->canPressed; }, FramesFor(seconds));
    }
    // Play pressed on the menu and its entry step run.
    void StartRun() {
        ASSERT_TRUE(Press("MainMenu/Bottom/Play"));
        ASSERT_TRUE(RunUntilState(Enums::UISTATE::INGAME));
        ASSERT_TRUE(ui->gameplay->ActiveSelf());
    }
    std::string TextAt(const std::string& path) const {
        const engine::GameObject* object = world.scene.Find("Canvas/" + path);
        EXPECT_NE(object, nullptr) << path;
        const engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
        EXPECT_NE(text, nullptr) << path;
        return text ? text->text : std::string();
    }
    bool ActiveAt(const std::string& path) const {
        const engine::GameObject* object = world.scene.Find("Canvas/" + path);
        EXPECT_NE(object, nullptr) << path;
        return object && object->ActiveInHierarchy();
    }

    // The app events and analytics the game reported since the last ClearReports, one line
    // each: service, name and parameters ("social GameStart {"Stage":7}"); the services'
    // start-up and the per-tap and idle reports are left out.
    std::vector<std::string> Reports() const {
        std::vector<std::string> lines;
        const auto& sink = static_cast<const game::RecordingEventSink&>(*game::Services().events);
        for (const game::ServiceEvent& e : sink.Events()) {
            if (e.service == "attribution") continue;
            if (e.name == "Init" || e.name == "ActivateApp" || e.name == "Initialize" ||
                e.name == "MovementTap" || e.name == "ShowTutorial")
                continue;
            lines.push_back(e.service + " " + e.name + " " + e.parameters.dump());
        }
        return lines;
    }
    void ClearReports() {
        static_cast<game::RecordingEventSink&>(*game::Services().events).Clear();
    }
    // The desktop's house adverts the booted game shows.
    HouseAdView* AdvertView() const {
        AdsManager* ads = session->adsManager.Get();
        auto* house = ads ? dynamic_cast<ads::HouseAdProvider*>(ads->Provider()) : nullptr;
        return house ? house->View() : nullptr;
    }
    // Closes the rewarded advert on screen, after watching it for `seconds` of real time (five
    // earn the reward).
    void WatchAdvert(double seconds) {
        HouseAdView* view = AdvertView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->rewarded->ActiveSelf()) << "no rewarded advert on screen";
        RunSeconds(seconds);
        view->rewardedClose->onClick.Invoke();
        world.Step();
    }

    testenv::GameTestEnv env{Folders()};
    engine::World world;
    engine::AutomationDriver driver{world};
    UIManager* ui = nullptr;
    GameManager* session = nullptr;
    StageManager* stages = nullptr;
};

}  // namespace screentest
