// Shares one MeshData between every renderer that describes the same shapes, so renderers can
// batch by mesh identity and a crowd of identical props costs one vertex buffer.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "engine/render/mesh.h"

namespace engine {

class MeshCache {
public:
    // The process-wide cache the components use (the engine runs its scene on one thread).
    static MeshCache& Shared();

    // The merged mesh of `shapes`; equal descriptions give the same pointer.
    std::shared_ptr<const MeshData> Get(std::span<const MeshShape> shapes);

    size_t Size() const { return meshes_.size(); }
    // Forgets meshes nothing else holds any more.
    void DropUnused();
    void Clear() { meshes_.clear(); }

private:
    std::unordered_map<std::string, std::shared_ptr<const MeshData>> meshes_;
};

}  // namespace engine
