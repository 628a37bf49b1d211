// The distance fields of vector sprites (engine/sprite/vector_shape.h), baked on a sprite's
// first use into one atlas page, so any number of them draw from one texture. The page is SIZE
// texels wide and holds the rows its fields reach, up to MAX_ROWS (a hundred icons).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/math.h"
#include "engine/sprite/sprite.h"
#include "frontend/atlas_page.h"

namespace frontend {

// Where a sprite's field lies in the page: the sprite's lower-left corner at `uvMin`, its
// upper-right at `uvMax`; a texel's distance is engine::FieldDistance(texel, spread).
struct ShapeField {
    engine::Vec2 uvMin{0.0f};
    engine::Vec2 uvMax{0.0f};
    float spread = 0.0f;  // sprite units
};

class ShapeAtlas {
public:
    static constexpr int SIZE = 1024;         // texels across the page; uv is texels / SIZE
    static constexpr int FIRST_ROWS = 256;    // rows held before a field needs more: one shelf
    static constexpr int MAX_ROWS = 4096;     // rows the page may grow to
    static constexpr int FIELD_TEXELS = 192;  // along a field's longer side
    static constexpr int SPREAD_TEXELS = 12;  // distance field either side of an outline

    // The field of a vector sprite, baked now when it is new; null for other sprites and when
    // the page has no room left (the sprite is then not drawn).
    const ShapeField* Field(const engine::Sprite& sprite);
    AtlasPage& Page() { return page_; }

private:
    struct Entry {
        std::shared_ptr<const engine::VectorShape> shape;  // held, so its address stays its own
        std::optional<ShapeField> field;
    };
    using Key = std::pair<const engine::VectorShape*, std::pair<float, float>>;
    std::map<Key, Entry> fields_;
    AtlasPage page_{SIZE, FIRST_ROWS, MAX_ROWS, "The shape atlas is full; further vector sprites are not drawn"};
};

}  // namespace frontend
