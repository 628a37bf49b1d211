// Billboards, ribbons and shadow quads.
#include "frontend/effect_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace frontend {

namespace {

using engine::Vec3;

// A STAR with a rim of 0.5 is coded 4 + 0.245 = 4.245, and a full rim gives 4.49, so even rounding
// to the nearest whole number still finds the shape.
void Push(std::vector<EffectVertex>& out, const Vec3& p, float u, float v, EffectShape shape,
          const engine::Color& c, float rim = 0.0f) {
    // The rim rides in the fraction, kept below one half so the whole part stays the shape.
    const float code = static_cast<float>(shape) + 0.49f * std::clamp(rim, 0.0f, 1.0f);
    out.push_back({{p.x, p.y, p.z}, {u, v, code}, {c.r, c.g, c.b, c.a}});
}

EffectShape ParticleShapeOf(const engine::Material& material) {
    // Older content squares its particles through a tiled pattern.
    if (material.pattern == engine::SurfacePattern::CHECKER ||
        material.pattern == engine::SurfacePattern::TILES)
        return EffectShape::SQUARE;
    switch (material.particleShape) {
        case engine::ParticleShape::SQUARE:
        case engine::ParticleShape::PAPER: return EffectShape::SQUARE;
        case engine::ParticleShape::STAR: return EffectShape::STAR;
        case engine::ParticleShape::SOFT_DISC: break;
    }
    // Reached by SOFT_DISC through its break and by a value outside the listed cases.
    return EffectShape::SOFT_DISC;
}

engine::Color Multiply(const engine::Color& a, const engine::Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// Quads go behind whatever `out` already holds, so a caller finds where its own begin from the
// size before the call divided by 4. The material pointer must not be null, even for a draw
// without particles.
void AppendParticles(const engine::ParticleDraw& draw, const Vec3& cameraRight,
                     const Vec3& cameraUp, std::vector<EffectVertex>& out) {
    const engine::Material& material = *draw.material;
    const EffectShape shape = ParticleShapeOf(material);
    const bool paper = material.particleShape == engine::ParticleShape::PAPER;
    const float rim = material.particleEdge;
    // A local-space system's object scale grows its particles too.
    const float scale = (glm::length(Vec3(draw.world[0])) + glm::length(Vec3(draw.world[1])) +
                         glm::length(Vec3(draw.world[2]))) /
                        3.0f;
    out.reserve(out.size() + draw.particles.size() * 4);
    for (const engine::Particle& p : draw.particles) {
        const Vec3 center = Vec3(draw.world * engine::Vec4(p.position, 1.0f));
        // The quad is spanned by the camera's axes and not by the system's matrix, so the matrix's
        // scale reaches it only as the average over the three axes. Scales of 1, 2 and 3 average
        // to 2, and a particle of size 0.5 then gets a half width of 0.5.
        const float half = p.size * scale * 0.5f;
        const float angle = p.rotation * engine::DEG_TO_RAD;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        // A card flips about its long axis a little faster than it turns, never to a bare line.
        const float width = paper ? 0.15f + 0.85f * std::abs(std::cos(angle * 2.3f)) : 1.0f;
        // Both axes turn by the same angle and stay perpendicular: at 90 degrees `right` becomes
        // the camera's up and `up` becomes minus the camera's right. The paper factor, between
        // 0.15 and 1, touches `right` alone, so a card keeps its length.
        const Vec3 right = (cameraRight * c + cameraUp * s) * half * width;
        const Vec3 up = (cameraUp * c - cameraRight * s) * half;
        const engine::Color color = Multiply(p.color, material.color);
        Push(out, center - right - up, -1, -1, shape, color, rim);
        Push(out, center + right - up, 1, -1, shape, color, rim);
        Push(out, center + right + up, 1, 1, shape, color, rim);
        Push(out, center - right + up, -1, 1, shape, color, rim);
    }
}

void AppendTrail(const engine::TrailDraw& draw, const Vec3& cameraPosition,
                 std::vector<EffectVertex>& out) {
    const engine::TrailRenderer* trail = draw.source;
    if (!trail || draw.points.empty()) return;
    const engine::Color tint = draw.material->color;

    struct Sample {
        Vec3 position;
        float age;
    };
    std::vector<Sample> samples;
    samples.reserve(draw.points.size() + 1);
    for (const engine::TrailPoint& p : draw.points) samples.push_back({p.position, p.age});
    // The head is the newest sample, at age 0. It is left out when the last point already lies on
    // it, since a segment without length has no direction to build an edge from.
    if (glm::length(draw.head - samples.back().position) > 1e-4f)
        samples.push_back({draw.head, 0.0f});
    if (samples.size() < 2) return;

    // Each sample's two edge points, the ribbon turned so its flat side faces the camera.
    std::vector<Vec3> left(samples.size());
    std::vector<Vec3> right(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // An inner sample takes its direction from both neighbours and has one pair of edge
        // points, which the segments on either side share, so the ribbon has no gap at a bend. The
        // end samples use their single neighbour.
        const Vec3 before = samples[i > 0 ? i - 1 : i].position;
        const Vec3 after = samples[i + 1 < samples.size() ? i + 1 : i].position;
        Vec3 along = after - before;
        const Vec3 toCamera = cameraPosition - samples[i].position;
        Vec3 side = glm::cross(along, toCamera);
        // Looking straight along the ribbon makes the cross product vanish, and normalizing it
        // would divide by zero. World up stands in for the view direction, and the x axis when the
        // ribbon is vertical or has no length.
        if (glm::length(side) < 1e-6f) side = glm::cross(along, Vec3(0, 1, 0));
        if (glm::length(side) < 1e-6f) side = Vec3(1, 0, 0);
        side = glm::normalize(side) * (trail->WidthAt(samples[i].age) * 0.5f);
        left[i] = samples[i].position + side;
        right[i] = samples[i].position - side;
    }
    // Samples number one more than quads: three samples give two. Each end takes the colour of its
    // own age, so a fade is interpolated along the segment.
    for (size_t i = 0; i + 1 < samples.size(); ++i) {
        const engine::Color a = Multiply(trail->ColorAt(samples[i].age), tint);
        const engine::Color b = Multiply(trail->ColorAt(samples[i + 1].age), tint);
        Push(out, left[i], 0, -1, EffectShape::RIBBON, a);
        Push(out, right[i], 0, 1, EffectShape::RIBBON, a);
        Push(out, right[i + 1], 0, 1, EffectShape::RIBBON, b);
        Push(out, left[i + 1], 0, -1, EffectShape::RIBBON, b);
    }
}

// The quad reaches one radius to each side in the world's xz plane: a radius of (0.5, 0.25) covers
// 1 by 0.5 units.
void AppendShadow(const ShadowBlob& blob, std::vector<EffectVertex>& out) {
    const engine::Color dark{0.0f, 0.0f, 0.0f, blob.opacity};
    const Vec3& c = blob.center;
    const float rx = blob.radius.x;
    const float rz = blob.radius.y;
    const EffectShape shape = blob.submerged ? EffectShape::SILHOUETTE : EffectShape::SHADOW;
    Push(out, {c.x - rx, c.y, c.z - rz}, -1, -1, shape, dark);
    Push(out, {c.x + rx, c.y, c.z - rz}, 1, -1, shape, dark);
    Push(out, {c.x + rx, c.y, c.z + rz}, 1, 1, shape, dark);
    Push(out, {c.x - rx, c.y, c.z + rz}, -1, 1, shape, dark);
}

}  // namespace frontend
