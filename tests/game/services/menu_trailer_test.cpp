// The trailer panel as the screen state machine drives it: shown when the menu opens, hidden at
// every state switch, above every screen after the boot.
#include <gtest/gtest.h>

#include "../game_test_env.h"
#include "engine/platform/platform_services.h"
#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "game/services/cp_video.h"
#include "game/services/game_services.h"
#include "game/services/sdk_controller.h"
#include "../screens/screen_scenario.h"
#include "feed_fixture.h"

namespace {

using Enums::UISTATE;

TEST(MenuTrailer, EachMenuOpeningShowsATrailerAndEveryPickTwice) {
    testenv::GameTestEnv env({testenv::ScreenFixtures()});
    engine::Prefs().SetInt("FirstTutorial", 1);
    engine::Prefs().SetString("cpvideo", "{\"apps\":" + feedtest::THREE_APPS + "}");
    engine::Platform().random.Seed(5);
    engine::World world;
    testenv::GameScene game = testenv::BuildGame(world);
    // The scene's services object, with its panel on the canvas under the screens.
    CPVideo* panel =
        world.scene.CreateObject("CPVideo", &game.canvas->transform)->AddComponent<CPVideo>();
    panel->gameTitle = world.scene.CreateObject("Title", panel->transform)
                           ->AddComponent<engine::Text>();
    panel->gameObject->SetActive(false);
    SDKController* services =
        world.scene.CreateObject("SDKController")->AddComponent<SDKController>();
    services->cpVideo = panel;
    ASSERT_TRUE(testenv::StepUntil(world, [&] { return game.AtMenu(); }, 600));
    world.Steps(20);  // the boot's last step
    EXPECT_EQ(game.canvas->transform.Children().back(), panel->transform);

    std::vector<std::string> shown;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(panel->gameObject->ActiveSelf());
        shown.push_back(panel->gameTitle->text);
        game.ui->UIState(UISTATE::INGAME, 0.0f);
        // Hidden at the request already, not only at the entry.
        EXPECT_FALSE(panel->gameObject->ActiveSelf());
        world.Step();
        game.ui->UIState(UISTATE::MENU, 0.0f);
        world.Step();
    }
    for (int i = 0; i < 6; i += 2) EXPECT_EQ(shown[i], shown[i + 1]) << i;
    EXPECT_EQ(services->roll, 7);
}

// The shipped game with a cached feed: the menu's own sound switch reaches the playing
// trailer, and leaving the menu stops it.
class BootedMenuTrailer : public screentest::ScreenScenario {
protected:
    void SetUp() override {
        engine::Prefs().SetString("cpvideo", "{\"apps\":" + feedtest::THREE_APPS + "}");
        ScreenScenario::SetUp();
    }
    game::RecordingTrailerPlayer& Trailer() {
        return static_cast<game::RecordingTrailerPlayer&>(*game::Services().trailer);
    }
};

TEST_F(BootedMenuTrailer, TheMenuSoundSwitchMutesTheTrailerAndPlayStopsIt) {
    ASSERT_FALSE(Trailer().Playing().empty());
    EXPECT_FALSE(Trailer().Calls().back().muted);
    for (const bool muted : {true, false}) {
        ASSERT_TRUE(Press("MainMenu/Top/Sound"));
        world.Step();
        ASSERT_EQ(Trailer().Calls().back().what, "mute");
        EXPECT_EQ(Trailer().Calls().back().muted, muted);
    }
    StartRun();
    EXPECT_TRUE(Trailer().Playing().empty());
}

}  // namespace
