// The login-social script command in the booted game: it signs the player in and reports the
// achievement, which a later run finds in the achievements file; a second login does nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "../screens/screen_scenario.h"
#include "engine/automation/automation_script.h"
#include "engine/platform/log.h"
#include "feed_fixture.h"

namespace {

// Runs the login-social command through the script parser and the driver, and judges it by the log
// and by the achievements file. SetUp points the achievements service at a file named after this
// process before the base class sets up the scenario, and RunScript parses and runs the text. The
// last test needs the parser alone.
class LoginSocialScript : public screentest::ScreenScenario {
protected:
    void SetUp() override {
        std::filesystem::remove(file);
        game::Services().achievements = std::make_unique<game::LocalAchievements>(file);
        ScreenScenario::SetUp();
    }
    void TearDown() override { std::filesystem::remove(file); }
    bool RunScript(const std::string& text) {
        std::string error;
        auto script = engine::ParseAutomationScript(text, error);
        EXPECT_TRUE(script) << error;
        // A script that did not parse is not run; the caller gets false, with the parse error
        // already recorded.
        return script && driver.Run(*script);
    }

    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("tl-login-script-" + std::to_string(getpid()) + ".json");
};

TEST_F(LoginSocialScript, SignsInReportsTheAchievementOnceAndTheGamePlaysOn) {
    engine::log::Capture log;
    // Both logins run in one script and one game, so the counts of 1 below cover the pair: a
    // second sign-in would make them 2.
    ASSERT_TRUE(RunScript("login-social\nwait-frames 5\nlogin-social\nwait-frames 5"));
    EXPECT_EQ(log.Count("Authenticated, checking achievements"), 1);
    EXPECT_EQ(log.Count("Successfully reported achievement progress"), 1);
    EXPECT_TRUE(AtMenu());

    const std::vector<game::Achievement> loaded = feedtest::StoredAchievements(file);
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].id, "Achievement01");
    EXPECT_TRUE(loaded[0].completed);
}

TEST(LoginSocialScriptLine, TakesNoWords) {
    std::string error;
    EXPECT_FALSE(engine::ParseAutomationScript("login-social now", error));
    EXPECT_NE(error.find("login-social takes nothing after it"), std::string::npos) << error;
}

}  // namespace
