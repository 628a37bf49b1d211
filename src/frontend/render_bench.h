// `tideline --bench-render`: a fixed heavy frame (a six-swimmer race: swimmers, lane ropes,
// pool, water, props, 300 particles, trails and a full race UI) drawn for a few seconds, then
// the same triangles merged into one static buffer drawn with one call: the floor any renderer
// of this scene would pay. Prints both, with the renderer's own CPU time and its draw calls.
#pragma once

#include <string>

namespace engine {
class World;
}

namespace frontend {

class GlRenderer;
class SdlWindow;

// Builds the scene in `world` (fresh), measures for twice `secondsPerPhase`, prints the
// figures, and writes the last frame to `screenshot` when one is named. Exit code 0, or 1 when
// the screenshot cannot be written.
int RunRenderBench(SdlWindow& window, GlRenderer& renderer, engine::World& world,
                   const std::string& screenshot = {}, double secondsPerPhase = 4.0);

// The benchmark scene alone, for tests and the view of it.
void BuildBenchScene(engine::World& world);

}  // namespace frontend
