// The bot's race loop and the reading of its end.
#include "game/bot/bot_race.h"

#include <algorithm>
#include <string>

#include "engine/assets/scene_dump.h"
#include "engine/automation/automation_driver.h"
#include "engine/scene/game_object.h"
#include "engine/world.h"
#include "game/player/move_tap.h"
#include "game/screens/ui_manager.h"
#include "game/session/game_manager.h"
#include "game/world/resource_manager.h"

namespace game {

namespace {

// The win or lose screen's state is entered a frame or two after the session ends.
constexpr int END_SCREEN_FRAMES = 30;
// No state of a race keeps the indicator away this long (a jump lasts 4 s, a death or a win
// ends the session): the race cannot be played, and waiting for its cap would only burn time.
constexpr double STALL_SECONDS = 10.0;

std::string PathOf(const engine::GameObject& object) {
    std::string path = object.Name();
    for (const engine::Transform* t = object.transform.Parent(); t; t = t->Parent())
        path = t->Owner().Name() + "/" + path;
    return path;
}

// The reason the lose screen shows, read by name: the screen's controller is its own module.
Enums::OBSTACLE LoseReason(const engine::World& world) {
    const UIManager* ui = UIManager::Instance();
    if (!ui || !ui->lose) return Enums::OBSTACLE::NONE;
    const auto value = engine::ReadField(world.scene, PathOf(*ui->lose), "UILose", "obstacle");
    if (!value || !value->is_number_integer()) return Enums::OBSTACLE::NONE;
    return static_cast<Enums::OBSTACLE>(value->get<int>());
}

int Combo() {
    const ResourceManager* world = ResourceManager::Instance();
    const MoveTap* move = world ? world->playerMove[0].Get() : nullptr;
    return move ? move->combo() : 0;
}

}  // namespace

RaceOutcome PlayRace(engine::AutomationDriver& driver, BotPlayer& bot, double maxSeconds) {
    engine::World& world = driver.DrivenWorld();
    RaceOutcome outcome;
    const double start = world.time.time;
    // The cap counts frames, so a game whose time stands still (paused) still ends.
    const uint64_t lastFrame =
        world.time.frameCount + static_cast<uint64_t>(maxSeconds * world.time.targetFrameRate);
    const int tapsBefore = bot.Taps();
    const uint64_t stallFrames = static_cast<uint64_t>(STALL_SECONDS * world.time.targetFrameRate);
    uint64_t lastReadable = world.time.frameCount;
    BotVision eyes;
    BotView view;
    for (;;) {
        const GameManager* session = GameManager::Instance();
        if (session && session->isGameEnded) break;
        if (world.time.frameCount >= lastFrame ||
            world.time.frameCount - lastReadable >= stallFrames) {
            outcome.seconds = world.time.time - start;
            outcome.taps = bot.Taps() - tapsBefore;
            return outcome;
        }
        eyes.Look(world, view);
        if (view.tap.read) lastReadable = world.time.frameCount;
        const bool ok = bot.Decide(view) ? driver.KeyTap() : driver.RunFrames(1);
        outcome.bestCombo = std::max(outcome.bestCombo, Combo());
        if (!ok) {
            outcome.seconds = world.time.time - start;
            outcome.taps = bot.Taps() - tapsBefore;
            return outcome;
        }
    }
    outcome.seconds = world.time.time - start;
    outcome.taps = bot.Taps() - tapsBefore;
    for (int i = 0; i < END_SCREEN_FRAMES; ++i) {
        const UIManager* ui = UIManager::Instance();
        const Enums::UISTATE state = ui ? ui->currState : Enums::UISTATE::MENU;
        if (state == Enums::UISTATE::WIN) {
            outcome.end = RaceOutcome::End::WON;
            return outcome;
        }
        if (state == Enums::UISTATE::LOSE) {
            outcome.end = RaceOutcome::End::LOST;
            outcome.reason = LoseReason(world);
            return outcome;
        }
        if (!driver.RunFrames(1)) break;
    }
    // Ended, but no end screen came: the session's own word is all there is.
    outcome.end = RaceOutcome::End::LOST;
    return outcome;
}

}  // namespace game
