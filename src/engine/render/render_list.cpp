// Gathering, culling, batching and sorting of a camera's frame.
#include "engine/render/render_list.h"

#include <algorithm>
#include <array>

#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

namespace {

using Frustum = std::array<Vec4, 6>;

// The six planes of a clip-space (-w..w) view volume, inside where dot(plane, (p, 1)) >= 0.
Frustum PlanesOf(const Mat4& viewProjection) {
    auto row = [&](int i) {
        return Vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i],
                    viewProjection[3][i]);
    };
    Frustum planes = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                      row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (Vec4& p : planes) {
        const float length = glm::length(Vec3(p));
        if (length > 0) p /= length;
    }
    return planes;
}

bool Intersects(const Frustum& planes, const Bounds& b) {
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        const float reach = glm::dot(glm::abs(n), b.extents);
        if (glm::dot(n, b.center) + p.w + reach < 0) return false;
    }
    return true;
}

template <class T>
void BackToFront(std::vector<T>& items) {
    std::stable_sort(items.begin(), items.end(),
                     [](const T& a, const T& b) { return a.depth > b.depth; });
}

}  // namespace

void RenderList::Clear() {
    opaque.clear();
    batches.clear();
    transparent.clear();
    particles.clear();
    trails.clear();
    texts.clear();
    lights.clear();
    sunIndex = -1;
    batchOf_.clear();
    unsorted_.clear();
    batchOfItem_.clear();
}

void BuildRenderList(const Scene& scene, const Camera& camera, RenderList& out,
                     const RenderSettings* settings) {
    out.Clear();
    out.view = camera.ViewMatrix();
    out.projection = camera.ProjectionMatrix();
    out.cameraPosition = camera.transform->Position();
    out.clearMode = camera.clearMode;
    out.backgroundColor = camera.backgroundColor;
    const Frustum frustum = PlanesOf(out.projection * out.view);
    const Vec3 eye = out.cameraPosition;
    const Vec3 forward = camera.transform->Forward();
    auto depthOf = [&](const Vec3& p) { return glm::dot(p - eye, forward); };

    for (const Component* c : scene.AllComponents()) {
        if (!c || !c->IsActiveAndEnabled()) continue;
        if (const auto* r = dynamic_cast<const MeshRenderer*>(c)) {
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
        } else if (const auto* light = dynamic_cast<const Light*>(c)) {
            out.lights.push_back(
                {light->type, light->color, light->intensity, light->Direction(), light});
        }
    }

    // Opaque items grouped by (mesh, material), batches in order of first appearance so the
    // draw order is the same every run.
    out.batchOfItem_.reserve(out.unsorted_.size());
    for (const RenderItem& item : out.unsorted_) {
        const auto key = std::make_pair<const void*, const void*>(item.mesh, item.material);
        auto [it, added] = out.batchOf_.try_emplace(key, out.batches.size());
        if (added) out.batches.push_back({item.mesh, item.material, 0, 0});
        ++out.batches[it->second].count;
        out.batchOfItem_.push_back(it->second);
    }
    size_t next = 0;
    for (RenderBatch& b : out.batches) {
        b.first = next;
        next += b.count;
        b.count = 0;
    }
    out.opaque.resize(out.unsorted_.size());
    for (size_t i = 0; i < out.unsorted_.size(); ++i) {
        RenderBatch& b = out.batches[out.batchOfItem_[i]];
        out.opaque[b.first + b.count++] = out.unsorted_[i];
    }

    BackToFront(out.transparent);
    BackToFront(out.particles);
    BackToFront(out.trails);
    BackToFront(out.texts);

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
