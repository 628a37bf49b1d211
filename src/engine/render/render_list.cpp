// Gathering, culling, batching and sorting of a camera's frame.
#include "engine/render/render_list.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

using Frustum = std::array<Vec4, 6>;

// The six planes of a clip-space (-w..w) view volume, inside where dot(plane, (p, 1)) >= 0.
Frustum PlanesOf(const Mat4& viewProjection) {
    // glm stores matrices by column, so a row is gathered from the same element of four columns.
    auto row = [&](int i) {
        return Vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i],
                    viewProjection[3][i]);
    };
    // Clip space keeps -w <= x <= w, which gives row 3 plus row 0 and row 3 minus row 0 as two
    // inside tests; y and z follow the same pattern.
    Frustum planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                      row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vec4& p : planes) {
        const float length = glm::length(Vec3(p));
        // Dividing all four parts by the normal's length turns the plane's value into a distance
        // without moving the plane; a zero normal is left alone.
        if (length > 0) p /= length;
    }
    return planes;
}

bool Intersects(const Frustum& planes, const Bounds& b) {
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        // How far the box extends along the normal. For the plane x >= 0 and a centre at x = -2,
        // an extent of 1 gives -2 + 1 = -1 and the box is culled, while an extent of 3 gives 1 and
        // it stays.
        const float reach = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w + reach < 0) return false;
    }
    // Each plane is tested on its own, so a box outside near a corner of the view may pass; it
    // costs a draw but hides nothing visible.
    return true;
}

template <class T>
void BackToFront(std::vector<T>& items) {
    // Farther items come first so nearer ones blend over them; equal depths keep the order in
    // which they were gathered.
    std::stable_sort(items.begin(), items.end(),
                     [](const T& a, const T& b) { return a.depth > b.depth; });
}

// ---------------------------------------------------------------------------------------------
// Sprites

// The topmost object at or above `t` with a SpriteRenderer, drawn or not.
const Transform* PieceRoot(const Transform& t) {
    const Transform* root = nullptr;
    // The walk goes on past the first hit to the top of the hierarchy, so the last one found is
    // the topmost.
    for (const Transform* at = &t; at; at = at->Parent())
        if (at->Owner().GetComponent<SpriteRenderer>()) root = at;
    return root;
}

// `sprite`'s placement with `turnRoot` (itself or an object above it) turned to the camera
// about the root's origin: what lies beneath the root keeps its place in the root's frame.
Mat4 TurnedToCamera(const Transform& sprite, const Transform& turnRoot, const Quat& camera) {
    // The offset is taken in the root's own frame, without its rotation and scale; the next line
    // puts the scale back and uses the camera's rotation in place of the root's.
    const Vec3 offset = turnRoot.InverseTransformPoint(sprite.Position());
    const Vec3 position = turnRoot.Position() + camera * (turnRoot.LossyScale() * offset);
    // Takes the root's rotation out and puts the camera's in. For the root itself this leaves
    // exactly the camera's rotation, while a child keeps its angle relative to the root.
    const Quat rotation = camera * glm::inverse(turnRoot.Rotation()) * sprite.Rotation();
    const Mat4 m = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(m, sprite.LossyScale());
}

// The four edges of `mask`'s box, as lines in the plane of a sprite placed by `spriteWorld`,
// appended to `out`; false when the box has no area, so nothing under it shows.
bool AppendMaskLines(const SpriteMask& mask, const Mat4& spriteWorld, std::vector<Vec3>& out) {
    const Transform& t = *mask.transform;
    const Vec3 origin = t.Position();
    const Quat rotation = t.Rotation();
    const Vec3 scale = t.LossyScale();
    constexpr float TINY = 1e-6f;
    for (int axis = 0; axis < 2; ++axis) {
        // Also guards the division by scale below. The negated comparison rejects a NaN size too.
        // Lines of the first axis may already be in `out` when this returns false, so the caller
        // has to cut them off.
        if (std::abs(scale[axis]) < TINY || !(mask.size[axis] > 0.0f)) return false;
        Vec3 direction(0.0f);
        direction[axis] = 1.0f;
        // The mask's own coordinate along this axis of a world point p: dot(u, p) + w.
        const Vec3 u = rotation * direction / scale[axis];
        const Vec4 coordinate(u, -glm::dot(u, origin));
        // A centre of 1 and a size of 4 give the range -1 to 3; the two planes are then coordinate
        // + 1 and 3 - coordinate, both positive inside the mask.
        const float low = mask.center[axis] - mask.size[axis] * 0.5f;
        const float high = mask.center[axis] + mask.size[axis] * 0.5f;
        for (const Vec4& world :
             {coordinate - Vec4(0, 0, 0, low), Vec4(0, 0, 0, high) - coordinate}) {
            // Pulled back into the sprite's plane (its z = 0).
            const Vec4 local = glm::transpose(spriteWorld) * world;
            // z is dropped because it is 0 across the sprite's plane. A local point (x, y) is
            // inside the edge where line.x * x + line.y * y + line.z >= 0.
            out.emplace_back(local.x, local.y, local.w);
        }
    }
    return true;
}

// What a camera's frame needs to place and cull sprites.
struct SpriteView {
    const Frustum& frustum;
    Quat rotation;  // the camera's: what billboards turn to
};

// One sprite of a piece; left out when culled, or masked away by a mask with no area.
void AddSprite(const SpriteRenderer& s, size_t piece, float depth, const SpriteView& view,
               RenderList& out) {
    const Transform* turnRoot = nullptr;
    // Lines are appended before it is known whether the sprite is drawn, so both early returns cut
    // the list back to this length.
    const size_t firstClip = out.spriteClips.size();
    // Masks are measured against the placement before any turn to the camera; the lines are in the
    // sprite's own coordinates, so a billboard takes them along when it turns.
    const Mat4 placed = s.transform->LocalToWorldMatrix();
    for (const Transform* at = s.transform; at; at = at->Parent()) {
        for (const auto& component : at->Owner().Components()) {
            if (const auto* r = dynamic_cast<const SpriteRenderer*>(component.get())) {
                // Overwritten on the way up, so the topmost billboard is the one that turns. The
                // renderer's enabled flag is not asked: a disabled one still sets the facing of
                // what lies beneath it.
                if (r->facing == SpriteFacing::BILLBOARD) turnRoot = at;
            } else if (const auto* mask = dynamic_cast<const SpriteMask*>(component.get())) {
                if (mask->Enabled() && !AppendMaskLines(*mask, placed, out.spriteClips)) {
                    out.spriteClips.resize(firstClip);
                    return;
                }
            }
        }
    }
    SpriteDraw draw;
    draw.world = turnRoot ? TurnedToCamera(*s.transform, *turnRoot, view.rotation) : placed;
    draw.min = s.QuadMin();
    draw.max = s.QuadMax();
    const Bounds quad = Bounds::FromMinMax(Vec3(draw.min, 0.0f), Vec3(draw.max, 0.0f));
    // Tested with the final placement, as turning can move a child sprite into or out of view.
    if (!Intersects(view.frustum, quad.Transformed(draw.world))) {
        out.spriteClips.resize(firstClip);
        return;
    }
    draw.color = s.color;
    draw.sprite = s.sprite.get();
    // A flat sprite below a billboard counts as a billboard too, since it turns with it.
    draw.facing = turnRoot ? SpriteFacing::BILLBOARD : SpriteFacing::FLAT;
    draw.depth = depth;
    draw.piece = piece;
    draw.sortingOrder = s.sortingOrder;
    draw.firstClip = firstClip;
    // Each enabled mask on the sprite's object or above it adds four lines, so two masks give a
    // count of 8.
    draw.clipCount = out.spriteClips.size() - firstClip;
    draw.source = &s;
    out.sprites.push_back(draw);
}

// Every drawn sprite of the piece under `root`, in hierarchy order.
void AddPiece(const Transform& root, size_t piece, float depth, const SpriteView& view,
              RenderList& out) {
    std::vector<const Transform*> stack{&root};
    while (!stack.empty()) {
        const Transform* at = stack.back();
        stack.pop_back();
        for (const auto& component : at->Owner().Components())
            if (const auto* s = dynamic_cast<const SpriteRenderer*>(component.get()))
                if (s->Enabled()) AddSprite(*s, piece, depth, view, out);
        const auto& children = at->Children();
        // Children are pushed last to first so the first is popped first, which gives
        // parent-before-child hierarchy order. An inactive child is not pushed, which leaves out
        // its whole subtree.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if ((*child)->Owner().ActiveSelf()) stack.push_back(*child);
    }
}

}  // namespace

void RenderList::Clear() {
    opaque.clear();
    batches.clear();
    transparent.clear();
    particles.clear();
    trails.clear();
    texts.clear();
    sprites.clear();
    spriteClips.clear();
    lights.clear();
    // BuildRenderList searches for a sun only while this is negative, and it stays -1 when there
    // is none.
    sunIndex = -1;
    batchOf_.clear();
    unsorted_.clear();
    batchOfItem_.clear();
    spritePieces_.clear();
}

void BuildRenderList(const Scene& scene, const Camera& camera, RenderList& out,
                     const RenderSettings* settings) {
    // Must come first, since everything below appends to the lists. A RenderList reused between
    // frames keeps the capacity of its vectors.
    out.Clear();
    out.view = camera.ViewMatrix();
    out.projection = camera.ProjectionMatrix();
    out.cameraPosition = camera.transform->Position();
    out.clearMode = camera.clearMode;
    out.backgroundColor = camera.backgroundColor;
    const Frustum frustum = PlanesOf(out.projection * out.view);
    const Vec3 eye = out.cameraPosition;
    const Vec3 forward = camera.transform->Forward();
    // Distance along the view direction, not straight-line distance, so things side by side on a
    // plane facing the camera sort as equal.
    auto depthOf = [&](const Vec3& p) { return glm::dot(p - eye, forward); };
    const SpriteView spriteView{frustum, camera.transform->Rotation()};

    for (const Component* c : scene.AllComponents()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (const auto* r = dynamic_cast<const MeshRenderer*>(c)) {
            // A raw pointer goes into the item while the renderer holds the shared one, so the
            // list is good only while the renderer lives and its shapes stay the same.
            const MeshData* mesh = r->Mesh().get();
            if (mesh->indices.empty()) continue;
            const Mat4 world = r->transform->LocalToWorldMatrix();
            const Bounds bounds = mesh->bounds.Transformed(world);
            if (!Intersects(frustum, bounds)) continue;
            const Material& material = r->ResolvedMaterial();
            const RenderItem item{mesh,          &material, world, depthOf(bounds.center),
                                  r->castShadow, bounds,    r};
            (material.IsTransparent() ? out.transparent : out.unsorted_).push_back(item);
        } else if (const auto* p = dynamic_cast<const ParticleSystem*>(c)) {
            if (p->ParticleCount() == 0) continue;
            // Reading the particles here brings their sizes and colours up to date; the entry
            // keeps a view of the system's storage, not a copy.
            out.particles.push_back({p->Particles(), p->SimulationToWorld(), &p->material.Resolve(),
                                     depthOf(p->transform->Position()), p});
        } else if (const auto* t = dynamic_cast<const TrailRenderer*>(c)) {
            if (t->Points().empty()) continue;
            const Vec3 head = t->transform->Position();
            out.trails.push_back({t->Points(), head, &t->material.Resolve(), depthOf(head), t});
        } else if (const auto* text = dynamic_cast<const TextMesh*>(c)) {
            if (text->text.empty()) continue;
            out.texts.push_back({text->transform->LocalToWorldMatrix(),
                                 depthOf(text->transform->Position()), text});
        } else if (const auto* sprite = dynamic_cast<const SpriteRenderer*>(c)) {
            const Transform* root = PieceRoot(*sprite->transform);
            // The first enabled sprite met brings in its whole piece, and the set stops the others
            // from adding it again. Its size after the insert numbers the pieces 0, 1, 2 in that
            // order, and all sprites of a piece share the root's depth.
            if (out.spritePieces_.insert(root).second)
                AddPiece(*root, out.spritePieces_.size() - 1, depthOf(root->Position()), spriteView,
                         out);
        } else if (const auto* light = dynamic_cast<const Light*>(c)) {
            out.lights.push_back(
                {light->type, light->color, light->intensity, light->Direction(), light});
        }
    }

    // Opaque items grouped by (mesh, material), batches in order of first appearance so the
    // draw order is the same every run.
    out.batchOfItem_.reserve(out.unsorted_.size());
    // A counting sort. Items A B A C get batch numbers 0 1 0 2 and counts 2 1 1.
    for (const RenderItem& item : out.unsorted_) {
        const auto key = std::make_pair<const void*, const void*>(item.mesh, item.material);
        auto [it, added] = out.batchOf_.try_emplace(key, out.batches.size());
        if (added) out.batches.push_back({item.mesh, item.material, 0, 0});
        ++out.batches[it->second].count;
        out.batchOfItem_.push_back(it->second);
    }
    size_t next = 0;
    for (RenderBatch& b : out.batches) {
        // For A B A C the starts become 0, 2 and 3. The count is reset to serve as the write
        // position below, where it climbs back to its total.
        b.first = next;
        next += b.count;
        b.count = 0;
    }
    out.opaque.resize(out.unsorted_.size());
    for (size_t i = 0; i < out.unsorted_.size(); ++i) {
        RenderBatch& b = out.batches[out.batchOfItem_[i]];
        // Items are placed in gathering order, so each batch keeps it: A A B C.
        out.opaque[b.first + b.count++] = out.unsorted_[i];
    }

    BackToFront(out.transparent);
    BackToFront(out.particles);
    BackToFront(out.trails);
    BackToFront(out.texts);
    std::stable_sort(out.sprites.begin(), out.sprites.end(),
                     [](const SpriteDraw& a, const SpriteDraw& b) {
                         if (a.depth != b.depth) return a.depth > b.depth;
                         // Keeps two pieces at equal depth from interleaving; sortingOrder then
                         // ranks sprites inside one piece only, and ties stay in hierarchy order.
                         if (a.piece != b.piece) return a.piece < b.piece;
                         return a.sortingOrder < b.sortingOrder;
                     });

    // Without a chosen sun the first directional light is used. If one is chosen but was not
    // gathered, for instance because it is disabled, no other light takes its place.
    const Light* sun = settings ? settings->sun.Get() : nullptr;
    for (size_t i = 0; i < out.lights.size() && out.sunIndex < 0; ++i)
        if (sun ? out.lights[i].source == sun : out.lights[i].type == LightType::DIRECTIONAL)
            out.sunIndex = static_cast<int>(i);
}

RenderList BuildRenderList(const Scene& scene, const Camera& camera,
                           const RenderSettings* settings) {
    RenderList list;
    BuildRenderList(scene, camera, list, settings);
    return list;
}

}  // namespace engine
