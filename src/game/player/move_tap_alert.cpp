// The swimmer's danger sign, raised by the traps that send something at it.
#include "engine/scene/game_object.h"
#include "game/player/move_tap.h"
#include "game/session/game_manager.h"

// The sign hides itself at the end of its animation.
void MoveTap::EnableAlert() {
    const GameManager* session = GameManager::Instance();
    if (init || !session || !session->isGameStarted || session->isGameEnded ||
        session->isGamePaused)
        return;
    Show(alert, true);
    PlaySound(Enums::SFX::DANGER);
}
