// Puts the game into a fresh World: the game scene, whose screen manager then runs the boot
// sequence on the frames.
#pragma once

#include <string_view>

namespace engine {
class World;
}

namespace game {

// The template of the one game scene. Its root only holds the scene's objects.
inline constexpr std::string_view SCENE_PATH = "Scenes/Game";

// The exit code of a run that could not start: the game scene, or a screen template its
// screen manager requires, is missing.
inline constexpr int EXIT_MISSING_CONTENT = 3;

// Creates the game scene's objects as roots of `world`'s scene. A missing scene template is
// one error line and a quit request.
void Boot(engine::World& world);

// What the process should exit with as far as the game is concerned: 0, or
// EXIT_MISSING_CONTENT once a boot could not start (the game has also asked to quit, so the
// frame loop ends on its own).
int ExitCode();

}  // namespace game
