// Scripts press the screens' widgets by their controllers' fields, whatever the layout: the
// daily slots through their records, the shop's buttons; a misspelt field fails before a run.
#include <gtest/gtest.h>

#include <string>

#include "booted_game.h"
#include "engine/automation/automation_script.h"
#include "engine/store/prefs.h"

namespace {

using Enums::UISTATE;

class ScreenScriptTest : public testenv::BootedGame {
protected:
    bool RunScript(const std::string& text) {
        std::string error;
        auto script = engine::ParseAutomationScript(text, error);
        EXPECT_TRUE(script) << error;
        return script && driver->Run(*script);
    }
};

TEST_F(ScreenScriptTest, PressFieldClaimsADailySlotThroughItsRecord) {
    Boot();
    Open(UISTATE::DAILY);
    const int gems = save->Gem();
    const int slotGems = ui->uiDaily->rewardDetail[1].gem;
    // Yesterday's slot cannot be pressed; today's pays.
    EXPECT_FALSE(RunScript("press-field UIDaily.rewardDetail[0].claim"));
    EXPECT_EQ(save->Gem(), gems);
    EXPECT_TRUE(RunScript("press-field UIDaily.rewardDetail[1].claim"));
    EXPECT_EQ(save->Gem(), gems + slotGems);
    EXPECT_FALSE(save->DailyGiftReady());
    EXPECT_FALSE(RunScript("press-field UIDaily.rewardDetail[5].claim"));  // five slots
}

TEST_F(ScreenScriptTest, PressFieldBuysInTheShopAndGoesBack) {
    engine::Prefs().SetInt("Gem", 150);
    Boot();
    Open(UISTATE::SKIN_SELECTION);
    ASSERT_TRUE(RunScript("press-field UISkinSelection.buySkin"));
    EXPECT_FALSE(ui->canPressed);  // the draw runs
    ASSERT_TRUE(RunUntil([&] { return ui->canPressed; }, 10.0));
    EXPECT_EQ(save->Gem(), 0);
    EXPECT_EQ(save->UnlockedSkin(), 2);
    ASSERT_TRUE(RunScript("press-field UISkinSelection.backMenu\nwait-frames 15"));
    EXPECT_TRUE(AtMenu());
}

TEST_F(ScreenScriptTest, AMisspeltScreenOrFieldIsMalformedBeforeAnythingRuns) {
    for (const char* text : {"wait-frames 1\npress-field UIDaily.rewardDetial[0].claim",
                             "wait-frames 1\npress-field UIDayly.timer"}) {
        std::string error;
        EXPECT_FALSE(engine::ParseAutomationScript(text, error)) << text;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

}  // namespace
