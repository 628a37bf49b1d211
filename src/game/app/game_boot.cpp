#include "game/app/game_boot.h"

#include "engine/world.h"
#include "game/screens/ui_manager.h"

namespace game {

void Boot(engine::World& world) {
    // The game scene arrives with the session subsystem; until then the world starts empty.
    (void)world;
}

int ExitCode() { return UIManager::bootFailed ? EXIT_MISSING_SCREEN : 0; }

}  // namespace game
