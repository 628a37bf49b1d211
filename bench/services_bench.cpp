// The services' main-loop costs: one report line into events.jsonl (goal: under 20 µs), and the
// main loop's share of one feed fetch with the parse of a 64 KiB answer (goal: under 1 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/http_fetch.h"
#include "engine/platform/platform_services.h"
#include "engine/store/memory_store.h"
#include "engine/store/prefs.h"
#include "engine/world.h"
#include "game/services/event_file.h"
#include "game/services/game_services.h"
#include "game/services/sdk_controller.h"

namespace {

namespace fs = std::filesystem;

void BM_EventLineOnTheMainLoop(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("tideline-events-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        game::EventFile file(dir / "events.jsonl");
        int stage = 0;
        for (auto _ : state) {
            file.Write({.time = "2026-12-24T08:00:00+01:00",
                        .service = "social",
                        .name = "MovementTap",
                        .parameters = {{"Tap", ++stage % 2 ? "Green" : "Yellow"}}});
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_EventLineOnTheMainLoop);

// A feed of about 64 KiB: many games with long descriptions.
std::string Feed64KiB() {
    std::string body = "[";
    for (int i = 0; body.size() < 64 * 1024; ++i) {
        if (i) body += ",";
        body += R"({"Platform":1,"Package":"com.example.game)" + std::to_string(i) +
                R"(","Title":"Game )" + std::to_string(i) + R"(","Description":")" +
                std::string(400, 'd') + R"(","URL":"https://example.com/)" + std::to_string(i) +
                R"(","VideoURL":"https://example.com/v)" + std::to_string(i) + R"(.mp4"})";
    }
    return body + "]";
}

// From the request to the stored feed: the controller's load started, the answer handed in as
// a backend thread would, and the frame that reads, parses and stores it.
void BM_FeedFetchAndParseOnTheMainLoop(benchmark::State& state) {
    auto previous = engine::SetPrefs(std::make_unique<engine::MemoryStore>());
    auto backend = std::make_unique<engine::RecordingHttpFetcher>();
    engine::RecordingHttpFetcher* http = backend.get();
    http->holdAnswers = true;
    engine::Platform().SetHttpBackend(std::move(backend));
    const std::string body = Feed64KiB();
    engine::World world;
    SDKController* controller =
        world.scene.CreateObject("SDKController")->AddComponent<SDKController>();
    controller->urlAds = "https://example.com/feed";
    for (auto _ : state) {
        state.PauseTiming();
        http->Answer(engine::HttpResponse::Failure("reset"));
        world.Step();
        state.ResumeTiming();
        controller->LoadCPVideo();
        http->Answer(engine::HttpResponse::Success(200, body));
        world.Step();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(body.size()));
    engine::Platform().SetHttpBackend(nullptr);
    engine::SetPrefs(std::move(previous));
}
BENCHMARK(BM_FeedFetchAndParseOnTheMainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
