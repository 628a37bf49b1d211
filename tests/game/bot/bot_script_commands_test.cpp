// The game's script commands as a script uses them: tap-at-grade waits for the grade the tap
// will read, the bot plays the race to its end, and malformed lines spoil the script.
#include <gtest/gtest.h>

#include "../player/swim_fixture.h"
#include "engine/automation/automation_script.h"
#include "engine/platform/log.h"
#include "game/session/game_manager.h"

namespace {

using swimtest::SwimTest;

bool RunScript(engine::AutomationDriver& driver, const std::string& text) {
    std::string error;
    auto script = engine::ParseAutomationScript(text, error);
    EXPECT_TRUE(script) << error;
    return script && driver.Run(*script);
}

TEST_F(SwimTest, TapAtGradeTapsWhenTheTapWillReadAtLeastTheGrade) {
    for (const float grade : {0.4f, 0.7f, 0.95f, 1.0f}) {
        SCOPED_TRACE(grade);
        PrepareStage(1);
        StartRun();
        ASSERT_TRUE(RunScript(driver, "tap-at-grade " + std::to_string(grade) + " 5"));
        EXPECT_GE(Field("pos").get<float>(), grade);
        EXPECT_EQ(Combo(), 1);
    }
}

// After a whole cycle without a tap, the next frame's step first breaks the combo and puts the
// mask at the bottom, then reads the tap: a tap made on what the mask shows would read 0.
TEST_F(SwimTest, TapAtGradeKnowsTheMissedCycleBreakComesBeforeTheTapIsRead) {
    StartRun();
    ASSERT_TRUE(RunScript(driver, "tap-at-grade 0.9 5\ntap-at-grade 0.9 5"));
    ASSERT_EQ(Combo(), 2);
    target->onStart = false;  // the cycle since the last start has gone by
    HoldAt(0.97f);
    ASSERT_TRUE(RunScript(driver, "tap-at-grade 0.9 5"));
    EXPECT_GE(Field("pos").get<float>(), 0.9f);
    EXPECT_EQ(Combo(), 1);  // broken by the missed cycle, then the good tap
}

TEST_F(SwimTest, TapAtGradeFailsAfterItsTimeoutWhileTapsAreNotRead) {
    // Reset pose: the indicator is hidden and taps go unread.
    engine::log::Capture capture;
    EXPECT_FALSE(RunScript(driver, "tap-at-grade 0.5 1"));
    EXPECT_EQ(capture.Count("Timed out waiting for the indicator to read 0.5"), 1);
    EXPECT_EQ(Combo(), 0);
}

// Ends the run as a hazard would, after a while.
struct HazardAfter : engine::Component {
    TL_COMPONENT(HazardAfter)
public:
    float seconds = 3.0f;
    void Update() override {
        GameManager* session = GameManager::Instance();
        if (engine::GameTime().time >= seconds && session && session->isGameStarted)
            session->FinishGame(false, Enums::OBSTACLE::BUOY);
    }
};
TL_REGISTER_COMPONENT(HazardAfter)

TEST_F(SwimTest, BotPlaysUntilTheRaceEndsAndTheScriptEndsWithIt) {
    StartRun();
    const double start = world.time.time;
    world.scene.CreateObject("Hazard")->AddComponent<HazardAfter>()->seconds =
        static_cast<float>(start) + 4.0f;
    engine::log::Capture capture;
    EXPECT_TRUE(RunScript(driver, "bot perfect"));
    EXPECT_TRUE(game.session->isGameEnded);
    EXPECT_EQ(game.ui->currState, Enums::UISTATE::LOSE);
    EXPECT_EQ(capture.Count("Bot (perfect): lost after 4."), 1);
    // A tap at the top of each rise, every one good: one a second or a little faster.
    EXPECT_EQ(capture.Count("best combo 4, 4 taps"), 1);
}

// bot-race hands the input back at the end screen: the script goes on to press through it.
TEST_F(SwimTest, BotRacePlaysToTheEndScreenAndTheScriptGoesOn) {
    StartRun();
    world.scene.CreateObject("Hazard")->AddComponent<HazardAfter>()->seconds =
        static_cast<float>(world.time.time) + 4.0f;
    engine::log::Capture capture;
    EXPECT_TRUE(RunScript(driver, "bot-race perfect\ntime-scale 0.5\nwait-frames 2"));
    EXPECT_EQ(capture.Count("Bot (perfect): lost after 4."), 1);
    EXPECT_EQ(game.ui->currState, Enums::UISTATE::LOSE);
    EXPECT_EQ(world.time.timeScale, 0.5f);  // the line after it ran
}

// The first-run hint stops time with the indicator at its top until a tap.
TEST_F(SwimTest, BotTapsThroughTheFirstRunHint) {
    game.ui->firstTutor = true;
    StartRun();
    world.scene.CreateObject("Hazard")->AddComponent<HazardAfter>()->seconds =
        static_cast<float>(world.time.time) + 4.0f;
    EXPECT_TRUE(RunScript(driver, "bot good"));
    EXPECT_EQ(game.ui->tutorialCount, 3);  // the hint shows three times at most
    EXPECT_EQ(engine::GameTime().timeScale, 1.0f);
}

TEST_F(SwimTest, BotStillPlayingAtTheRunsLimitFailsTheScript) {
    StartRun();
    driver.frameLimit = world.time.frameCount + 150;
    engine::log::Capture capture;
    EXPECT_FALSE(RunScript(driver, "bot good"));
    EXPECT_EQ(world.time.frameCount, *driver.frameLimit);
    EXPECT_EQ(capture.Count("Bot (good): unfinished"), 1);
    EXPECT_GT(Combo(), 0);
}

TEST(GameScriptCommands, MalformedLinesSpoilTheScript) {
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"tap-at-grade", "line 1: tap-at-grade takes a grade from 0 to 1"},
        {"tap-at-grade 1.5", "tap-at-grade takes a grade"},
        {"tap-at-grade -0.1", "tap-at-grade takes a grade"},
        {"tap-at-grade nan", "tap-at-grade takes a grade"},
        {"tap-at-grade high", "tap-at-grade takes a grade"},
        {"tap-at-grade 0.5 0", "timeout is a number of seconds above 0"},
        {"tap-at-grade 0.5 3601", "up to 3600"},
        {"tap-at-grade 0.5 inf", "timeout"},
        {"tap-at-grade 0.5 5 6", "tap-at-grade takes a grade"},
        {"bot", "bot takes a skill: perfect, good or poor"},
        {"bot-race fast", "bot takes a skill"},
        {"bot expert", "bot takes a skill"},
        {"bot good fast", "bot takes a skill"},
        {"wait-frames 1\nbot good\ntap 0.5 0.5", "line 3: nothing may follow \"bot\" (line 2)"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::ParseAutomationScript(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    auto fine =
        engine::ParseAutomationScript("tap-at-grade 0.65\ntap-at-grade +1 2.5\nbot poor", error);
    ASSERT_TRUE(fine) << error;
    EXPECT_EQ(engine::DescribeCommand((*fine)[1]),
              (nlohmann::json{
                  {"line", 2}, {"command", "tap-at-grade"}, {"grade", 1.0}, {"seconds", 2.5}}));
}

}  // namespace
