// The win screen: the zone progress for the finished stage's place in its section, and the
// claims with the way back to the menu.
#include "game/screens/ui_win.h"

#include <gtest/gtest.h>

#include "game/services/house_ad_provider.h"
#include "game/services/house_ad_view.h"
#include "screen_scenario.h"

namespace {

using Enums::UISTATE;

class WinScenario : public screentest::ScreenScenario {
protected:
    // Plays stage `stage` and wins it; the win screen is open and usable.
    void Win(int stage) {
        stages->CurrentStage(stage);
        StartRun();
        session->FinishGame(true, Enums::OBSTACLE::NONE);
        ASSERT_TRUE(RunUntilState(UISTATE::WIN));
    }
    int DoneMarkers() const {
        int done = 0;
        for (const engine::Ref<engine::Image>& marker : ui->uiWin->progress)
            done += marker->spritePath == ui->uiWin->changeProgress[1];
        return done;
    }
};

TEST_F(WinScenario, TheZoneProgressFollowsTheFinishedStagesPlaceInItsSection) {
    struct Case {
        int finished;
        int markers;
        const char* text;
    };
    for (const Case& c : {Case{7, 2, "Zone 40%"}, Case{1, 1, "Zone 20%"}, Case{4, 4, "Zone 80%"},
                          Case{5, 5, "Zone 100%"}, Case{10, 5, "Zone 100%"}}) {
        SCOPED_TRACE(c.finished);
        session->saveData->Theme(3);
        Win(c.finished);
        EXPECT_TRUE(ui->win->ActiveSelf());
        EXPECT_FALSE(ui->gameplay->ActiveSelf());
        EXPECT_EQ(TextAt("Win/Panel/Zone/ZoneProgressText"), c.text);
        EXPECT_EQ(DoneMarkers(), c.markers);
        // The level texts show the level played; a completed section then raises it.
        EXPECT_EQ(TextAt("Win/Panel/Zone/CurrentLevel/Text"), "3");
        EXPECT_EQ(TextAt("Win/Panel/Zone/NextZoneLevel/Text"), "4");
        EXPECT_EQ(session->saveData->Theme(), c.markers == 5 ? 4 : 3);
        ASSERT_TRUE(Press("Win/Panel/ClaimReward"));
        ASSERT_TRUE(RunUntilState(UISTATE::MENU));
    }
}

TEST_F(WinScenario, APlainClaimReturnsToTheMenuOnceAndRaisesTheNextAdvertOffer) {
    Win(2);
    EXPECT_EQ(TextAt("Win/Panel/ClaimRewardAds/RewardText"), "100");
    EXPECT_EQ(ui->uiWin->claimAdsImg->spritePath, "Sprites/UI/AdButton");
    ASSERT_TRUE(Press("Win/Panel/ClaimReward"));
    EXPECT_FALSE(ui->canPressed);
    // The second press and the back key find the gate closed: nothing is claimed twice.
    EXPECT_TRUE(Press("Win/Panel/ClaimReward"));
    driver.Back();
    RunSeconds(1.9);
    EXPECT_EQ(ui->currState, UISTATE::WIN);
    EXPECT_FALSE(ui->canPressed);
    ASSERT_TRUE(RunUntilState(UISTATE::MENU, 0.5));
    EXPECT_FALSE(ui->win->ActiveSelf());
    EXPECT_TRUE(ui->mainMenu->ActiveSelf());

    Win(3);
    EXPECT_EQ(TextAt("Win/Panel/ClaimRewardAds/RewardText"), "150");
    EXPECT_EQ(ui->uiWin->claimAdsImg->spritePath, "Sprites/UI/AdButtonBonus");
}

// Interstitials come on the way back to the menu, one in every three returns while one is
// loaded, and never over the reward itself.
TEST_F(WinScenario, EveryThirdReturnToTheMenuShowsTheInterstitial) {
    AdsManager* adverts = session->adsManager.Get();
    ASSERT_NE(adverts, nullptr);
    auto* house = dynamic_cast<ads::HouseAdProvider*>(adverts->Provider());
    ASSERT_NE(house, nullptr);
    HouseAdView* view = house->View();
    for (int stage = 2; stage <= 4; ++stage) {
        SCOPED_TRACE(stage);
        Win(stage);
        EXPECT_FALSE(view->interstitial->ActiveSelf());
        ASSERT_TRUE(Press("Win/Panel/ClaimReward"));
        ASSERT_TRUE(RunUntilState(UISTATE::MENU, 3.0));
        EXPECT_EQ(adverts->intCount, stage - 1);
        EXPECT_EQ(view->interstitial->ActiveSelf(), stage == 4);
    }
    view->interstitialClose->onClick.Invoke();
    RunSeconds(0.1);
    EXPECT_FALSE(view->interstitial->ActiveSelf());
}

TEST_F(WinScenario, TheBackKeyClaimsThePlainReward) {
    Win(2);
    driver.Back();
    world.Step();
    EXPECT_FALSE(ui->canPressed);
    EXPECT_FALSE(ui->uiWin->claimAds);
    ASSERT_TRUE(RunUntilState(UISTATE::MENU, 2.5));
}

TEST_F(WinScenario, OpeningReportsTheCompletedStageAsTheNumberNowCurrent) {
    stages->CurrentStage(7);
    StartRun();
    ClearReports();
    session->FinishGame(true, Enums::OBSTACLE::NONE);
    ASSERT_TRUE(RunUntilState(UISTATE::WIN));
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             R"(analytics Progression {"level":"8","status":"Complete"})",
                             R"(social GameCompleted {"Stage":8})",
                         }));
}

// The advert offer pays 100, or 150 after a plain claim; the stored total is final at once and
// the counter counts up to it while the icons fly in.
TEST_F(WinScenario, AWatchedAdvertPaysTheOfferIntoTheSavedTotalAndTheCounter) {
    struct Case {
        bool plainClaimBefore;
        int paid;
        const char* success;
    };
    for (const Case& c : {Case{false, 100, "Success Gem +100 Ads"},
                          Case{true, 150, "Success Gem +150 Ads"}}) {
        SCOPED_TRACE(c.paid);
        if (c.plainClaimBefore) {
            Win(2);
            ASSERT_TRUE(Press("Win/Panel/ClaimReward"));
            ASSERT_TRUE(RunUntilState(UISTATE::MENU));
        }
        Win(3);
        const int before = session->saveData->Gem();
        EXPECT_EQ(TextAt("Win/Panel/ClaimRewardAds/RewardText"), std::to_string(c.paid));
        ASSERT_TRUE(ui->uiWin->claimRewardAds->interactable);
        ClearReports();
        ASSERT_TRUE(Press("Win/Panel/ClaimRewardAds"));
        EXPECT_FALSE(ui->canPressed);
        WatchAdvert(5.2);
        EXPECT_EQ(session->saveData->Gem(), before + c.paid);
        EXPECT_TRUE(ui->uiGem->gemReceived->ActiveSelf());  // the icons are on their way
        EXPECT_TRUE(ui->uiWin->claimAds);
        const std::string claimed = c.plainClaimBefore ? "false" : "true";
        EXPECT_EQ(Reports(), (std::vector<std::string>{
                                 R"(analytics Design {"event":"Click Gem Ads"})",
                                 R"(social ClickAdsGems {"isDoubleClaim":)" + claimed + "}",
                                 std::string(R"(analytics Design {"event":")") + c.success + "\"}",
                                 R"(social SuccessGemAds {"isDoubleClaim":true})",
                             }));
        ASSERT_TRUE(RunUntilState(UISTATE::MENU, 2.5));
        // The icons fly one after the other for about 4 s from the payment.
        RunSeconds(2.5);
        EXPECT_EQ(TextAt("Gem/Counter/Count"), std::to_string(before + c.paid));
        EXPECT_FALSE(ui->uiGem->gemReceived->ActiveSelf());
    }
}

TEST_F(WinScenario, AnAdvertClosedEarlyLeavesTheClaimOpenAndPaysNothing) {
    Win(2);
    const int before = session->saveData->Gem();
    ClearReports();
    ASSERT_TRUE(Press("Win/Panel/ClaimRewardAds"));
    WatchAdvert(2.0);
    EXPECT_TRUE(ui->canPressed);
    EXPECT_EQ(session->saveData->Gem(), before);
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             R"(analytics Design {"event":"Click Gem Ads"})",
                             R"(social ClickAdsGems {"isDoubleClaim":true})",
                             R"(analytics Design {"event":"Failed Gem Ads"})",
                             R"(social Failed Gem Ads {"FailedIsDoubleClaim":true})",
                         }));
    RunSeconds(3.0);
    EXPECT_EQ(ui->currState, UISTATE::WIN);
    ASSERT_TRUE(Press("Win/Panel/ClaimReward"));
    ASSERT_TRUE(RunUntilState(UISTATE::MENU));
    EXPECT_EQ(session->saveData->Gem(), before + UIWin::PLAIN_REWARD);
}

// A player who chose no adverts: none ever loads.
class WinWithoutAdverts : public WinScenario {
protected:
    void SetUp() override {
        AdsManager::behaviourOverride = AdsManager::HouseAdBehaviour::NEVER_LOADS;
        WinScenario::SetUp();
    }
    void TearDown() override { AdsManager::behaviourOverride.reset(); }
};

// With no rewarded advert to show, the advert claim must not leave the screen stuck.
TEST_F(WinWithoutAdverts, AnAdvertClaimWithNoAdvertCountsAsCancelled) {
    Win(2);
    EXPECT_FALSE(ui->uiWin->claimRewardAds->interactable);
    ClearReports();
    ui->uiWin->NextStage(true);
    EXPECT_TRUE(ui->canPressed);
    EXPECT_EQ(Reports().back(), R"(social Failed Gem Ads {"FailedIsDoubleClaim":true})");
    RunSeconds(3.0);
    EXPECT_EQ(ui->currState, UISTATE::WIN);
    EXPECT_TRUE(ui->uiWin->claimAds);  // the offer is unchanged
    ASSERT_TRUE(Press("Win/Panel/ClaimReward"));
    ASSERT_TRUE(RunUntilState(UISTATE::MENU));
}

}  // namespace
