// Everything a renderer needs to draw one camera's frame, gathered from the scene with no
// graphics API in it: opaque meshes grouped for batching, see-through ones sorted back to front,
// particles, trails, world texts, world sprites and lights.
#pragma once

#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"

namespace engine {

class Scene;
class MeshRenderer;
class TextMesh;
class Transform;
struct RenderSettings;

// Pointers stay valid until the scene changes (the end of the frame at the latest).
struct RenderItem {
    const MeshData* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 world{1.0f};
    float depth = 0.0f;  // of the bounds' centre along the view
    bool castShadow = false;
    Bounds worldBounds;
    const MeshRenderer* source = nullptr;
};

// A run of opaque items that share mesh and material: one instanced draw.
struct RenderBatch {
    const MeshData* mesh = nullptr;
    const Material* material = nullptr;
    size_t first = 0;  // into RenderList::opaque
    size_t count = 0;
};

struct ParticleDraw {
    std::span<const Particle> particles;
    Mat4 world{1.0f};  // particle positions to world
    const Material* material = nullptr;
    float depth = 0.0f;  // of the emitter
    const ParticleSystem* source = nullptr;
};

struct TrailDraw {
    std::span<const TrailPoint> points;  // oldest first
    Vec3 head{0.0f};                     // the object's position now: the ribbon ends here
    const Material* material = nullptr;
    float depth = 0.0f;
    const TrailRenderer* source = nullptr;
};

struct TextDraw {
    Mat4 world{1.0f};
    float depth = 0.0f;
    const TextMesh* source = nullptr;
};

struct SpriteDraw {
    // The sprite's plane to world as drawn: its object's placement, or for a billboard (and
    // what turns with one) that placement turned to the camera.
    Mat4 world{1.0f};
    Vec2 min{-0.5f};  // the quad in that plane
    Vec2 max{0.5f};
    Color color;
    const Sprite* sprite = nullptr;            // null: a plain rectangle
    SpriteFacing facing = SpriteFacing::FLAT;  // BILLBOARD when it was turned to the camera
    float depth = 0.0f;                        // of its piece's root
    size_t piece = 0;  // the sprites of one piece share it and lie next to each other
    int sortingOrder = 0;
    // Its mask lines in RenderList::spriteClips, in its plane: a point (x, y) shows when
    // dot(line, (x, y, 1)) >= 0 for every one of them.
    size_t firstClip = 0;
    size_t clipCount = 0;
    const SpriteRenderer* source = nullptr;
};

struct LightDraw {
    LightType type = LightType::DIRECTIONAL;
    Color color;
    float intensity = 1.0f;
    Vec3 direction{0, 0, 1};  // the way the light travels
    const Light* source = nullptr;
};

struct RenderList {
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    Camera::ClearMode clearMode = Camera::ClearMode::SKYBOX;
    Color backgroundColor;

    std::vector<RenderItem> opaque;  // grouped: every batch's items are contiguous
    std::vector<RenderBatch> batches;
    std::vector<RenderItem> transparent;  // back to front
    std::vector<ParticleDraw> particles;  // back to front
    std::vector<TrailDraw> trails;        // back to front
    std::vector<TextDraw> texts;          // back to front
    // Pieces back to front; inside a piece by sortingOrder, then in hierarchy order (a parent
    // before its children, an earlier sibling before a later one).
    std::vector<SpriteDraw> sprites;
    std::vector<Vec3> spriteClips;
    std::vector<LightDraw> lights;
    int sunIndex = -1;  // into lights: the settings' sun, else the first directional light

    // Empties every list, keeping the storage for the next frame.
    void Clear();

    std::span<const Vec3> ClipsOf(const SpriteDraw& sprite) const {
        return std::span<const Vec3>(spriteClips).subspan(sprite.firstClip, sprite.clipCount);
    }

private:
    friend void BuildRenderList(const Scene&, const Camera&, RenderList&, const RenderSettings*);
    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& p) const {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };
    std::unordered_map<std::pair<const void*, const void*>, size_t, PairHash> batchOf_;
    std::vector<RenderItem> unsorted_;
    std::vector<size_t> batchOfItem_;
    std::unordered_set<const Transform*> spritePieces_;  // roots gathered already
};

// Fills `out` (reusing its storage) with what `camera` sees of `scene`: active objects with
// enabled components; meshes and sprites outside the view are culled.
//
// A piece of sprites is a SpriteRenderer with no other above it in the hierarchy (drawn or
// not), with every sprite beneath it: the piece sorts by the depth of its root's origin and
// draws as a whole, so a frame and the colour moving inside it never trade places. A billboard
// turns its own sprite and everything beneath it; the topmost billboard of a chain decides.
// Masks cut a sprite where its object is placed, before any turn, so a mask turns with the
// sprites it shares a billboard with.
void BuildRenderList(const Scene& scene, const Camera& camera, RenderList& out,
                     const RenderSettings* settings = nullptr);
RenderList BuildRenderList(const Scene& scene, const Camera& camera,
                           const RenderSettings* settings = nullptr);

}  // namespace engine
