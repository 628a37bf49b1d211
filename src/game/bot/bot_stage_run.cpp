// Booting once and racing one stage again and again, as a player retrying it.
#include "game/bot/bot_stage_run.h"

#include "engine/automation/automation_driver.h"
#include "engine/platform/platform_services.h"
#include "engine/world.h"
#include "game/app/game_boot.h"
#include "game/app/race_start.h"
#include "game/session/game_manager.h"

namespace game {

namespace {
constexpr int BOOT_FRAMES = 3000;  // the boot opens the menu in a few hundred
constexpr int START_FRAMES = 900;  // showing a stage takes some physics steps

// splitmix64's mixing step: neighbouring inputs give unrelated seeds.
uint64_t Mix(uint64_t z) {
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

uint64_t RunSeed(uint64_t seed, int stage, int run) {
    return Mix(Mix(Mix(seed) ^ static_cast<uint64_t>(stage)) ^ static_cast<uint64_t>(run));
}

StageReport RunBotStage(engine::World& world, const BotStageOptions& options) {
    StageReport report;
    report.stage = options.stage;
    report.format = FormatName(options.stage);
    report.skill = std::string(options.skill.name);
    report.difficulty = DifficultyName(Enums::DIFFICULTY::EASY);

    engine::AutomationDriver driver(world);
    Boot(world);
    RaceStart* start = world.scene.CreateObject("RaceStart")->AddComponent<RaceStart>();
    int frames = 0;
    while (!RaceStart::BootDone() && frames++ < BOOT_FRAMES) driver.RunFrames(1);

    for (int run = 0; run < options.runs; ++run) {
        const uint64_t seed = RunSeed(options.seed, options.stage, run);
        engine::Platform().random.Seed(seed);
        start->Begin(options.stage);
        frames = 0;
        while (!start->started && frames++ < START_FRAMES) driver.RunFrames(1);
        if (const GameManager* session = GameManager::Instance())
            report.difficulty = DifficultyName(session->currentDiff);
        if (!start->started) {
            report.Add(RaceOutcome{});
            continue;
        }
        BotPlayer bot(options.skill, Mix(seed));
        report.Add(PlayRace(driver, bot, options.maxRaceSeconds));
    }
    return report;
}

}  // namespace game
