// The idle hint and the first-run overlay on the booted game with the shipped templates: the
// overlay stops the world with the indicator at its top until a tap (a touch, or the desktop's
// Space or controller A), three times in a first run only; the hint shows after 3.5 s without a
// press. Neither takes the taps meant for the swimmer.
#include <gtest/gtest.h>

#include <string>

#include "booted_game.h"
#include "engine/store/prefs.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/player/move_tap.h"
#include "game/world/resource_manager.h"

namespace {

using Enums::UISTATE;

// A point in the water below the band at the top where taps do not count.
const engine::Vec2 WATER = {0.5f, 0.4f};

class TutorialTest : public testenv::BootedGame {
protected:
    MoveTap* Swimmer() const { return ResourceManager::Instance()->playerMove[0].Get(); }
    // What the menu's play button does: the run starts at once, the overlay after its delay.
    void StartRun() {
        GameManager::Instance()->isGameStarted = true;
        ui->currState = UISTATE::INGAME;
        ui->UIState(UISTATE::INGAME, 0.35f);
        ASSERT_NE(Swimmer(), nullptr);
        Swimmer()->PlayerStart();
    }
    bool Frozen() const { return world->time.timeScale == 0.0f; }
    bool OverlayShown() const { return ui->firstTutorial && ui->firstTutorial->ActiveSelf(); }
};

TEST_F(TutorialTest, FirstRunFreezesAtTheIndicatorsTopUntilATapThreeTimes) {
    Boot();
    ASSERT_TRUE(ui->firstTutor);
    StartRun();
    // One dismissal by touch, one by a tap key (Space or controller A), one by a click.
    for (int dismissal = 1; dismissal <= 3; ++dismissal) {
        ASSERT_TRUE(RunUntil([&] { return Frozen(); }, 20.0)) << dismissal;
        EXPECT_TRUE(OverlayShown()) << dismissal;
        Target* indicator = Swimmer()->gameObject->GetComponentInChildren<Target>(true);
        ASSERT_NE(indicator, nullptr);
        EXPECT_NEAR(indicator->LocalPosInPercent(), 1.0f, 1e-4f) << dismissal;
        // Frozen: frames pass, the indicator stays at its top and the overlay stays up.
        world->Steps(45);
        EXPECT_NEAR(indicator->LocalPosInPercent(), 1.0f, 1e-4f) << dismissal;
        EXPECT_TRUE(OverlayShown());
        if (dismissal == 2)
            driver->KeyTap();
        else
            driver->Tap(WATER);
        EXPECT_FALSE(OverlayShown()) << dismissal;
        EXPECT_EQ(world->time.timeScale, 1.0f) << dismissal;
        EXPECT_EQ(ui->tutorialCount, dismissal);
        EXPECT_EQ(engine::Prefs().GetInt("FirstTutorial", 0), dismissal >= 2 ? 1 : 0);
    }
    // A fourth top of the indicator no longer stops the run.
    world->Steps(150);
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(ui->firstTutor);

    // The next start is no first run.
    KillAndBootAgain();
    EXPECT_FALSE(ui->firstTutor);
}

TEST_F(TutorialTest, IdleHintShowsAfterThreeAndAHalfSecondsWithoutAPressAndATapHidesIt) {
    engine::Prefs().SetInt("FirstTutorial", 1);
    Boot();
    StartRun();
    ASSERT_TRUE(RunUntil([&] { return ui->currState == UISTATE::INGAME && ui->canPressed; }, 2.0));
    ASSERT_TRUE(RunUntil([&] { return ui->tutorial->ActiveSelf(); }, 10.0));
    EXPECT_GE(ui->timerTutorial, 3.5f);
    EXPECT_LT(ui->timerTutorial, 3.5f + 1.0f / 20);
    driver->Tap(WATER);
    EXPECT_FALSE(ui->tutorial->ActiveSelf());
    EXPECT_EQ(ui->timerTutorial, 0.0f);
    EXPECT_FALSE(OverlayShown());
}

// The three templates are shown over the game without taking a press: every image in them lets
// a tap through, and the vignette stays up.
TEST_F(TutorialTest, OverlaysTakeNoPressAndTheFirstRunHintNamesTheDesktopsTaps) {
    Boot();
    for (const auto& screen : {ui->vignette, ui->tutorial, ui->firstTutorial}) {
        ASSERT_TRUE(screen);
        for (engine::Image* image : screen->GetComponentsInChildren<engine::Image>(true))
            EXPECT_FALSE(image->raycastTarget) << screen->Name() << "/" << image->gameObject->Name();
    }
    EXPECT_TRUE(ui->vignette->ActiveSelf());
    std::string words;
    for (engine::Text* text : ui->firstTutorial->GetComponentsInChildren<engine::Text>(true))
        words += text->text + "\n";
    for (const char* way : {"Tap", "click", "Space", "controller A"})
        EXPECT_NE(words.find(way), std::string::npos) << way << " in\n" << words;
}

}  // namespace
