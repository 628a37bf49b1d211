// Script commands registered from above the engine: refused names, their lines parsed with the
// rest of the script (a bad one spoils it all), traced, and run by the driver in order.
#include <gtest/gtest.h>

#include "engine/automation/automation_driver.h"
#include "engine/automation/automation_script.h"
#include "engine/automation/script_extensions.h"
#include "engine/world.h"

namespace {

using engine::ParseAutomationScript;
using engine::RegisterScriptCommand;
using engine::ScriptCommandHandler;

// "test-frames N [fail]": runs N frames, then fails when asked to. Registered once for the
// whole test binary, as a game registers its commands.
int runs = 0;
// Initialising a namespace-scope constant makes the registration happen before the tests here run,
// and the kept result lets the first test assert that the name was accepted.
const bool FRAMES_REGISTERED = RegisterScriptCommand(
    "test-frames", {.parse = [](const std::vector<std::string>& words,
                                nlohmann::json& args) -> std::optional<std::string> {
                        // The words are what follows the verb, so a bare "test-frames" arrives as
                        // an empty list. The text returned here reaches the script's author with
                        // "line N: " in front, as the malformed cases below expect.
                        if (words.empty() || words.size() > 2) return "test-frames takes N [fail]";
                        int n = 0;
                        try {
                            // std::stoi throws when the word does not start with a number, as with
                            // "x", and when the value does not fit an int. Both end in the same
                            // message instead of an exception leaving the parser.
                            n = std::stoi(words[0]);
                        } catch (...) {
                            return "test-frames takes a number";
                        }
                        args["frames"] = n;
                        // Both keys are written whenever parsing succeeds. The run callback reads
                        // them with operator[] on a const object, which must not be asked for a
                        // missing key.
                        args["fail"] = words.size() == 2 && words[1] == "fail";
                        return std::nullopt;
                    },
                    .run =
                        [](engine::AutomationDriver& driver, const nlohmann::json& args) {
                            // Counted before any frame runs, so a run that fails is counted too.
                            // The frames come first and the requested failure after them: "3 fail"
                            // still advances three frames.
                            ++runs;
                            return driver.RunFrames(args["frames"].get<int>()) &&
                                   !args["fail"].get<bool>();
                        }});
// "test-takeover": keeps the input for the rest of the run.
const bool TAKEOVER_REGISTERED = RegisterScriptCommand(
    "test-takeover", {.parse = [](const std::vector<std::string>& words,
                                  nlohmann::json&) -> std::optional<std::string> {
                          if (!words.empty()) return "test-takeover takes nothing";
                          return std::nullopt;
                      },
                      .run = [](engine::AutomationDriver& driver,
                                const nlohmann::json&) { return driver.RunFrames(3); },
                      .last = true});

// A handler with nothing wrong in it, so that a refusal in the test below can only come from the
// name it is offered under.
ScriptCommandHandler Working() {
    return {.parse = [](const std::vector<std::string>&,
                        nlohmann::json&) { return std::optional<std::string>(); },
            .run = [](engine::AutomationDriver&, const nlohmann::json&) { return true; }};
}

TEST(ScriptExtensions, RefusesNamesThatWouldClashOrCannotBeWritten) {
    ASSERT_TRUE(FRAMES_REGISTERED);
    ASSERT_TRUE(TAKEOVER_REGISTERED);
    EXPECT_FALSE(RegisterScriptCommand("test-frames", Working()));  // taken
    EXPECT_FALSE(RegisterScriptCommand("tap", Working()));          // built in
    EXPECT_FALSE(RegisterScriptCommand("wait-until", Working()));
    EXPECT_FALSE(RegisterScriptCommand("", Working()));
    // A line is split into words at blanks and "#" starts a comment, so a script could not spell
    // either this name or the next one.
    EXPECT_FALSE(RegisterScriptCommand("two words", Working()));
    EXPECT_FALSE(RegisterScriptCommand("hash#tag", Working()));
    // The name is free and well formed here, so the missing run callback is the reason for the
    // refusal. The lookup that follows checks that the refused handler was not stored either.
    ScriptCommandHandler noRun = Working();
    noRun.run = nullptr;
    EXPECT_FALSE(RegisterScriptCommand("test-no-run", noRun));
    EXPECT_EQ(engine::FindScriptCommand("test-no-run"), nullptr);
    EXPECT_NE(engine::FindScriptCommand("test-frames"), nullptr);
}

TEST(ScriptExtensions, ParsesWithTheBuiltInsAndTracesItsArguments) {
    std::string error;
    auto script = ParseAutomationScript("wait-frames 1\ntest-frames 4 fail  # note\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->size(), 2u);
    const engine::ScriptCommand& c = (*script)[1];
    EXPECT_EQ(c.kind, engine::ScriptCommand::Kind::EXTENSION);
    EXPECT_EQ(c.verb, "test-frames");
    // The parsed arguments sit beside "line" and "command" in one flat object, not in a nested
    // one. Lines count from 1, hence 2 for the second command.
    EXPECT_EQ(
        engine::DescribeCommand(c),
        (nlohmann::json{{"line", 2}, {"command", "test-frames"}, {"frames", 4}, {"fail", true}}));
}

TEST(ScriptExtensions, AMalformedLineSpoilsTheWholeScript) {
    const struct {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"wait-frames 1\ntest-frames x", "line 2: test-frames takes a number"},
        {"test-frames", "line 1: test-frames takes N [fail]"},
        {"test-takeover now", "line 1: test-takeover takes nothing"},
        {"test-takeover\nwait-frames 1", "line 2: nothing may follow \"test-takeover\" (line 1)"},
        {"test-takeover\n# only a comment after it\n\ntest-frames 1", "line 4:"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseAutomationScript(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    }
    std::string error;
    // A comment after a command marked last is not a command, so the script stays valid.
    EXPECT_TRUE(ParseAutomationScript("wait-frames 1\ntest-takeover\n# the end\n", error)) << error;
}

TEST(ScriptExtensions, TheDriverRunsThemInOrderAndStopsAtAFailure) {
    engine::World world;
    engine::AutomationDriver driver{world};
    std::string error;
    auto script = ParseAutomationScript(
        "test-frames 2\nwait-frames 1\ntest-frames 3 fail\nwait-frames 50\n", error);
    ASSERT_TRUE(script) << error;
    // The counter is shared by the whole test binary, so it starts afresh here whichever tests ran
    // before.
    runs = 0;
    EXPECT_FALSE(driver.Run(*script));
    EXPECT_EQ(runs, 2);
    // 2 + 1 + 3 = 6: the failing command runs its three frames before it reports failure, and the
    // 50 frames of the last line are not begun.
    EXPECT_EQ(world.time.frameCount, 6u);

    // The frame limit reaches into a registered command like any other.
    engine::World limited;
    engine::AutomationDriver cut{limited};
    // The command asks for three frames, so a limit of two cuts it in the middle. RunFrames then
    // returns false, which the handler passes on and which makes the whole run fail.
    cut.frameLimit = 2;
    auto takeover = ParseAutomationScript("test-takeover", error);
    ASSERT_TRUE(takeover) << error;
    EXPECT_FALSE(cut.Run(*takeover));
    EXPECT_EQ(limited.time.frameCount, 2u);
}

}  // namespace
