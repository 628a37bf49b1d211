// Places the glyphs of a text block: lines broken at newlines and, given a width, between
// words; each line aligned left, centre or right inside the block.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace frontend {

class TextAtlas;

struct TextStyle {
    float size = 1.0f;  // the em size in output units
    bool bold = false;
    float lineSpacing = 1.0f;  // times the font's line height
    float maxWidth = 0.0f;     // wrap lines longer than this; 0 never wraps
    float alignX = 0.0f;       // 0 left, 0.5 centre, 1 right
};

struct PlacedGlyph {
    engine::Vec2 min{0.0f};  // lower-left
    engine::Vec2 max{0.0f};
    engine::Vec2 uvMin{0.0f};  // at `min`
    engine::Vec2 uvMax{0.0f};
};

// Output units, y up; the block's upper-left corner is the origin, so lines run down into
// negative y. `size` is the block's extent: its widest line and all its lines' height.
struct TextLayout {
    std::vector<PlacedGlyph> glyphs;
    engine::Vec2 size{0.0f};
    int lines = 0;
};

TextLayout LayOutText(TextAtlas& atlas, std::u32string_view text, const TextStyle& style);

}  // namespace frontend
