// The part of a world sprite that shows: its quad cut by the lines of its masks, as a convex
// polygon in the sprite's plane. The front end draws this; tests read it.
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_list.h"

namespace engine {

// Fills `out` with the polygon's corners in the sprite's plane (the units of draw.min and
// draw.max), counterclockwise as seen from the sprite's front (for a positive size), starting from
// the quad's lower left when it is not cut away; empty when nothing shows. `clips` is
// RenderList::ClipsOf(draw).
void SpriteOutline(const SpriteDraw& draw, std::span<const Vec3> clips, std::vector<Vec2>& out);

}  // namespace engine
