// The cut outline of a world sprite as a fan of quads.
#include "frontend/sprite_geometry.h"

#include "engine/render/sprite_outline.h"
#include "engine/sprite/sprite.h"
#include "frontend/shape_atlas.h"
#include "frontend/ui_geometry.h"

namespace frontend {

void AppendSprite(const engine::SpriteDraw& draw, std::span<const engine::Vec3> clips,
                  ShapeAtlas* shapes, std::vector<engine::Vec2>& outline,
                  std::vector<SpriteVertex>& out) {
    if (draw.color.a <= 0) return;
    const engine::Sprite* sprite = draw.sprite;
    const ShapeField* field = nullptr;
    if (ShapeKindOf(sprite) == UiShapeKind::VECTOR) {
        field = shapes ? shapes->Field(*sprite) : nullptr;
        if (!field) return;
    }
    engine::SpriteOutline(draw, clips, outline);
    if (outline.empty()) return;
    const engine::Vec2 extent = draw.max - draw.min;
    // A plain rectangle has no sprite: its units are the quad's own.
    const engine::Vec2 spriteSize = sprite ? sprite->size : extent;
    const engine::Color& c = draw.color;
    const auto vertex = [&](const engine::Vec2& p) {
        const engine::Vec3 world = engine::Vec3(draw.world * engine::Vec4(p, 0.0f, 1.0f));
        const engine::Vec2 local = (p - draw.min) / extent * spriteSize;
        SpriteVertex v{};
        v.position[0] = world.x;
        v.position[1] = world.y;
        v.position[2] = world.z;
        v.local[0] = local.x;
        v.local[1] = local.y;
        v.color[0] = c.r;
        v.color[1] = c.g;
        v.color[2] = c.b;
        v.color[3] = c.a;
        v.shape[0] = static_cast<float>(ShapeKindOf(sprite));
        v.shape[1] = field ? field->spread : sprite ? sprite->cornerRadius : 0.0f;
        v.shape[2] = sprite ? sprite->thickness : 0.0f;
        v.size[0] = spriteSize.x;
        v.size[1] = spriteSize.y;
        if (field) {
            v.region[0] = field->uvMin.x;
            v.region[1] = field->uvMin.y;
            v.region[2] = field->uvMax.x;
            v.region[3] = field->uvMax.y;
        }
        return v;
    };
    // Quad k covers the fan's triangles (0, i, i + 1) and (0, i + 1, i + 2) for i = 2k + 1; an
    // odd last triangle repeats its final corner, leaving a second triangle of no area.
    const size_t n = outline.size();
    const SpriteVertex first = vertex(outline[0]);
    for (size_t i = 1; i + 1 < n; i += 2) {
        out.push_back(first);
        out.push_back(vertex(outline[i]));
        out.push_back(vertex(outline[i + 1]));
        out.push_back(vertex(outline[i + 2 < n ? i + 2 : i + 1]));
    }
}

}  // namespace frontend
