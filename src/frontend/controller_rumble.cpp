// SDL rumble.
#include "frontend/controller_rumble.h"

#include <SDL.h>

#include "frontend/game_controllers.h"

namespace frontend {

void ControllerRumble::Vibrate(int milliseconds) {
    for (SDL_GameController* c : controllers_.Open()) {
        if (!SDL_GameControllerHasRumble(c)) continue;
        // A phone buzz is one strong motor; the low-frequency one carries it on a pad.
        SDL_GameControllerRumble(c, 0xFFFF, 0xC000, static_cast<Uint32>(milliseconds));
    }
}

}  // namespace frontend
