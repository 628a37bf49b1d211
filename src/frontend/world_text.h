// Glyph quads of the texts standing in the world, in world space for the glyph program.
#pragma once

#include <vector>

#include "engine/render/render_list.h"

namespace frontend {

class TextAtlas;

struct GlyphVertex {
    float position[3];
    float uv[2];
    float color[4];
};

// Lays the text out in its object's xy plane (readable from the object's -z side), the block's
// anchor on the object's origin.
void AppendWorldText(const engine::TextDraw& draw, TextAtlas& atlas, std::vector<GlyphVertex>& out);

}  // namespace frontend
