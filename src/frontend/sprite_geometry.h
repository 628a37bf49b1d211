// World sprites as vertices for the sprite program: the part of each sprite its masks leave, in
// world space, as quads of four vertices (a cut polygon becomes a fan of them).
#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_list.h"

namespace frontend {

struct SpriteVertex {
    float position[3];  // world
    float local[2];     // sprite units from the sprite's lower-left corner
    float color[4];
    // UiShapeKind, corner radius (a vector sprite's field spread), ring thickness, unused
    float shape[4];
    float size[2];    // the sprite's size in sprite units
    float region[4];  // a vector sprite's field in the shape atlas: uv lower-left, upper-right
};

class ShapeAtlas;

// Appends the quads of `draw`: none when its masks cut it away or it is fully transparent, nor
// for a vector sprite without a shape atlas or room in it. `clips` is RenderList::ClipsOf(draw);
// `outline` is scratch storage, kept for the next call.
void AppendSprite(const engine::SpriteDraw& draw, std::span<const engine::Vec3> clips,
                  ShapeAtlas* shapes, std::vector<engine::Vec2>& outline,
                  std::vector<SpriteVertex>& out);

}  // namespace frontend
