// One race played by the bot through the automation driver, the way a player's taps reach the
// game, and how it ended as the screens tell it.
#pragma once

#include "game/bot/bot_player.h"
#include "game/bot/bot_vision.h"
#include "game/core/enums.h"

namespace engine {
class AutomationDriver;
}

namespace game {

struct RaceOutcome {
    enum class End { WON, LOST, UNFINISHED };
    End end = End::UNFINISHED;
    // What the lose screen names: a hazard's kind, RACE when a rival finished first, NONE when
    // the screen is not there to say.
    Enums::OBSTACLE reason = Enums::OBSTACLE::NONE;
    double seconds = 0.0;  // game time from the call to the end of the race
    int bestCombo = 0;
    int taps = 0;
};

// Plays the race that is running (or about to) until the session ends, at most `maxSeconds` of
// frames (at the target frame rate, whatever the time scale) or up to the driver's frame limit
// (then UNFINISHED). A race whose indicator stays away for 10 s is UNFINISHED too: nothing
// in it can be played. The bot taps with the key, a press
// with no place on the screen, as a player's Space, Enter or controller A.
RaceOutcome PlayRace(engine::AutomationDriver& driver, BotPlayer& bot, double maxSeconds);

}  // namespace game
