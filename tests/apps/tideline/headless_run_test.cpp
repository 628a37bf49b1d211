// `tideline --headless` as a separate process, the way scripts and CI run it: exit codes, limits,
// the checked-in smoke script, and byte-identical output for the same seed, clock and script.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../../apps/tideline/headless_run.h"
#include "../../engine/store/temp_folder.h"
#include "run_tideline.h"

namespace {

namespace fs = std::filesystem;

const std::string SMOKE_SCRIPT = std::string(TIDELINE_TEST_DATA_DIR) + "/scripts/smoke.tl";
const std::string SCREENS_SCRIPT = std::string(TIDELINE_TEST_DATA_DIR) + "/scripts/screens.tl";

using tltest::ReadAll;

std::vector<nlohmann::json> ReadTrace(const fs::path& path) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class HeadlessRunTest : public ::testing::Test {
protected:
    fs::path Dir() const { return folder.Path(); }

    fs::path Script(const std::string& name, const std::string& text) const {
        const fs::path path = Dir() / (name + ".tl");
        std::ofstream(path) << text;
        return path;
    }

    // Runs `tideline --headless` with its own data folder and these arguments; the exit code.
    // What it prints goes to <name>.out, shown when a test fails.
    int Run(const std::string& name, const std::vector<std::string>& arguments) {
        const fs::path data = Dir() / (name + "-data");
        fs::create_directories(data);
        std::vector<std::string> args = {"--headless", "--data-dir", data.string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        return tltest::RunTideline(args, Dir() / (name + ".out"), output);
    }

    // A table row: the arguments, the script (when not null) and a trace; the exit code.
    int RunWithTrace(const std::string& name, std::vector<std::string> args, const char* script,
                     fs::path& trace) {
        if (script) {
            args.push_back("--script");
            args.push_back(Script(name, script).string());
        }
        trace = Dir() / (name + ".jsonl");
        args.push_back("--trace");
        args.push_back(trace.string());
        return Run(name, args);
    }

    engine::testing::TempFolder folder;
    std::string output;  // of the last run
};

TEST_F(HeadlessRunTest, SmokeScriptRunsEveryCommandToTheEnd) {
    const fs::path trace = Dir() / "trace.jsonl";
    const fs::path dump = Dir() / "scene.json";
    ASSERT_EQ(Run("smoke", {"--seed", "7", "--now", "2026-12-24T08:00:00", "--script", SMOKE_SCRIPT,
                            "--trace", trace.string(), "--dump", dump.string()}),
              0)
        << output;
    const auto lines = ReadTrace(trace);
    std::vector<std::string> commands;
    for (const auto& line : lines)
        if (line["event"] == "command") commands.push_back(line["command"]);
    EXPECT_EQ(commands, (std::vector<std::string>{"wait-frames", "tap", "back", "wait-seconds",
                                                  "clock", "wait-frames"}));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front()["event"], "start");
    EXPECT_EQ(lines.front()["now"], "2026-12-24T08:00:00");
    EXPECT_EQ(lines.back()["event"], "end");
    EXPECT_EQ(lines.back()["ok"], true);
    EXPECT_EQ(lines.back()["frame"], 30 + 1 + 30 + 5);
    EXPECT_FALSE(nlohmann::json::parse(ReadAll(dump), nullptr, false).is_discarded());
}

// A script reaches the screens' widgets by path: play, pause, resume, the back key, home.
TEST_F(HeadlessRunTest, ScreensScriptPressesItsWayThroughPlayPauseAndHome) {
    fs::path trace;
    ASSERT_EQ(RunWithTrace("screens", {"--script", SCREENS_SCRIPT}, nullptr, trace), 0) << output;
    const auto lines = ReadTrace(trace);
    int presses = 0;
    for (const auto& line : lines)
        presses += line["event"] == "command" && line["command"] == "press";
    EXPECT_EQ(presses, 4);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["ok"], true);
}

// The reports of a run reach events.jsonl by its end, in the run's own time; switched off,
// there is no file.
TEST_F(HeadlessRunTest, ARunReportsToEventsJsonlUnlessSwitchedOff) {
    ASSERT_EQ(Run("events", {"--frames", "30", "--now", "2026-12-24T08:00:00"}), 0) << output;
    const auto lines = ReadTrace(Dir() / "events-data" / "events.jsonl");
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> names;
    for (const auto& line : lines) names.push_back(line["service"].get<std::string>() + "/" +
                                                   line["name"].get<std::string>());
    EXPECT_NE(std::find(names.begin(), names.end(), "attribution/install"), names.end());
    EXPECT_EQ(lines.front()["time"], "2026-12-24T08:00:00+00:00");
    EXPECT_TRUE(fs::exists(Dir() / "events-data" / "attribution.json"));

    ASSERT_EQ(Run("quiet", {"--frames", "30", "--no-events"}), 0) << output;
    EXPECT_FALSE(fs::exists(Dir() / "quiet-data" / "events.jsonl"));
}

TEST_F(HeadlessRunTest, SameSeedClockAndScriptGiveTheSameBytes) {
    auto runOnce = [&](const std::string& name, const std::string& now) {
        const std::vector<std::string> args = {"--seed",   "7",
                                               "--now",    now,
                                               "--script", SMOKE_SCRIPT,
                                               "--trace",  (Dir() / (name + ".jsonl")).string(),
                                               "--dump",   (Dir() / (name + ".json")).string()};
        EXPECT_EQ(Run(name, args), 0) << output;
        return std::make_pair(ReadAll(Dir() / (name + ".jsonl")),
                              ReadAll(Dir() / (name + ".json")));
    };
    const auto first = runOnce("first", "2026-12-24T08:00:00");
    const auto second = runOnce("second", "2026-12-24T08:00:00");
    const auto otherDay = runOnce("other", "2026-12-25T08:00:00");
    ASSERT_FALSE(first.first.empty());
    ASSERT_FALSE(first.second.empty());
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    EXPECT_NE(first.first, otherDay.first);  // the comparison sees what differs
}

// Bad input ends the run before its first frame: not even a trace is written.
TEST_F(HeadlessRunTest, BadCommandLinesAndScriptsExitTwoBeforeAnythingRuns) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* script;  // written to a file and passed with --script when not null
    } cases[] = {
        {"negative-frames", {"--frames", "-5"}, nullptr},
        {"too-many-frames", {"--frames", std::to_string(MAX_RUN_FRAMES + 1)}, nullptr},
        {"fractional-frames", {"--frames", "2.5"}, nullptr},
        {"negative-seconds", {"--seconds", "-1"}, nullptr},
        {"nan-seconds", {"--seconds", "nan"}, nullptr},
        {"infinite-seconds", {"--seconds", "inf"}, nullptr},
        {"huge-seconds", {"--seconds", "1e300"}, nullptr},
        {"frames-and-seconds", {"--frames", "10", "--seconds", "1"}, nullptr},
        {"bad-now", {"--now", "2026-13-01T00:00:00"}, nullptr},
        {"missing-script", {"--script", "no/such/script.tl"}, nullptr},
        {"unknown-option", {"--fast"}, nullptr},
        {"file-feed-url", {"--feed-url", "file:///etc/passwd"}, nullptr},
        {"script-feed-url", {"--feed-url", "javascript:alert(1)"}, nullptr},
        {"huge-time-scale", {}, "wait-frames 1\ntime-scale 1e30\nwait-seconds 1\n"},
        {"nan-time-scale", {}, "time-scale nan\n"},
        {"infinite-time-scale", {}, "time-scale inf\n"},
        {"negative-time-scale", {}, "time-scale -1\n"},
        {"nan-wait", {}, "wait-seconds nan\n"},
        {"unknown-command", {}, "wait-frames 3\nfly 2\n"},
        {"grade-out-of-range", {}, "wait-frames 3\ntap-at-grade 1.5\n"},
        {"grade-timeout-zero", {}, "tap-at-grade 0.8 0\n"},
        {"unknown-skill", {}, "bot expert\n"},
        {"after-the-bot", {}, "bot good\nwait-frames 3\n"},
        {"race-stage-zero", {"race", "0"}, nullptr},
        {"race-without-stage", {"race"}, nullptr},
        {"unknown-screen", {}, "wait-frames 3\npress-field UIDayly.timer\n"},
        {"unknown-screen-field", {}, "wait-frames 3\npress-field UIDaily.timr\n"},
        {"bad-field-path", {}, "wait-frames 3\npress-field UIDaily.rewardDetail[x].claim\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path trace;
        EXPECT_EQ(RunWithTrace(c.name, c.arguments, c.script, trace), 2) << output;
        EXPECT_FALSE(fs::exists(trace));
    }
}

TEST_F(HeadlessRunTest, TheLengthIsAHardLimitForAScriptStillWaiting) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        const char* script;
        int exitCode;
        int endFrame;
    } cases[] = {
        // A game-time wait at time scale 0 never ends by itself.
        {"paused-frames", {"--frames", "60"}, "time-scale 0\nwait-seconds 1\n", 1, 60},
        {"paused-seconds", {"--seconds", "2"}, "time-scale 0\nwait-seconds 1\n", 1, 60},
        {"too-long", {"--frames", "20"}, "wait-frames 30\n", 1, 20},
        // A frame advances game time by a third of a second at most: 30 s take 90 frames.
        {"fastest", {"--frames", "120"}, "time-scale 100\nwait-seconds 30\n", 0, 120},
        {"padded", {"--frames", "40"}, "wait-frames 30\n", 0, 40},
        {"zero", {"--frames", "0"}, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path trace;
        EXPECT_EQ(RunWithTrace(c.name, c.arguments, c.script, trace), c.exitCode) << output;
        const auto lines = ReadTrace(trace);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["event"], "end");
        EXPECT_EQ(lines.back()["frame"], c.endFrame);
        EXPECT_EQ(lines.back()["ok"], c.exitCode == 0);
    }
}

// Without --frames or --seconds a script still cannot hang the run: it ends at the longest run.
TEST_F(HeadlessRunTest, AScriptWithoutALengthEndsAtTheLongestRun) {
    fs::path trace;
    EXPECT_EQ(RunWithTrace("forever", {}, "time-scale 0\nwait-seconds 1\n", trace), 1) << output;
    const auto lines = ReadTrace(trace);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["frame"], MAX_RUN_FRAMES);
}

}  // namespace
