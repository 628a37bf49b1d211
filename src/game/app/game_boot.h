// Puts the game into a fresh World: the objects the game starts from.
#pragma once

namespace engine {
class World;
}

namespace game {

// The exit code of a run whose boot stopped because a required screen template is missing.
inline constexpr int EXIT_MISSING_SCREEN = 3;

// Creates the game's start-up objects in `world`; the boot sequence then runs on the frames.
void Boot(engine::World& world);

// What the process should exit with as far as the game is concerned: 0, or
// EXIT_MISSING_SCREEN once a boot has stopped for a missing screen (the boot also asks to
// quit, so the frame loop ends on its own).
int ExitCode();

}  // namespace game
