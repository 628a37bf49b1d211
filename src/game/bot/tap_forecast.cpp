// The grade a tap made now would get, one frame before it is read.
#include "game/bot/tap_forecast.h"

#include "engine/scene/game_object.h"
#include "game/player/move_tap.h"
#include "game/player/target.h"
#include "game/session/game_manager.h"

namespace game {

TapForecast ForecastTap(const MoveTap& move, const Target* target) {
    TapForecast forecast;
    if (!target || !target->gameObject->ActiveInHierarchy()) return forecast;
    if (const GameManager* session = GameManager::Instance();
        !session || session->isGameEnded || session->isGamePaused)
        return forecast;
    forecast.read = true;
    // A whole rise and fall went by without a tap: the step breaks the combo, which puts the mask
    // at the bottom, before it reads the tap.
    const bool missedCycle = !target->onStart && move.combo() > 0;
    forecast.grade = missedCycle ? 0.0f : target->LocalPosInPercent();
    return forecast;
}

Target* IndicatorOf(const MoveTap& move) {
    return move.gameObject->GetComponentInChildren<Target>(true);
}

}  // namespace game
