// Draws a mesh made of procedural shapes with one material; its enabled flag is its visibility.
#pragma once

#include <memory>
#include <vector>

#include "engine/render/bounds.h"
#include "engine/render/material_slot.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class MeshRenderer : public Component {
    TL_COMPONENT(MeshRenderer)
public:
    std::vector<MeshShape> shapes;  // merged into one mesh, shared with equal descriptions
    MaterialSlot material;
    bool castShadow = true;  // a blob shadow under it

    static void Reflect(TypeBuilder<MeshRenderer>& t) {
        t.Field("shapes", &MeshRenderer::shapes)
            .Field("material", &MeshRenderer::material)
            .Field("castShadow", &MeshRenderer::castShadow);
    }

    // The mesh of the current `shapes` (edits to the list are picked up on the next call).
    const std::shared_ptr<const MeshData>& Mesh() const;
    const Material& ResolvedMaterial() const { return material.Resolve(); }

    Bounds LocalBounds() const { return Mesh()->bounds; }
    Bounds WorldBounds() const;

private:
    mutable std::vector<MeshShape> builtFrom_;
    mutable std::shared_ptr<const MeshData> mesh_;
};

}  // namespace engine
