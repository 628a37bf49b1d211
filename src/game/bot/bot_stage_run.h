// The bot's runs of one stage in a world of their own: the normal boot, then each run started
// as the play button starts it and played to its end. A process runs one stage, so a stage's
// report depends only on its number, the skill, the run count and the seed.
#pragma once

#include <cstdint>

#include "game/bot/bot_skill.h"
#include "game/bot/stage_report.h"

namespace engine {
class World;
}

namespace game {

struct BotStageOptions {
    int stage = 1;
    BotSkill skill;
    int runs = 1;
    uint64_t seed = 0;
    double maxRaceSeconds = 180.0;  // a run still going then is unfinished
};

// The seed of run `run` of `stage`: every run its own, whatever else the process ran before.
uint64_t RunSeed(uint64_t seed, int stage, int run);

// Boots the game into `world` (fresh, with the platform and the store the caller set up) and
// plays the runs. A run whose stage cannot be shown or started counts as unfinished.
StageReport RunBotStage(engine::World& world, const BotStageOptions& options);

}  // namespace game
