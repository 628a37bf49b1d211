// The screenshot script command as a script meets it: parsed with the rest of the script, and
// run where no scripted window draws (a headless run), which must fail rather than pretend.
#include "frontend/scripted_loop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../engine/store/temp_folder.h"
#include "engine/automation/automation_driver.h"
#include "engine/automation/automation_script.h"
#include "engine/world.h"

namespace {

TEST(ScriptedLoopTest, AScreenshotLineNamesExactlyOneFile) {
    const struct {
        const char* script;
        bool wellFormed;
    } cases[] = {
        {"wait-frames 1\nscreenshot shots/stroke.png\n", true},
        {"screenshot\n", false},
        {"screenshot a.png b.png\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        EXPECT_EQ(engine::ParseAutomationScript(c.script, error).has_value(), c.wellFormed)
            << error;
    }
}

TEST(ScriptedLoopTest, WithoutAWindowAScreenshotFailsTheScriptAndWritesNothing) {
    engine::testing::TempFolder folder;
    const std::filesystem::path shot = folder.Path() / "shot.png";
    std::string error;
    const auto script =
        engine::ParseAutomationScript("wait-frames 2\nscreenshot " + shot.string() + "\n", error);
    ASSERT_TRUE(script) << error;
    engine::World world;
    engine::AutomationDriver driver(world);
    EXPECT_FALSE(driver.Run(*script));
    EXPECT_FALSE(std::filesystem::exists(shot));
}

}  // namespace
