// Cutting a sprite's quad by half-planes (one Sutherland-Hodgman pass per line).
#include "engine/render/sprite_outline.h"

#include <cmath>

namespace engine {

void SpriteOutline(const SpriteDraw& draw, std::span<const Vec3> clips, std::vector<Vec2>& out) {
    out.assign({draw.min, {draw.max.x, draw.min.y}, draw.max, {draw.min.x, draw.max.y}});
    std::vector<Vec2> cut;
    for (const Vec3& line : clips) {
        const auto side = [&](const Vec2& p) { return line.x * p.x + line.y * p.y + line.z; };
        cut.clear();
        for (size_t i = 0; i < out.size(); ++i) {
            const Vec2& a = out[i];
            const Vec2& b = out[(i + 1) % out.size()];
            const float sa = side(a);
            const float sb = side(b);
            if (sa >= 0) cut.push_back(a);
            // Where the edge crosses the line, when its ends lie on either side.
            if ((sa >= 0) != (sb >= 0)) cut.push_back(a + (b - a) * (sa / (sa - sb)));
        }
        out.swap(cut);
    }
    // A box edge lying on a quad edge leaves a sliver of no area behind: nothing shows.
    float twiceArea = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        const Vec2& a = out[i];
        const Vec2& b = out[(i + 1) % out.size()];
        twiceArea += a.x * b.y - b.x * a.y;
    }
    const Vec2 extent = draw.max - draw.min;
    if (out.size() < 3 || !(std::abs(twiceArea) > 1e-6f * std::abs(extent.x * extent.y)))
        out.clear();
}

}  // namespace engine
