// Draw list items to UI quads.
#include "frontend/ui_geometry.h"

#include <algorithm>

#include "engine/sprite/sprite.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_alignment.h"
#include "frontend/shader_library.h"
#include "frontend/shape_atlas.h"
#include "frontend/text_atlas.h"
#include "frontend/text_layout.h"

namespace frontend {

namespace {

using engine::Vec2;

struct QuadStyle {
    float color[4];
    float rect[4];
    float border[4];
    float shape[4];
    float clip[4];
    float fill[4];
    float picture = 0.0f;
};

void PushQuad(std::vector<UiVertex>& out, Vec2 min, Vec2 max, Vec2 localMin, Vec2 localMax,
              const QuadStyle& s) {
    const Vec2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
    const Vec2 locals[4] = {{localMin.x, localMin.y},
                            {localMax.x, localMin.y},
                            {localMax.x, localMax.y},
                            {localMin.x, localMax.y}};
    for (int i = 0; i < 4; ++i) {
        UiVertex v{};
        v.position[0] = corners[i].x;
        v.position[1] = corners[i].y;
        v.local[0] = locals[i].x;
        v.local[1] = locals[i].y;
        std::copy(std::begin(s.color), std::end(s.color), v.color);
        std::copy(std::begin(s.rect), std::end(s.rect), v.rect);
        std::copy(std::begin(s.border), std::end(s.border), v.border);
        std::copy(std::begin(s.shape), std::end(s.shape), v.shape);
        std::copy(std::begin(s.clip), std::end(s.clip), v.clip);
        std::copy(std::begin(s.fill), std::end(s.fill), v.fill);
        v.picture[0] = s.picture;
        out.push_back(v);
    }
}

struct Border {
    float left, bottom, right, top;
};
Border SpriteBorder(const QuadStyle& s) {
    return {s.border[0], s.border[1], s.border[2], s.border[3]};
}

// How far an outline moves in sprite units per screen pixel, so its edge is smoothed over about
// one pixel: through the borders of a sliced image one sprite unit is one canvas unit (less when
// the rect is too small for them: both axes shrink alike), otherwise the sprite is stretched
// over the rect.
float SpriteUnitsPerPixel(const engine::UiRect& r, Vec2 spriteSize, const Border& b, float scale) {
    float perCanvasUnit = 1.0f;
    const float sumX = b.left + b.right;
    const float sumY = b.bottom + b.top;
    if (sumX > 0 || sumY > 0) {
        float k = 1.0f;
        if (sumX > 0) k = std::min(k, r.width / sumX);
        if (sumY > 0) k = std::min(k, r.height / sumY);
        perCanvasUnit = 1.0f / std::max(k, 1e-3f);
        // An axis without borders stretches the sprite as a simple image would.
        if (sumX <= 0)
            perCanvasUnit = std::max(perCanvasUnit, spriteSize.x / std::max(r.width, 1e-4f));
        if (sumY <= 0)
            perCanvasUnit = std::max(perCanvasUnit, spriteSize.y / std::max(r.height, 1e-4f));
    } else {
        perCanvasUnit = std::max(spriteSize.x / std::max(r.width, 1e-4f),
                                 spriteSize.y / std::max(r.height, 1e-4f));
    }
    return std::max(perCanvasUnit / std::max(scale, 1e-4f), 1e-4f);
}

void AppendImage(const engine::UiDrawItem& item, const engine::Sprite* sprite, float scale,
                 const float clip[4], ShapeAtlas* shapes, std::vector<UiVertex>& out) {
    const engine::UiRect& r = item.rect;
    if (r.width <= 0 || r.height <= 0 || item.color.a <= 0) return;
    // Waiting for its first frame: nothing yet, not a plain rectangle.
    if (!item.texture && item.image && item.image->texture) return;
    const ShapeField* field = nullptr;
    if (ShapeKindOf(sprite) == UiShapeKind::VECTOR) {
        field = shapes ? shapes->Field(*sprite) : nullptr;
        if (!field) return;
    }
    QuadStyle s{};
    s.picture = item.texture ? 1.0f : 0.0f;
    s.color[0] = item.color.r;
    s.color[1] = item.color.g;
    s.color[2] = item.color.b;
    s.color[3] = item.color.a;
    const Vec2 spriteSize = sprite ? sprite->size : Vec2(r.width, r.height);
    s.rect[0] = r.width;
    s.rect[1] = r.height;
    s.rect[2] = spriteSize.x;
    s.rect[3] = spriteSize.y;
    const engine::Image* image = item.image;
    // A vector sprite stretches over the rect: its field is not sliced.
    if (sprite && !field && image && image->type == engine::ImageType::SLICED) {
        s.border[0] = sprite->border.left;
        s.border[1] = sprite->border.bottom;
        s.border[2] = sprite->border.right;
        s.border[3] = sprite->border.top;
    }
    s.shape[0] = static_cast<float>(ShapeKindOf(sprite));
    s.shape[1] = sprite ? sprite->cornerRadius : 0.0f;
    s.shape[2] = sprite ? sprite->thickness : 0.0f;
    s.shape[3] = SpriteUnitsPerPixel(r, spriteSize, SpriteBorder(s), scale);
    if (field) {
        s.shape[1] = field->spread;
        s.border[0] = field->uvMin.x;
        s.border[1] = field->uvMin.y;
        s.border[2] = field->uvMax.x;
        s.border[3] = field->uvMax.y;
    }
    s.fill[0] = -1.0f;
    if (image && image->type == engine::ImageType::FILLED) {
        if (image->fillAmount <= 0) return;
        s.fill[0] = static_cast<float>(image->fillMethod);
        s.fill[1] = std::min(image->fillAmount, 1.0f);
        s.fill[2] = static_cast<float>(image->fillOrigin);
        s.fill[3] = image->fillClockwise ? 1.0f : 0.0f;
    }
    std::copy(clip, clip + 4, s.clip);
    PushQuad(out, r.Min() * scale, r.Max() * scale, {0, 0}, {r.width, r.height}, s);
}

// How far out of the letters an outline may reach, in distance-field units (0.5 is the whole
// spread): the last stretch of the field is too coarse to draw a clean edge on.
constexpr float MAX_OUTLINE_FIELD = 0.38f;

void AppendText(const engine::UiDrawItem& item, TextAtlas& atlas, float scale, const float clip[4],
                std::vector<UiVertex>& out) {
    const engine::Text* text = item.text;
    if (!text || text->text.empty() || item.color.a <= 0 || text->fontSize <= 0) return;
    const engine::UiRect& r = item.rect;
    const Vec2 align = engine::AlignmentPoint(text->alignment);
    TextStyle style;
    style.size = text->fontSize;
    style.bold = text->bold;
    style.maxWidth = std::max(r.width, 0.0f);
    style.alignX = align.x;
    const TextLayout layout = LayOutText(atlas, DecodeUtf8(text->text), style);
    const Vec2 origin(r.x, r.y + layout.size.y + (r.height - layout.size.y) * align.y);

    QuadStyle s{};
    s.color[0] = item.color.r;
    s.color[1] = item.color.g;
    s.color[2] = item.color.b;
    s.color[3] = item.color.a;
    s.shape[0] = static_cast<float>(UiShapeKind::GLYPH);
    // The field spans ±SPREAD atlas pixels over 0..1; at this size one screen pixel covers
    // PIXELS_PER_EM / (font size in pixels) atlas pixels.
    const float atlasPixelsPerPixel =
        static_cast<float>(TextAtlas::PIXELS_PER_EM) / std::max(text->fontSize * scale, 1e-3f);
    s.shape[3] = std::max(0.7f * atlasPixelsPerPixel / (2.0f * TextAtlas::SPREAD), 1e-3f);
    // The outline rides in the glyph's unused border: its colour, and in the shape's second
    // slot how far out (in field units) it reaches. The field only spans SPREAD pixels past the
    // outline, so the rim is capped a little inside that.
    if (text->outlineColor.a > 0.0f && text->outlineWidth > 0.0f) {
        const float atlasPixels = text->outlineWidth * static_cast<float>(TextAtlas::PIXELS_PER_EM) /
                                  std::max(text->fontSize, 1e-3f);
        s.shape[1] = std::min(atlasPixels / (2.0f * TextAtlas::SPREAD), MAX_OUTLINE_FIELD);
        s.border[0] = text->outlineColor.r;
        s.border[1] = text->outlineColor.g;
        s.border[2] = text->outlineColor.b;
        s.border[3] = text->outlineColor.a * item.color.a;
    }
    s.fill[0] = -1.0f;
    std::copy(clip, clip + 4, s.clip);
    for (const PlacedGlyph& g : layout.glyphs)
        PushQuad(out, (origin + g.min) * scale, (origin + g.max) * scale, g.uvMin, g.uvMax, s);
}

}  // namespace

UiShapeKind ShapeKindOf(const engine::Sprite* sprite) {
    if (!sprite) return UiShapeKind::RECT;
    switch (sprite->shape) {
        case engine::SpriteShape::ROUNDED_RECT:
            return UiShapeKind::ROUNDED_RECT;
        case engine::SpriteShape::CIRCLE:
            return UiShapeKind::CIRCLE;
        case engine::SpriteShape::RING:
            return UiShapeKind::RING;
        case engine::SpriteShape::VECTOR:
            return UiShapeKind::VECTOR;
        default:
            return UiShapeKind::RECT;
    }
}

void AppendUiQuads(const engine::UiDrawList& list, const engine::Screen& screen, UiAtlases atlases,
                   std::vector<UiVertex>& out, std::vector<UiPictureRun>* runs) {
    const float scale = engine::CanvasScaleFactor(screen);
    if (runs) {
        runs->clear();
        runs->push_back({out.size() / 4, 0, nullptr});
    }
    for (const engine::UiDrawItem& item : list.items) {
        if (item.clip.width <= 0 || item.clip.height <= 0) continue;
        const float clip[4] = {item.clip.x * scale, item.clip.y * scale,
                               (item.clip.x + item.clip.width) * scale,
                               (item.clip.y + item.clip.height) * scale};
        if (item.kind == engine::UiDrawKind::TEXT) {
            if (atlases.text) AppendText(item, *atlases.text, scale, clip, out);
            continue;
        }
        const size_t before = out.size() / 4;
        AppendImage(item, item.sprite, scale, clip, atlases.shapes, out);
        if (runs && item.texture && out.size() / 4 > before) {
            UiPictureRun& run = runs->back();
            if (run.picture && run.picture != item.texture) {
                run.quadCount = before - run.firstQuad;
                runs->push_back({before, 0, item.texture});
            } else {
                run.picture = item.texture;
            }
        }
    }
    if (runs) runs->back().quadCount = out.size() / 4 - runs->back().firstQuad;
}

unsigned UiFeaturesOf(std::span<const UiVertex> vertices) {
    unsigned features = 0;
    for (size_t v = 0; v < vertices.size(); v += 4) {
        const UiVertex& q = vertices[v];
        const auto kind = static_cast<UiShapeKind>(static_cast<int>(q.shape[0]));
        if (q.picture[0] > 0.5f) features |= ui_feature::PICTURES;
        if (kind == UiShapeKind::VECTOR) features |= ui_feature::FIELDS;
        if (kind == UiShapeKind::GLYPH && q.shape[1] > 0.0f) features |= ui_feature::OUTLINES;
        if (q.fill[0] > 1.5f) features |= ui_feature::RADIAL_FILLS;
    }
    return features;
}

}  // namespace frontend
