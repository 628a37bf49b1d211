// events.jsonl: one JSON line per event, written off the caller's thread, all of it at an
// orderly end, rotated once the cap would be passed.
#include "game/services/event_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Checks the event file by what it leaves on disk: Lines reads the file back, and the tests count
// and compare whole lines. The EventFileTest cases each work in a temporary folder of their own
// and build their input with Event, where only the Stage value differs. A file is read after Flush
// or after the EventFile has ended, because Write alone does not mean the line is on disk yet.
// EventLineTest touches no file and compares EventLine with the JSON library's own dump.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class EventFileTest : public ::testing::Test {
protected:
    // The process id and the test name keep parallel runs and cases apart. A leftover folder is
    // removed because the event file appends, so old lines would spoil the counts. The folder is
    // not created here: the EventFile has to do that itself.
    EventFileTest()
        : dir(fs::temp_directory_path() / ("tl-events-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()
                                               ->current_test_info()
                                               ->name())) {
        fs::remove_all(dir);
    }
    ~EventFileTest() override { fs::remove_all(dir); }
    static game::ServiceEvent Event(int i) {
        return {.time = "2026-12-24T08:00:00+00:00",
                .service = "social",
                .name = "GameStart",
                .parameters = {{"Stage", i}}};
    }
    fs::path dir;
};

TEST_F(EventFileTest, EveryEventIsOneLineAndNoneIsLostAtAnOrderlyEnd) {
    {
        // No Flush follows, so the end of this scope has to write out whatever is still waiting of
        // the 500 events.
        game::EventFile file(dir / "events.jsonl");
        for (int i = 0; i < 500; ++i) file.Write(Event(i));
    }
    const auto lines = Lines(dir / "events.jsonl");
    ASSERT_EQ(lines.size(), 500u);
    // The keys stand in the order time, service, name, parameters; a plain nlohmann::json object
    // would sort them by name.
    EXPECT_EQ(lines[0], R"({"time":"2026-12-24T08:00:00+00:00","service":"social",)"
                        R"("name":"GameStart","parameters":{"Stage":0}})");
    EXPECT_EQ(nlohmann::json::parse(lines[499])["parameters"]["Stage"], 499);
}

TEST_F(EventFileTest, FlushWritesWhatWasWrittenAndLaterRunsAppend) {
    {
        game::EventFile file(dir / "events.jsonl");
        file.Write(Event(1));
        file.Flush();
        // Read while the file object is still alive, so the line comes from Flush and not from the
        // destructor.
        EXPECT_EQ(Lines(dir / "events.jsonl").size(), 1u);
    }
    game::EventFile again(dir / "events.jsonl");
    again.Write(Event(2));
    again.Flush();
    EXPECT_EQ(Lines(dir / "events.jsonl").size(), 2u);
}

TEST_F(EventFileTest, PassingTheCapRotatesToOneOlderFile) {
    const std::string line = game::EventLine(Event(0)) + "\n";
    // Room for ten lines, while a round writes eight: from round 2 on, 8 + 8 = 16 would pass the
    // cap, so the file rotates. The counts below expect a round to move as one batch, leaving
    // round 5 in the current file and round 4 in the older one.
    const std::uintmax_t cap = line.size() * 10;
    {
        game::EventFile file(dir / "events.jsonl", cap);
        for (int round = 0; round < 5; ++round) {
            for (int i = 0; i < 8; ++i) file.Write(Event(0));
            file.Flush();
        }
    }
    // Nothing is lost except what a second rotation replaced; neither file passes the cap.
    const auto current = Lines(dir / "events.jsonl");
    const auto older = Lines(dir / "events.jsonl.1");
    EXPECT_EQ(current.size(), 8u);
    EXPECT_EQ(older.size(), 8u);
    EXPECT_LE(fs::file_size(dir / "events.jsonl"), cap);
    EXPECT_FALSE(fs::exists(dir / "events.jsonl.2"));
}

// Each part of a line is what the JSON library's compact dump writes for it (UTF-8 kept, bad
// bytes replaced), whether the line's writer puts it down itself or hands it to the library.
TEST(EventLineTest, EveryValueIsWrittenAsTheJsonLibraryDumpsIt) {
    const auto dump = [](const nlohmann::json& value) {
        // With -1 the dump is compact, false keeps non-ASCII text as it is, and replace puts
        // U+FFFD for bad bytes where the default would throw.
        return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    const nlohmann::json values[] = {
        "Green",
        "",
        "say \"hi\"\\ back",
        "tab\tnew line\n\x01\x7f",
        "caf\xc3\xa9 \xe2\x82\xac",
        "bad \xff\xfe byte",
        0,
        -7,
        std::numeric_limits<std::int64_t>::min(),
        std::numeric_limits<std::uint64_t>::max(),
        3.5f,
        0.1,
        -0.0,
        1e300,
        true,
        false,
        nullptr,
        nlohmann::json::array({1, "two", 3.0}),
        nlohmann::json::object({{"inner", {{"deep", "x\"y"}}}, {"n", 2}}),
        nlohmann::json::object(),
    };
    for (const nlohmann::json& value : values) {
        SCOPED_TRACE(dump(value));
        // The second text has quotes and a line break, so escaping is checked in the fixed fields
        // and in the parameter's name too.
        for (const std::string& text : {std::string("plain"), std::string("odd \"name\"\n")}) {
            const game::ServiceEvent event{.time = text,
                                           .service = text,
                                           .name = text,
                                           .parameters = {{text, value}, {"k", value}}};
            EXPECT_EQ(game::EventLine(event),
                      "{\"time\":" + dump(text) + ",\"service\":" + dump(text) + ",\"name\":" +
                          dump(text) + ",\"parameters\":" + dump(event.parameters) + "}");
        }
    }
}

TEST_F(EventFileTest, AnUnwritableFolderDropsEventsAndTheGameGoesOn) {
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so a regular file already blocks
    // the path when the EventFile opens.
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    game::EventFile file(dir / "blocker" / "events.jsonl");
    file.Write(Event(1));
    file.Flush();
    file.Write(Event(2));
    file.Flush();
    EXPECT_FALSE(fs::exists(dir / "blocker" / "events.jsonl"));
}

}  // namespace
