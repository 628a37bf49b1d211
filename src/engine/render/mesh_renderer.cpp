// The mesh renderer's mesh, fetched from the shared cache when its shapes change.
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh_cache.h"
#include "engine/scene/transform.h"

TL_REGISTER_COMPONENT(engine::MeshRenderer)

namespace engine {

const std::shared_ptr<const MeshData>& MeshRenderer::Mesh() const {
    if (!mesh_ || builtFrom_ != shapes) {
        mesh_ = MeshCache::Shared().Get(shapes);
        builtFrom_ = shapes;
    }
    return mesh_;
}

Bounds MeshRenderer::WorldBounds() const {
    return LocalBounds().Transformed(transform->LocalToWorldMatrix());
}

}  // namespace engine
