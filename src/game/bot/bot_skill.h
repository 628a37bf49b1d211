// How well the bot plays: the noise on its tap moment and how it reacts to hazards it sees.
//
// The model. Each indicator cycle the bot aims its tap at the moment the indicator stands at its
// top (the best grade), shifted by an error drawn from a normal distribution with `tapNoise`
// as its standard deviation (cut at three deviations), and taps in the frame nearest that
// moment. With `missChance` it lets a cycle pass without tapping. A hazard that comes into the
// camera's view is acted on `reaction` seconds later, if it is noticed at all (`noticeChance`,
// drawn once per hazard); the bot then holds its taps while a noticed hazard is, or is about to
// be, in its lane beyond where the stroke under way stops and within the reach of its next
// strokes (see BotPlayer). A hazard already level with the swimmer, or that the stroke under way
// carries it to, is no reason to hold: a hold cannot undo that stroke and only waits for the
// hit, so the bot swims on. Nor is one deep under the lane, below a diver's reach.
//
// The alert sign makes a startled player hold for `alertHold` seconds, or until it can see what
// the sign announced; never when it has just passed a hazard in its lane, which the sign can
// only mean is coming after it from behind. The named skills do not startle: with nothing yet in
// sight a hold cannot stop the stroke under way, it lands the swimmer where the announced boat or
// shark crosses, and the idle cycle breaks the combo that outruns a chasing shark.
//
// Rivals: the bot does not weigh them. They keep to their own lanes, so none is ever a reason
// to hold, and a hold is only taken where the lane ahead would end the run, which loses a race
// as surely as a rival at the finish: no rival's lead is worth swimming into a hazard.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace game {

struct BotSkill {
    std::string_view name;
    float tapNoise = 0.0f;      // seconds, standard deviation of the tap moment
    float missChance = 0.0f;    // per indicator cycle
    float reaction = 0.0f;      // seconds from seeing a hazard to acting on it
    float noticeChance = 1.0f;  // per hazard
    float alertHold = 0.0f;     // seconds of holding taps when the alert sign shows (startled)
};

// perfect: at the top of every rise, sees everything at once. good: within about ±0.05 s,
// reacts in 0.3 s. poor: within about ±0.25 s (often outside the good window, at times below a
// fair grade), lets one cycle in twelve pass, notices two hazards in three, late. None startles
// at the alert sign.
inline constexpr std::array<BotSkill, 3> BOT_SKILLS = {{
    {"perfect", 0.0f, 0.0f, 0.1f, 1.0f, 0.0f},
    {"good", 0.045f, 0.0f, 0.3f, 1.0f, 0.0f},
    {"poor", 0.25f, 0.08f, 0.6f, 0.6f, 0.0f},
}};

// The skill of that name, or nothing.
std::optional<BotSkill> FindBotSkill(std::string_view name);

}  // namespace game
