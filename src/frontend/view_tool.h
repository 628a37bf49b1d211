// `tideline view PATH`: shows one template, material, animation controller or sprite of the
// resource folder under an orbit camera, to look at content without playing up to it.
//
//   drag / arrow keys: turn        wheel: zoom
//   N / P: next / previous animation state        R: replay the state
#pragma once

#include <string>

#include "frontend/frame_loop.h"
#include "frontend/view_extras.h"

namespace engine {
class GameObject;
class Template;
class World;
}  // namespace engine

namespace frontend {

class GameControllers;
class GlRenderer;
class SdlWindow;

// Puts what `path` names into `world` (with a light and a sky when it brings none, and a camera
// framing it), adds the extras (`onWater`: a pool surface at the game's water line under a template placed
// as authored), and runs the frame loop. Exit code: 0, 1 when a screenshot
// fails, 2 when the path or an extra names nothing viewable or an extra is malformed.
// Creates the template as the view shows it: as authored, except that a root authored inactive
// (a screen its manager would open) is switched on.
engine::GameObject* InstantiateForView(engine::World& world, const engine::Template& asset);

int RunViewTool(SdlWindow& window, GlRenderer& renderer, GameControllers& controllers,
                engine::World& world, const std::string& path, const ViewExtras& extras,
                LoopOptions loop);

}  // namespace frontend
