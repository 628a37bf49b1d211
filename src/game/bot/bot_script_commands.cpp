// The game's script commands, added to the engine's automation language:
//
//   tap-at-grade G [TIMEOUT]   wait until a tap would read at least G (0 to 1) on the playing
//                              swimmer's indicator, then tap; fails after TIMEOUT seconds of game
//                              time (default 30, above 0 and up to 3600)
//   bot SKILL                  the bot (perfect, good or poor) plays the race to its end; it
//                              keeps the input for the rest of the run, so it ends the script
//   bot-race SKILL             the same, but the script goes on once the win or lose screen
//                              is open (to press on through the end screens)
//
// The one frame between a tap and its reading: a tap queued now is read by the swimmer's step in
// the next frame, which comes before that frame's tween step, so it reads the indicator where it
// stands now; tap-at-grade therefore decides on what the indicator shows between frames, with
// the one exception ForecastTap knows (the missed-cycle break that resets the mask first). Both
// tap with the tap key, a press without a place on the screen, so no widget can take it.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/automation/automation_driver.h"
#include "engine/automation/automation_script.h"
#include "engine/automation/script_extensions.h"
#include "engine/platform/log.h"
#include "engine/platform/platform_services.h"
#include "engine/world.h"
#include "game/bot/bot_race.h"
#include "game/bot/tap_forecast.h"
#include "game/player/move_tap.h"
#include "game/world/resource_manager.h"

namespace game {
namespace {

constexpr double DEFAULT_TIMEOUT_SECONDS = 30.0;

std::optional<std::string> ParseTapAtGrade(const std::vector<std::string>& words,
                                           nlohmann::json& args) {
    double grade = 0.0;
    double timeout = DEFAULT_TIMEOUT_SECONDS;
    if (words.empty() || words.size() > 2 || !engine::ParseScriptNumber(words[0], 0.0, 1.0, grade))
        return "tap-at-grade takes a grade from 0 to 1 and an optional timeout";
    if (words.size() == 2 &&
        (!engine::ParseScriptNumber(words[1], 0.0, engine::MAX_SCRIPT_WAIT_SECONDS, timeout) ||
         timeout <= 0.0))
        return "tap-at-grade's timeout is a number of seconds above 0, up to 3600";
    args["grade"] = grade;
    args["seconds"] = timeout;
    return std::nullopt;
}

bool RunTapAtGrade(engine::AutomationDriver& driver, const nlohmann::json& args) {
    const engine::World& world = driver.DrivenWorld();
    const float grade = args["grade"].get<float>();
    const double end = world.time.time + args["seconds"].get<double>();
    for (;;) {
        const ResourceManager* resources = ResourceManager::Instance();
        const MoveTap* move = resources ? resources->playerMove[0].Get() : nullptr;
        if (move) {
            const TapForecast tap = ForecastTap(*move, IndicatorOf(*move));
            if (tap.read && tap.grade >= grade) return driver.KeyTap();
        }
        if (world.time.time + engine::Time::EPSILON >= end) break;
        if (!driver.RunFrames(1)) return false;
    }
    engine::log::Warning("Timed out waiting for the indicator to read " + args["grade"].dump());
    return false;
}

std::optional<std::string> ParseBot(const std::vector<std::string>& words, nlohmann::json& args) {
    if (words.size() != 1 || !FindBotSkill(words[0]))
        return "bot takes a skill: perfect, good or poor";
    args["skill"] = words[0];
    return std::nullopt;
}

std::string Describe(const RaceOutcome& outcome) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f", outcome.seconds);
    std::string text;
    switch (outcome.end) {
        case RaceOutcome::End::WON:
            text = "won in " + std::string(seconds) + " s";
            break;
        case RaceOutcome::End::LOST:
            text = "lost after " + std::string(seconds) + " s" +
                   (outcome.reason == Enums::OBSTACLE::NONE
                        ? std::string()
                        : ", reason " + std::to_string(static_cast<int>(outcome.reason)));
            break;
        case RaceOutcome::End::UNFINISHED:
            text = "unfinished after " + std::string(seconds) + " s";
            break;
    }
    return text + ", best combo " + std::to_string(outcome.bestCombo) + ", " +
           std::to_string(outcome.taps) + " taps";
}

bool RunBot(engine::AutomationDriver& driver, const nlohmann::json& args) {
    const std::string name = args["skill"].get<std::string>();
    // The bot's noise is its own random sequence, seeded from the game's: the run's seed
    // decides both.
    BotPlayer bot(*FindBotSkill(name), engine::Platform().random.NextUint64());
    const RaceOutcome outcome = PlayRace(driver, bot, engine::MAX_SCRIPT_WAIT_SECONDS);
    engine::log::Info("Bot (" + name + "): " + Describe(outcome));
    return outcome.end != RaceOutcome::End::UNFINISHED;
}

[[maybe_unused]] const bool TAP_AT_GRADE_REGISTERED =
    engine::RegisterScriptCommand("tap-at-grade", {.parse = ParseTapAtGrade, .run = RunTapAtGrade});
[[maybe_unused]] const bool BOT_REGISTERED =
    engine::RegisterScriptCommand("bot", {.parse = ParseBot, .run = RunBot, .last = true});
[[maybe_unused]] const bool BOT_RACE_REGISTERED =
    engine::RegisterScriptCommand("bot-race", {.parse = ParseBot, .run = RunBot});

}  // namespace
}  // namespace game
