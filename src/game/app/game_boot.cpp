#include "game/app/game_boot.h"

#include "engine/world.h"

namespace game {

void Boot(engine::World& world) {
    // The game's managers arrive with the session and screen subsystems; until then the world
    // starts empty.
    (void)world;
}

}  // namespace game
