// A scene with the services controller and its trailer panel, the way the game scene has them,
// over a memory store that outlives the scene so a test can restart the game on the same saves.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../game_test_env.h"
#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/services/cp_video.h"
#include "game/services/game_services.h"
#include "game/services/local_achievements.h"
#include "game/services/sdk_controller.h"

namespace feedtest {

inline const std::string THREE_APPS = R"([
  {"Platform": 1, "Package": "a", "Title": "A", "Description": "", "URL": "https://a.example/page", "VideoURL": "https://a.example/v.mp4"},
  {"Platform": 1, "Package": "b", "Title": "B", "Description": "", "URL": "https://b.example/page", "VideoURL": "https://b.example/v.mp4"},
  {"Platform": 1, "Package": "c", "Title": "C", "Description": "", "URL": "https://c.example/page", "VideoURL": "https://c.example/v.mp4"}
])";

// What a later run finds in an achievements file.
inline std::vector<game::Achievement> StoredAchievements(const std::filesystem::path& file) {
    game::LocalAchievements later(file);
    std::vector<game::Achievement> loaded;
    later.LoadAchievements([&](std::vector<game::Achievement> a) { loaded = std::move(a); });
    return loaded;
}

// One run of the game's services: a world with the controller and the panel on a canvas.
struct ServicesRun {
    explicit ServicesRun(const std::string& feedUrl = "http://127.0.0.1:1/feed") {
        engine::GameObject* canvas = world.scene.CreateObject("Canvas");
        panel = world.scene.CreateObject("CPVideo", &canvas->transform)->AddComponent<CPVideo>();
        title = world.scene.CreateObject("Title", panel->transform)->AddComponent<engine::Text>();
        panel->gameTitle = title;
        video = world.scene.CreateObject("Video", panel->transform)->AddComponent<engine::Image>();
        panel->videoImage = video;
        panel->gameObject->SetActive(false);
        engine::GameObject* holder = world.scene.CreateObject("SDKController");
        holder->SetActive(false);
        controller = holder->AddComponent<SDKController>();
        controller->urlAds = feedUrl;
        controller->packageApp = "p";
        controller->cpVideo = panel;
        holder->SetActive(true);
        world.Step();
    }
    game::RecordingTrailerPlayer& Trailer() {
        return static_cast<game::RecordingTrailerPlayer&>(*game::Services().trailer);
    }
    // What a menu opening plays: the title on the panel, or "" when no panel is shown.
    std::string ShowOnce() {
        controller->HideCPVideo();
        controller->ShowCPVideo();
        return panel->gameObject->ActiveSelf() ? title->text : "";
    }

    engine::World world;
    CPVideo* panel = nullptr;
    engine::Text* title = nullptr;
    engine::Image* video = nullptr;
    SDKController* controller = nullptr;
};

}  // namespace feedtest
