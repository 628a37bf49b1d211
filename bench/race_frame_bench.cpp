// Game logic of race frames, headless, in the real game scene: the normal boot, a stage started
// as the play button starts it, the good bot at the controls. On a six-swimmer stage a frame
// runs the swimmer, five rivals, the traps, gems, effects and camera. Goals: a frame's p99 at
// most 0.7 ms; frames that make no object (the effects the game spawns and destroys each time
// are objects) allocate nothing once warm; a whole race at least 30,000 frames per second.
//
// One iteration is one race, each with its own seed, after a warm-up race. Only the game's
// frames are timed (the bot's look at the screen and its decision are not); the counters give
// the percentiles of a frame's wall time over every race, the game frames per second, and how
// many frames without a new object still allocated. On a shared machine a frame's wall time
// includes waits for a core, so "frames/cpu_s" divides the frames by the thread's CPU time for
// the whole race, the bot's work included: a bound that such waits do not move.
//
// Reports go to events.jsonl in a folder of its own, as in a run of the game: the recording
// sink of the tests keeps every event, which no race frame of the game does.
#include <benchmark/benchmark.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "allocation_count.h"
#include "engine/automation/automation_driver.h"
#include "engine/scene/object.h"
#include "engine/world.h"
#include "fresh_game.h"
#include "game/app/game_boot.h"
#include "game/app/race_start.h"
#include "game/bot/bot_player.h"
#include "game/bot/bot_skill.h"
#include "game/bot/bot_stage_run.h"
#include "game/bot/bot_vision.h"
#include "game/services/event_file.h"
#include "game/services/game_services.h"
#include "game/session/game_manager.h"

namespace {

using Clock = std::chrono::steady_clock;

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

constexpr int BOOT_FRAMES = 3000;
constexpr int START_FRAMES = 900;
constexpr int MAX_RACE_FRAMES = 180 * 30;

struct FrameLog {
    std::vector<double> seconds;  // every timed frame
    int64_t frames = 0;
    int64_t spawnFrames = 0;       // frames that made an object
    int64_t allocatingFrames = 0;  // frames that made none and still allocated
    int64_t plainAllocations = 0;  // what those frames allocated
    double timed = 0.0;
    double cpu = 0.0;  // the thread's, for the whole races
};

// A folder for the run's events.jsonl, gone with the rig.
class EventFolder {
public:
    EventFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("tideline-race-bench-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
    }
    ~EventFolder() { std::filesystem::remove_all(path_); }
    EventFolder(const EventFolder&) = delete;
    EventFolder& operator=(const EventFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

class BotRaceRig {
public:
    explicit BotRaceRig(int stage) : stage_(stage), driver_(world_) {
        game::Services().events =
            std::make_unique<game::EventFile>(events_.Path() / "events.jsonl");
        engine::Prefs().SetInt("FirstTutorial", 1);
        game::Boot(world_);
        start_ = world_.scene.CreateObject("RaceStart")->AddComponent<game::RaceStart>();
        for (int frames = 0; !game::RaceStart::BootDone() && frames < BOOT_FRAMES; ++frames)
            driver_.RunFrames(1);
    }
    ~BotRaceRig() { world_.Quit(); }

    bool Start(int run) {
        engine::Platform().random.Seed(game::RunSeed(1, stage_, run));
        start_->Begin(stage_);
        for (int frames = 0; !start_->started && frames < START_FRAMES; ++frames)
            driver_.RunFrames(1);
        return start_->started;
    }

    // The race on until its session ends; every game frame of it timed into `log`.
    void Play(int run, FrameLog& log) {
        game::BotPlayer bot(*game::FindBotSkill("good"), game::RunSeed(2, stage_, run));
        game::BotVision eyes;
        game::BotView view;
        const double cpuBegin = ThreadSeconds();
        for (int frame = 0; frame < MAX_RACE_FRAMES; ++frame) {
            const GameManager* session = GameManager::Instance();
            if (!session || session->isGameEnded) break;
            eyes.Look(world_, view);
            const bool tap = bot.Decide(view);
            const uint64_t made = engine::Object::MadeSoFar();
            const uint64_t allocations = bench::Allocations();
            const auto begin = Clock::now();
            const bool ok = tap ? driver_.KeyTap() : driver_.RunFrames(1);
            const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
            const uint64_t allocated = bench::Allocations() - allocations;
            log.seconds.push_back(seconds);
            log.timed += seconds;
            ++log.frames;
            if (engine::Object::MadeSoFar() != made) {
                ++log.spawnFrames;
            } else if (allocated > 0) {
                ++log.allocatingFrames;
                log.plainAllocations += static_cast<int64_t>(allocated);
            }
            if (!ok) break;
        }
        log.cpu += ThreadSeconds() - cpuBegin;
    }

private:
    int stage_;
    EventFolder events_;      // before the game state, so the event file is closed first
    bench::FreshGame fresh_;  // before the world, so the world goes first
    engine::World world_;
    engine::AutomationDriver driver_;
    game::RaceStart* start_ = nullptr;
};

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0.0;
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(share * values.size()));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at),
                     values.end());
    return values[at];
}

void BM_RaceFrames(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    BotRaceRig rig(stage);
    FrameLog warmUp;
    if (!rig.Start(0)) {
        state.SkipWithError("the race did not start");
        return;
    }
    rig.Play(0, warmUp);
    FrameLog log;
    log.seconds.reserve(static_cast<size_t>(MAX_RACE_FRAMES) * 8);
    int run = 1;
    for (auto _ : state) {
        state.PauseTiming();
        const bool started = rig.Start(run);
        state.ResumeTiming();
        if (!started) {
            state.SkipWithError("the race did not start");
            return;
        }
        rig.Play(run++, log);
    }
    const double races = static_cast<double>(run - 1);
    state.counters["frames/race"] = static_cast<double>(log.frames) / races;
    state.counters["frames/s"] = log.timed > 0.0 ? static_cast<double>(log.frames) / log.timed : 0;
    state.counters["frames/cpu_s"] = log.cpu > 0.0 ? static_cast<double>(log.frames) / log.cpu : 0;
    state.counters["p50_us"] = Percentile(log.seconds, 0.50) * 1e6;
    state.counters["p99_us"] = Percentile(log.seconds, 0.99) * 1e6;
    state.counters["max_us"] = Percentile(log.seconds, 1.0) * 1e6;
    state.counters["spawn_frames"] = static_cast<double>(log.spawnFrames);
    state.counters["alloc_frames"] = static_cast<double>(log.allocatingFrames);
    state.counters["allocs"] = static_cast<double>(log.plainAllocations);
}
// Stage 10 is the first six-swimmer race (EASY), 90 the last (HARD); 12 a solo race.
BENCHMARK(BM_RaceFrames)->Arg(10)->Arg(90)->Arg(12)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
