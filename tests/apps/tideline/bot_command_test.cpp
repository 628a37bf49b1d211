// `tideline bot` as a separate process: bad options, and the same report however many
// processes play the stages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../engine/store/temp_folder.h"
#include "run_tideline.h"

namespace {

namespace fs = std::filesystem;

// Tests start the real executable through Run and judge it by its exit code, its printed output
// and the files it leaves in a temporary folder. They cover rejected options, reports compared
// between one job and three, workers started through an emulator prefix, and a report path that
// cannot be written. The fixture keeps only the last output, so a test that runs the command twice
// must take what it needs from the first run before starting the second.
class BotCommandTest : public ::testing::Test {
protected:
    // `name` picks the output file, so runs within one test use different names. The arguments
    // come by value because the subcommand is inserted in front of them; environment entries have
    // the form NAME=value.
    int Run(const std::string& name, std::vector<std::string> arguments,
            const std::vector<std::string>& environment = {}) {
        arguments.insert(arguments.begin(), "bot");
        return tltest::RunTideline(arguments, folder.Path() / (name + ".out"), output, environment);
    }
    engine::testing::TempFolder folder;
    std::string output;
};

TEST_F(BotCommandTest, BadOptionsExitTwoBeforeAnythingRuns) {
    const struct {
        const char* name;
        std::vector<std::string> arguments;
        // An empty fragment is found in any output, so such a row checks just the exit code and
        // the absent report.
        const char* fragment;
    } cases[] = {
        {"backwards", {"--stages", "5-3"}, "--stages takes A-B or A"},
        {"stage-zero", {"--stages", "0-3"}, "--stages takes"},
        {"words", {"--stages", "some"}, "--stages takes"},
        {"too-far", {"--stages", "1-100001"}, "--stages takes"},
        {"skill", {"--skill", "expert"}, "--skill takes perfect, good or poor"},
        {"no-runs", {"--runs", "0"}, "--runs takes a whole number from 1 to 1000"},
        {"no-jobs", {"--jobs", "0"}, "--jobs takes a whole number from 1 to 64"},
        {"many-jobs", {"--jobs", "65"}, "--jobs takes"},
        {"worker-range", {"--worker", "--stages", "1-2"}, "A bot worker plays one stage"},
        {"unknown", {"--fast"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path report = folder.Path() / (std::string(c.name) + ".json");
        std::vector<std::string> args = c.arguments;
        // Every row asks for a report; without that, its absence below would prove nothing.
        args.insert(args.end(), {"--report", report.string()});
        EXPECT_EQ(Run(c.name, args), 2) << output;
        EXPECT_NE(output.find(c.fragment), std::string::npos) << output;
        EXPECT_FALSE(fs::exists(report));
    }
}

// A stage's runs are played in a process of their own, so spreading the stages over more
// processes changes nothing in the report.
TEST_F(BotCommandTest, TheReportIsTheSameWhateverTheJobs) {
    const fs::path one = folder.Path() / "one.json";
    const fs::path three = folder.Path() / "three.json";
    ASSERT_EQ(Run("one", {"--stages", "9-11", "--runs", "2", "--seed", "5", "--skill", "poor",
                          "--jobs", "1", "--report", one.string()}),
              0)
        << output;
    // The workers' log lines come first, in whatever order they ran; the table after them.
    const auto Table = [](const std::string& printed) {
        // Cuts off everything before the title. A missing title gives an empty string, which has
        // to be ruled out before comparing, since two empty tables would count as equal.
        const size_t at = printed.find("Bot poor, 2 runs a stage, seed 5\n");
        return at == std::string::npos ? std::string() : printed.substr(at);
    };
    const std::string table = Table(output);
    ASSERT_FALSE(table.empty()) << output;
    const fs::path markdown = folder.Path() / "three.md";
    ASSERT_EQ(
        Run("three", {"--stages", "9-11", "--runs", "2", "--seed", "5", "--skill", "poor", "--jobs",
                      "3", "--report", three.string(), "--markdown", markdown.string()}),
        0)
        << output;
    // The whole text is compared, so key order and number formatting count too. Just the second
    // run writes markdown, so this also shows that the extra option leaves the report alone.
    EXPECT_EQ(tltest::ReadAll(one), tltest::ReadAll(three));
    EXPECT_EQ(table, Table(output));

    const std::string md = tltest::ReadAll(markdown);
    // Searching backwards from position 0 can match only at the very start of the file.
    EXPECT_EQ(md.rfind("## Bot poor, 2 runs a stage, seed 5\n", 0), 0u) << md;
    EXPECT_NE(md.find("\n| 10 | six-swimmer | "), std::string::npos) << md;

    const auto report = nlohmann::json::parse(tltest::ReadAll(one));
    EXPECT_EQ(report["skill"], "poor");
    EXPECT_EQ(report["runs"], 2);
    EXPECT_EQ(report["seed"], 5);
    ASSERT_EQ(report["stages"].size(), 3u);
    // Entry i belongs to stage 9 + i, so stage 10 is the six-swimmer one.
    const char* formats[] = {"solo", "six-swimmer", "solo"};
    for (int i = 0; i < 3; ++i) {
        const auto& stage = report["stages"][i];
        EXPECT_EQ(stage["stage"], 9 + i);
        EXPECT_EQ(stage["format"], formats[i]);
        EXPECT_EQ(stage["runs"], 2);
        // Each run must land in exactly one outcome: one win and one SHARK death give 1 + 1 = 2. A
        // run dropped or counted twice breaks the sum.
        EXPECT_EQ(stage["wins"].get<int>() + stage["lostToRivals"].get<int>() +
                      stage["otherLosses"].get<int>() + stage["unfinished"].get<int>() +
                      stage["deaths"]["ANCHOR"].get<int>() + stage["deaths"]["SHARK"].get<int>() +
                      stage["deaths"]["BUOY"].get<int>() + stage["deaths"]["SWIMMER"].get<int>() +
                      stage["deaths"]["BOAT"].get<int>(),
                  2);
        // One table line per stage, under the header.
        const std::string number = std::to_string(9 + i);
        // The number is right-aligned in five columns: 9 gets four spaces before it, 10 gets
        // three. The leading newline ties the match to the start of a line.
        EXPECT_NE(
            table.find("\n" + std::string(5 - number.size(), ' ') + number + "  " + formats[i]),
            std::string::npos)
            << table;
    }
}

// The workers are fresh starts of the executable; where it runs under an emulator they must be
// started through it, or (on the desktop, for the ARM64 build) none could start at all.
TEST_F(BotCommandTest, WorkersStartThroughTheEmulatorTheCommandIsGiven) {
    const std::string prefix = TIDELINE_BINARY_EMULATOR;
    const fs::path log = folder.Path() / "started.txt";
    const fs::path wrapper = folder.Path() / "emulator.sh";
    {
        // The inner block closes the stream, so the script is complete on disk before anything
        // executes it.
        std::ofstream script(wrapper);
        // Appends one line per start, then exec replaces the shell with the real command, whose
        // output and exit code pass through unchanged.
        script << "#!/bin/sh\necho \"$*\" >> '" << log.string() << "'\nexec \"$@\"\n";
    }
    // A newly written file is not executable by default.
    fs::permissions(wrapper, fs::perms::owner_all);
    ASSERT_EQ(Run("wrapped", {"--stages", "9-10", "--runs", "1", "--skill", "poor", "--jobs", "2"},
                  {"TIDELINE_BINARY_EMULATOR=" + wrapper.string() + " " + prefix}),
              0)
        << output;
    const std::string started = tltest::ReadAll(log);
    for (const char* stage : {"9", "10"}) {
        SCOPED_TRACE(stage);
        EXPECT_NE(started.find(std::string(TIDELINE_BINARY) + " bot --worker --stages " + stage +
                               " --skill poor --runs 1"),
                  std::string::npos)
            << started;
    }
    // One line per stage: the workers go through the wrapper, the parent command does not.
    EXPECT_EQ(std::count(started.begin(), started.end(), '\n'), 2) << started;

    // A worker that cannot start gives exit code 1, unlike the 2 of rejected options, and the
    // message must name its stage.
    EXPECT_EQ(Run("missing", {"--stages", "9", "--runs", "1"},
                  {"TIDELINE_BINARY_EMULATOR=tideline-no-such-emulator " + prefix}),
              1)
        << output;
    EXPECT_NE(output.find("worker of stage 9"), std::string::npos) << output;
}

TEST_F(BotCommandTest, AReportThatCannotBeWrittenStopsTheCommandBeforeItPlays) {
    // The report's parent folders do not exist, and the command is expected to refuse the path
    // rather than create them.
    EXPECT_EQ(Run("unwritable", {"--stages", "1", "--runs", "1", "--report",
                                 (folder.Path() / "no" / "such" / "dir.json").string()}),
              2)
        << output;
    EXPECT_NE(output.find("Cannot write the report"), std::string::npos) << output;
}

}  // namespace
