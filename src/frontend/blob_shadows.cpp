// Blob placement from world bounds alone: no shadow maps on phones.
#include "frontend/blob_shadows.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

constexpr float MAX_OPACITY = 0.5f;
// Past the object's bounds, so the darkening shows around its foot.
constexpr float SPREAD = 1.5f;
constexpr float LIFT = 0.01f;  // above the surface, against z-fighting
// A body wholly under water shows through it as a dark shape of its own size, fainter the
// deeper it is, and gone at this depth below the surface.
constexpr float SUBMERGED_OPACITY = 0.5f;
constexpr float SUBMERGED_SPREAD = 1.1f;
constexpr float SUBMERGED_FADE_DEPTH = 4.0f;
// Parts that graze the surface from below (a swimmer's legs, a pulling arm) make no shape: the
// shape grows in as the part's top goes from the first depth to the second.
constexpr float SUBMERGED_SHOWS_FROM = 0.15f;
constexpr float SUBMERGED_SHOWS_FULLY = 0.5f;

float Footprint(const engine::Bounds& b) { return b.extents.x * b.extents.z; }

float Top(const engine::Bounds& b) { return b.center.y + b.extents.y; }

bool Covers(const engine::Bounds& surface, const engine::Bounds& caster) {
    return std::abs(caster.center.x - surface.center.x) <= surface.extents.x &&
           std::abs(caster.center.z - surface.center.z) <= surface.extents.z;
}

bool IsWater(const engine::RenderItem& item) {
    return item.material && item.material->shader == engine::ShaderKind::WATER;
}

}  // namespace

void FindShadowBlobs(std::span<const engine::RenderItem> opaque,
                     std::span<const engine::RenderItem> transparent,
                     std::vector<ShadowBlob>& out) {
    out.clear();
    // Surfaces biggest first: each caster only looks at the ones big enough for it.
    struct Surface {
        const engine::RenderItem* item;
        float footprint;
    };
    std::vector<Surface> surfaces;
    surfaces.reserve(opaque.size() + transparent.size());
    for (const engine::RenderItem& s : opaque) surfaces.push_back({&s, Footprint(s.worldBounds)});
    for (const engine::RenderItem& s : transparent)
        surfaces.push_back({&s, Footprint(s.worldBounds)});
    std::sort(surfaces.begin(), surfaces.end(),
              [](const Surface& a, const Surface& b) { return a.footprint > b.footprint; });

    for (const engine::RenderItem& caster : opaque) {
        if (!caster.castShadow) continue;
        const engine::Bounds& cb = caster.worldBounds;
        const float bottom = cb.center.y - cb.extents.y;
        const float tolerance = cb.extents.y * 0.1f;
        // A surface must be clearly bigger than the caster, or a swimmer's arm would drop its
        // shadow onto the swimmer's own body.
        const float minFootprint = std::max(Footprint(cb) * 2.0f, 1e-6f);
        bool found = false;
        float ground = 0.0f;
        // The highest water surface the caster lies wholly under, if any: the one a look from
        // above meets first (a sea's outer planes lie lower than its lane's water).
        const engine::RenderItem* above = nullptr;
        for (const Surface& surface : surfaces) {
            if (surface.footprint < minFootprint) break;
            if (surface.item == &caster) continue;
            const engine::Bounds& sb = surface.item->worldBounds;
            if (!Covers(sb, cb)) continue;
            const float top = Top(sb);
            if (top > Top(cb)) {
                if (IsWater(*surface.item) && (!above || top > Top(above->worldBounds)))
                    above = surface.item;
                continue;
            }
            if (top > bottom + tolerance) continue;
            if (!found || top > ground) ground = top;
            found = true;
        }

        if (above) {
            // Seen through the water, not cast on it. Its swell rises above the surface's flat
            // bounds, so the shape lies on the crests.
            const float surface = Top(above->worldBounds);
            const float depth = surface - cb.center.y;
            const float growIn = std::clamp((surface - Top(cb) - SUBMERGED_SHOWS_FROM) /
                                                (SUBMERGED_SHOWS_FULLY - SUBMERGED_SHOWS_FROM),
                                            0.0f, 1.0f);
            const float fade = growIn * std::clamp(1.0f - depth / SUBMERGED_FADE_DEPTH, 0.0f, 1.0f);
            if (fade <= 0.0f) continue;
            ShadowBlob blob;
            blob.center = {cb.center.x, surface + above->material->water.waveAmplitude + LIFT,
                           cb.center.z};
            blob.radius = {std::max(cb.extents.x, 0.05f) * SUBMERGED_SPREAD,
                           std::max(cb.extents.z, 0.05f) * SUBMERGED_SPREAD};
            blob.opacity = SUBMERGED_OPACITY * fade;
            blob.submerged = true;
            out.push_back(blob);
            continue;
        }
        if (!found) continue;

        const float size = std::max(cb.extents.x, cb.extents.z);
        const float height = std::max(bottom - ground, 0.0f);
        const float fade = std::clamp(1.0f - height / std::max(4.0f * size, 0.5f), 0.0f, 1.0f);
        if (fade <= 0.0f) continue;
        ShadowBlob blob;
        blob.center = {cb.center.x, ground + LIFT, cb.center.z};
        blob.radius = {std::max(cb.extents.x, 0.05f) * SPREAD,
                       std::max(cb.extents.z, 0.05f) * SPREAD};
        blob.opacity = MAX_OPACITY * fade;
        out.push_back(blob);
    }
    std::stable_sort(out.begin(), out.end(), [](const ShadowBlob& a, const ShadowBlob& b) {
        return a.radius.x * a.radius.y > b.radius.x * b.radius.y;
    });
}

}  // namespace frontend
