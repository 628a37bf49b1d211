// World-space quads for the effect program: camera-facing particle billboards, trail ribbons
// and blob shadows. Built on the CPU each frame, so any number of emitters costs one upload.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_list.h"

namespace frontend {

// Shapes the effect fragment shader draws from the whole part of corner.z; its fraction, doubled,
// is how dark the shape's rim is drawn (0 none). A silhouette is a shadow with a firmer border,
// so the parts of one body under water join into one shape.
enum class EffectShape {
    SOFT_DISC = 0,
    RIBBON = 1,
    SHADOW = 2,
    SQUARE = 3,
    STAR = 4,
    SILHOUETTE = 5
};

struct EffectVertex {
    float position[3];  // world
    float corner[3];    // -1..1 across the quad, and the EffectShape plus half its rim
    float color[4];
};

// Four vertices per live particle: its size is the quad's width, its rotation turns it about the
// view axis, its colour is multiplied by the material's; a paper particle's width narrows and
// widens with its rotation, as a card flipping over. `cameraRight` and `cameraUp` are the
// camera's world axes.
void AppendParticles(const engine::ParticleDraw& draw, const engine::Vec3& cameraRight,
                     const engine::Vec3& cameraUp, std::vector<EffectVertex>& out);

// One quad per segment from the oldest point to the object's current position, turned to face
// the camera, with the trail's width and colour at each point's age.
void AppendTrail(const engine::TrailDraw& draw, const engine::Vec3& cameraPosition,
                 std::vector<EffectVertex>& out);

struct ShadowBlob {
    engine::Vec3 center{0.0f};  // on the receiving surface
    engine::Vec2 radius{0.5f};  // along world x and z
    float opacity = 0.4f;
    bool submerged = false;  // a body seen through the water above it, not a cast shadow
};

// A dark ellipse lying flat at the blob's centre: soft for a shadow, firmer for a silhouette.
void AppendShadow(const ShadowBlob& blob, std::vector<EffectVertex>& out);

}  // namespace frontend
