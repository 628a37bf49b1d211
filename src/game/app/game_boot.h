// Puts the game into a fresh World: the objects the game starts from.
#pragma once

namespace engine {
class World;
}

namespace game {

// Creates the game's start-up objects in `world`; the boot sequence then runs on the frames.
void Boot(engine::World& world);

}  // namespace game
