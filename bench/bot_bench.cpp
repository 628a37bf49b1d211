// The bot's work for one stage, as a `tideline bot` worker does it: the boot, then races of
// the stage played to their end. Goal: `tideline bot --stages 1-90 --runs 20 --skill good` in
// 60 s on 4 jobs, so one stage's boot and 20 runs within 2.6 s of one core (BM_BotStage/20).
#include <benchmark/benchmark.h>

#include "engine/store/prefs.h"
#include "engine/world.h"
#include "fresh_game.h"
#include "game/bot/bot_stage_run.h"

namespace {

void BM_BotStage(benchmark::State& state) {
    const int runs = static_cast<int>(state.range(0));
    int played = 0;
    int won = 0;
    for (auto _ : state) {
        bench::FreshGame fresh;
        engine::Prefs().SetInt("FirstTutorial", 1);
        {
            engine::World world;
            const game::StageReport report = game::RunBotStage(
                world,
                {.stage = 12, .skill = *game::FindBotSkill("good"), .runs = runs, .seed = 1});
            played += report.runs;
            won += report.wins;
            world.Quit();
        }
    }
    state.counters["runs"] = benchmark::Counter(played, benchmark::Counter::kAvgIterations);
    state.counters["wins"] = benchmark::Counter(won, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BotStage)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
