// Baking and placing vector sprite fields.
#include "frontend/shape_atlas.h"

#include <algorithm>
#include <cmath>

namespace frontend {

const ShapeField* ShapeAtlas::Field(const engine::Sprite& sprite) {
    if (sprite.shape != engine::SpriteShape::VECTOR || !sprite.vector) return nullptr;
    // The same shape at two sizes has two keys, and so two fields.
    const Key key{sprite.vector.get(), {sprite.size.x, sprite.size.y}};
    if (const auto it = fields_.find(key); it != fields_.end())
        return it->second.field ? &*it->second.field : nullptr;

    // Stored before placing, so a sprite that finds no room leaves an empty entry and later calls
    // return null without trying again. std::map does not move its entries, so returned pointers
    // survive later insertions.
    Entry& entry = fields_[key];
    entry.shape = sprite.vector;
    // Texels at one scale on both axes, so a texel's distance means the same either way.
    const float texelsPerUnit = FIELD_TEXELS / std::max(sprite.size.x, sprite.size.y);
    // A sprite of 2 by 1 units has 96 texels per unit: 192 by 96 texels, with a spread of 12 / 96
    // = 0.125 units. A very thin side still gets one texel.
    const int width = std::max(1, static_cast<int>(std::lround(sprite.size.x * texelsPerUnit)));
    const int height = std::max(1, static_cast<int>(std::lround(sprite.size.y * texelsPerUnit)));
    int x = 0;
    int y = 0;
    if (!page_.Place(width, height, x, y)) return nullptr;
    ShapeField field;
    field.spread = SPREAD_TEXELS / texelsPerUnit;
    const std::vector<uint8_t> texels =
        engine::BakeDistanceField(*sprite.vector, sprite.size, width, height, field.spread);
    page_.Write(x, y, width, height, texels.data(), width);
    // Both axes divide by the page's width, so these stay valid when the page gains rows; v is 1.5
    // at row 1536.
    field.uvMin =
        engine::Vec2(static_cast<float>(x), static_cast<float>(y)) / static_cast<float>(SIZE);
    field.uvMax = engine::Vec2(static_cast<float>(x + width), static_cast<float>(y + height)) /
                  static_cast<float>(SIZE);
    entry.field = field;
    return &*entry.field;
}

}  // namespace frontend
