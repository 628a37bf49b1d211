// events.jsonl: one JSON line per event, written off the caller's thread, all of it at an
// orderly end, rotated once the cap would be passed.
#include "game/services/event_file.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class EventFileTest : public ::testing::Test {
protected:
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
        game::EventFile file(dir / "events.jsonl");
        for (int i = 0; i < 500; ++i) file.Write(Event(i));
    }
    const auto lines = Lines(dir / "events.jsonl");
    ASSERT_EQ(lines.size(), 500u);
    EXPECT_EQ(lines[0], R"({"time":"2026-12-24T08:00:00+00:00","service":"social",)"
                        R"("name":"GameStart","parameters":{"Stage":0}})");
    EXPECT_EQ(nlohmann::json::parse(lines[499])["parameters"]["Stage"], 499);
}

TEST_F(EventFileTest, FlushWritesWhatWasWrittenAndLaterRunsAppend) {
    {
        game::EventFile file(dir / "events.jsonl");
        file.Write(Event(1));
        file.Flush();
        EXPECT_EQ(Lines(dir / "events.jsonl").size(), 1u);
    }
    game::EventFile again(dir / "events.jsonl");
    again.Write(Event(2));
    again.Flush();
    EXPECT_EQ(Lines(dir / "events.jsonl").size(), 2u);
}

TEST_F(EventFileTest, PassingTheCapRotatesToOneOlderFile) {
    const std::string line = game::EventLine(Event(0)) + "\n";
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

TEST_F(EventFileTest, AnUnwritableFolderDropsEventsAndTheGameGoesOn) {
    fs::create_directories(dir);
    std::ofstream(dir / "blocker") << "a file where the folder should be";
    game::EventFile file(dir / "blocker" / "events.jsonl");
    file.Write(Event(1));
    file.Flush();
    file.Write(Event(2));
    file.Flush();
    EXPECT_FALSE(fs::exists(dir / "blocker" / "events.jsonl"));
}

}  // namespace
