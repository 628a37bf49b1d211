// The lose screen: the death picture and message per obstacle, how far the swimmer got, the
// one revive offer per run, retry held back for the screen's first seconds, and its opening
// after the death's beat.
#include "game/screens/ui_lose.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_layout.h"
#include "game/world/resource_manager.h"
#include "screen_scenario.h"

namespace {

using Enums::OBSTACLE;
using Enums::UISTATE;

class LoseScenario : public screentest::ScreenScenario {
protected:
    void Lose(OBSTACLE obstacle) {
        session->FinishGame(false, obstacle);
        ASSERT_TRUE(RunUntilState(UISTATE::LOSE));
    }
    // The index of the one death picture shown; -1 for none, -2 for several.
    int ShownPicture() const {
        int shown = -1;
        const auto& pictures = ui->uiLose->dieReason;
        for (size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i]->ActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    bool OfferShown() const { return ui->uiLose->adsReady->ActiveSelf(); }
    bool FirstRetryShown() const { return ui->uiLose->retry[0]->gameObject->ActiveSelf(); }
};

TEST_F(LoseScenario, EachObstacleShowsItsPictureAndMessage) {
    struct Case {
        OBSTACLE obstacle;
        int picture;
        const char* message;
    };
    for (const Case& c : {
             Case{OBSTACLE::ANCHOR, 0, "I thought it was going to kill me..."},
             Case{OBSTACLE::SHARK, 2, "that shark got such big appetite..."},
             Case{OBSTACLE::BUOY, 1, "Got rescued early?!"},
             Case{OBSTACLE::SWIMMER, 3, "Should've been more careful!"},
             Case{OBSTACLE::BOAT, 0, "NB. Look around before crossing!"},
             Case{OBSTACLE::RACE, 4, "I need more practice!"},
         }) {
        SCOPED_TRACE(static_cast<int>(c.obstacle));
        StartRun();
        Lose(c.obstacle);
        EXPECT_TRUE(ui->lose->ActiveSelf());
        EXPECT_FALSE(ui->gameplay->ActiveSelf());
        EXPECT_EQ(ShownPicture(), c.picture);
        EXPECT_EQ(TextAt("Lose/Panel/DieReasonText"), c.message);
        RunSeconds(2.5);
        ASSERT_TRUE(Press("Lose/Panel/Retry1"));
        ASSERT_TRUE(RunUntilState(UISTATE::MENU));
    }
    // Any other value shows no picture and leaves the message.
    ui->uiLose->DieReason(OBSTACLE::NONE);
    EXPECT_EQ(ShownPicture(), -1);
    EXPECT_EQ(TextAt("Lose/Panel/DieReasonText"), "I need more practice!");
}

TEST_F(LoseScenario, TheReviveOfferIsMadeOncePerRunAndNeverForALostRace) {
    StartRun();
    Lose(OBSTACLE::SHARK);
    EXPECT_TRUE(OfferShown());
    EXPECT_FALSE(FirstRetryShown());
    EXPECT_TRUE(ui->uiLose->revive->interactable);  // a rewarded advert is loaded
    // A second death in the same run (after a revive) offers only retry.
    ui->UIState(UISTATE::INGAME, 0.0f);
    ASSERT_TRUE(RunUntilState(UISTATE::INGAME));
    Lose(OBSTACLE::ANCHOR);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(FirstRetryShown());
    RunSeconds(2.5);
    ASSERT_TRUE(Press("Lose/Panel/Retry0"));
    ASSERT_TRUE(RunUntilState(UISTATE::MENU));

    // The menu starts a new run: the offer is back, except for a race lost to a rival.
    StartRun();
    Lose(OBSTACLE::RACE);
    EXPECT_FALSE(OfferShown());
    EXPECT_TRUE(FirstRetryShown());
}

// The death plays in view before the screen covers it: for a beat the screen draws nothing and
// its buttons wait below the canvas, out of reach of a tap meant for the swimmer; then it opens.
// The death after a revive waits the same.
TEST_F(LoseScenario, TheScreenOpensAfterABeatWithItsButtonsOutOfReach) {
    const auto* group = ui->lose->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    const auto rectOf = [&](const char* path) {
        const engine::GameObject* object = world.scene.Find(std::string("Canvas/") + path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<engine::RectLayout>()->Rect() : engine::UiRect{};
    };
    StartRun();
    for (int death = 1; death <= 2; ++death) {
        SCOPED_TRACE(death);
        Lose(OBSTACLE::BUOY);
        RunSeconds(0.8);
        EXPECT_LT(group->alpha, 0.01f);
        for (const char* button : {"Lose/Panel/Retry1", "Lose/Panel/AdsReady/Revive"}) {
            const engine::UiRect r = rectOf(button);
            EXPECT_LT(r.y + r.height, 0.0f) << button;
        }
        RunSeconds(0.8);
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
        const engine::UiRect retry = rectOf("Lose/Panel/Retry1");
        EXPECT_GT(retry.y, 200.0f) << "above the banner's strip";
        ui->uiLose->ReviveEarned();
        ASSERT_TRUE(RunUntilState(UISTATE::INGAME));
    }
}

// A rewarded advert watched to the end puts the swimmer back into its run; one closed early
// leaves the screen as it was.
TEST_F(LoseScenario, TheReviveAdvertRevivesIntoTheRunOnlyWhenWatched) {
    StartRun();
    Lose(OBSTACLE::SHARK);
    ASSERT_TRUE(Press("Lose/Panel/AdsReady/Revive"));
    WatchAdvert(2.0);
    EXPECT_EQ(ui->currState, UISTATE::LOSE);
    EXPECT_TRUE(ui->canPressed);
    EXPECT_TRUE(OfferShown());
    EXPECT_FALSE(session->isRevive);

    world.Step();  // the next advert loads
    ASSERT_TRUE(Press("Lose/Panel/AdsReady/Revive"));
    WatchAdvert(5.2);
    EXPECT_FALSE(ui->canPressed);
    ASSERT_TRUE(RunUntilState(UISTATE::INGAME));
    EXPECT_TRUE(ui->gameplay->ActiveSelf());
    EXPECT_FALSE(ui->lose->ActiveSelf());
    EXPECT_TRUE(session->isGameStarted);
    EXPECT_FALSE(session->isGameEnded);
    EXPECT_TRUE(session->isRevive);
}

TEST_F(LoseScenario, OpeningAndRetryReportTheStage) {
    stages->CurrentStage(12);
    StartRun();
    ClearReports();
    Lose(OBSTACLE::BOAT);
    RunSeconds(2.5);
    ASSERT_TRUE(Press("Lose/Panel/Retry1"));
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             R"(analytics Progression {"level":"12","status":"Fail"})",
                             R"(social GameEnded {"Stage":12})",
                             R"(analytics Design {"event":"Click Revive Ads","value":12.0})",
                             R"(social ClickReviveAds {"Stage":12})",
                         }));
}

// A player who chose no adverts: the offer shows but cannot be taken, and retry stays open.
class LoseWithoutAdverts : public LoseScenario {
protected:
    void SetUp() override {
        AdsManager::behaviourOverride = AdsManager::HouseAdBehaviour::NEVER_LOADS;
        LoseScenario::SetUp();
    }
    void TearDown() override { AdsManager::behaviourOverride.reset(); }
};

TEST_F(LoseWithoutAdverts, TheReviveCannotBeTakenAndRetryStaysOpen) {
    StartRun();
    Lose(OBSTACLE::SHARK);
    EXPECT_TRUE(OfferShown());
    EXPECT_FALSE(ui->uiLose->revive->interactable);
    ui->uiLose->Revive();
    EXPECT_TRUE(ui->canPressed);
    RunSeconds(2.5);
    EXPECT_EQ(ui->currState, UISTATE::LOSE);
    ASSERT_TRUE(Press("Lose/Panel/Retry1"));
    ASSERT_TRUE(RunUntilState(UISTATE::MENU));
}

TEST_F(LoseScenario, RetryAndTheBackKeyWaitForTheScreensFirstSeconds) {
    StartRun();
    Lose(OBSTACLE::BUOY);
    EXPECT_TRUE(Press("Lose/Panel/Retry1"));
    driver.Back();
    RunSeconds(2.4);
    EXPECT_EQ(ui->currState, UISTATE::LOSE);
    EXPECT_TRUE(ui->canPressed);
    RunSeconds(0.1);
    driver.Back();
    world.Step();
    EXPECT_FALSE(ui->canPressed);
    ASSERT_TRUE(RunUntilState(UISTATE::MENU));
    EXPECT_FALSE(ui->lose->ActiveSelf());
}

TEST_F(LoseScenario, TheProgressReadsTheSwimmersShareOfTheCourse) {
    ResourceManager* world_ = ResourceManager::Instance();
    const Enums::ZONE zone = session->CurrentZone();
    const Enums::DIFFICULTY diff = session->currentDiff;
    const int variant = world_->currentVariant;
    const float length = world_->EnvironmentRange(zone, diff, variant);
    ASSERT_GT(length, 0.0f);
    const engine::Vec3 start = world_->EnvironmentStartLine(zone, diff, variant);
    StartRun();
    // Just past half way down the course, along -x.
    world_->player[0]->transform.SetPosition(start + engine::Vec3(-0.505f * length, 0.0f, 0.0f));
    Lose(OBSTACLE::SWIMMER);
    EXPECT_EQ(TextAt("Lose/Panel/StageProgression"), "50% COMPLETE");
}

TEST(LosePercent, TruncatesAndStaysInRange) {
    struct Case {
        float distance;
        float length;
        int percent;
    };
    for (const Case& c : {Case{50, 100, 50}, Case{99.9f, 100, 99}, Case{0, 100, 0}, Case{10, 0, 0},
                          Case{250, 100, 100}}) {
        EXPECT_EQ(UILose::CompletePercent(c.distance, c.length), c.percent)
            << c.distance << " / " << c.length;
    }
}

}  // namespace
