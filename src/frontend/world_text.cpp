// TextMesh layout in object space, then carried to the world.
#include "frontend/world_text.h"

#include "engine/render/text_mesh.h"
#include "frontend/text_atlas.h"
#include "frontend/text_layout.h"

namespace frontend {

// Adds four vertices per glyph to the end of `out` and leaves what is there, so several texts can
// share one buffer.
void AppendWorldText(const engine::TextDraw& draw, TextAtlas& atlas,
                     std::vector<GlyphVertex>& out) {
    const engine::TextMesh* text = draw.source;
    if (!text || text->text.empty()) return;
    TextStyle style;
    // LineHeight is the distance between baselines at a line spacing of 1.
    style.size = text->LineHeight() / atlas.LineHeight();
    style.lineSpacing = text->lineSpacing;
    // Turns the alignment's number into a fraction: 0, 1 and 2 become 0, 0.5 and 1.
    style.alignX = static_cast<float>(static_cast<int>(text->alignment)) * 0.5f;
    const TextLayout layout = LayOutText(atlas, DecodeUtf8(text->text), style);
    const engine::Vec2 anchor = text->AnchorPoint();
    // The block runs down from y = 0 to -size.y. For a 4 by 2 block anchored at (0.5, 0.5) the
    // shift is (2, -1), its middle, which subtracting moves to the origin.
    const engine::Vec2 shift(anchor.x * layout.size.x, -layout.size.y + anchor.y * layout.size.y);
    const engine::Color& c = text->color;
    for (const PlacedGlyph& g : layout.glyphs) {
        const engine::Vec2 lo = g.min - shift;
        const engine::Vec2 hi = g.max - shift;
        // `corners` and `uvs` go round the quad in the same order, since the loop pairs them by
        // index.
        const engine::Vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        const engine::Vec2 uvs[4] = {{g.uvMin.x, g.uvMin.y},
                                     {g.uvMax.x, g.uvMin.y},
                                     {g.uvMax.x, g.uvMax.y},
                                     {g.uvMin.x, g.uvMax.y}};
        for (int i = 0; i < 4; ++i) {
            // The w of 1 lets the matrix's translation apply.
            const engine::Vec4 p = draw.world * engine::Vec4(corners[i], 0.0f, 1.0f);
            out.push_back({{p.x, p.y, p.z}, {uvs[i].x, uvs[i].y}, {c.r, c.g, c.b, c.a}});
        }
    }
}

}  // namespace frontend
