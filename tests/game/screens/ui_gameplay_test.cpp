// The overlay: its bars for the stage's race format, and the combo count and grade cue that
// answer each tap of the playing swimmer.
#include "game/screens/ui_gameplay.h"

#include <gtest/gtest.h>

#include "game/player/move_tap.h"
#include "game/player/target.h"
#include "game/world/resource_manager.h"
#include "screen_scenario.h"

namespace {

using Enums::UISTATE;
using Grade = UIGameplay::TapGrade;

// Each threshold belongs to the grade it opens: 0.3499 is still a MISS while GRADE_FAIR itself is
// FAIR, and 0.6499 is still FAIR while GRADE_GOOD itself is GOOD.
TEST(GameplayCue, GradesReadAsTheSwimControllerJudgesThem) {
    struct Case {
        float grade;
        Grade shown;
    };
    for (const Case& c : {Case{0.0f, Grade::MISS}, Case{MoveTap::GRADE_NO_STROKE, Grade::MISS},
                          Case{0.3499f, Grade::MISS}, Case{MoveTap::GRADE_FAIR, Grade::FAIR},
                          Case{0.6499f, Grade::FAIR}, Case{MoveTap::GRADE_GOOD, Grade::GOOD},
                          Case{1.0f, Grade::GOOD}})
        EXPECT_EQ(UIGameplay::GradeOf(c.grade), c.shown) << c.grade;
}

class GameplayScenario : public screentest::ScreenScenario {
protected:
    // Each active bar adds one, as ActiveSelf's bool converts to 0 or 1, so this is how many bars
    // show, not which.
    int ShownRivalBars() const {
        int shown = 0;
        for (const auto& bar : ui->uiGameplay->progressBarEnemy)
            shown += bar->gameObject->ActiveSelf();
        return shown;
    }
    // The run started from the menu, with the swimmer's start jump over.
    void SwimmerInTheWater() {
        // The run has to start before the pointers below are taken, and TapAt relies on target, so
        // tests call this helper before their first tap.
        StartRun();
        move = ResourceManager::Instance()->playerMove[0].Get();
        ASSERT_NE(move, nullptr);
        target = move->gameObject->GetComponentInChildren<Target>(true);
        ASSERT_NE(target, nullptr);
        RunSeconds(2.0);
    }
    // A tap read next frame with the indicator standing at `grade`.
    void TapAt(float grade) {
        // Linear from the mask's bottom (grade 0) to its top (grade 1): 0.5 puts the indicator
        // exactly half way. Placing it by hand makes the grade independent of timing.
        const float y = Target::MASK_BOTTOM + grade * (Target::MASK_TOP - Target::MASK_BOTTOM);
        target->masking->transform.SetLocalPosition({0.0f, y, 0.0f});
        driver.Tap({0.5f, 0.4f});
    }
    // Borrowed from the world's scene, and null until SwimmerInTheWater has filled them.
    MoveTap* move = nullptr;
    Target* target = nullptr;
};

TEST_F(GameplayScenario, TheRivalBarsFollowTheRaceFormat) {
    struct Case {
        int stage;
        int bars;
    };
    // No run is started: the stage is set and the overlay enabled directly. The same overlay
    // serves all three cases, so the bars must be set anew on each call.
    for (const Case& c : {Case{7, 0}, Case{15, 1}, Case{20, 5}}) {
        SCOPED_TRACE(c.stage);
        stages->CurrentStage(c.stage);
        ui->uiGameplay->EnableUIGameplay();
        EXPECT_EQ(ShownRivalBars(), c.bars);
        EXPECT_EQ(ui->uiGameplay->currentStageText->text, "Level " + std::to_string(c.stage));
        EXPECT_EQ(ui->uiGameplay->progressBar->Value(), 0.0f);
    }
}

TEST_F(GameplayScenario, EachTapShowsItsGradeAndTheComboCountsUp) {
    SwimmerInTheWater();
    engine::Text* cue = ui->uiGameplay->tapCue.Get();
    engine::Text* combo = ui->uiGameplay->comboText.Get();
    EXPECT_FALSE(cue->gameObject->ActiveSelf());
    EXPECT_FALSE(combo->gameObject->ActiveSelf());

    TapAt(0.9f);
    world.Step();
    EXPECT_TRUE(cue->gameObject->ActiveSelf());
    EXPECT_EQ(cue->text, "GOOD!");
    EXPECT_FALSE(combo->gameObject->ActiveSelf());  // a combo of 1 is no combo yet

    world.Steps(20);
    TapAt(0.9f);
    world.Step();
    EXPECT_EQ(move->combo(), 2);
    EXPECT_TRUE(combo->gameObject->ActiveSelf());
    EXPECT_EQ(combo->text, "COMBO 2");

    world.Steps(20);
    // 0.5 falls between the FAIR and GOOD thresholds; 0.2 further down falls below both, which is
    // a MISS and ends the combo of 2.
    TapAt(0.5f);
    world.Step();
    EXPECT_EQ(cue->text, "FAIR");
    world.Steps(20);
    TapAt(0.2f);
    world.Step();
    EXPECT_EQ(cue->text, "MISS");
    EXPECT_FALSE(combo->gameObject->ActiveSelf());  // broken
    // The cue goes by itself.
    RunSeconds(UIGameplay::CUE_SECONDS);
    EXPECT_FALSE(cue->gameObject->ActiveSelf());
}

}  // namespace
