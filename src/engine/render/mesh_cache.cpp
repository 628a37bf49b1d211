// The mesh cache, keyed by the exact bytes of each shape description.
#include "engine/render/mesh_cache.h"

#include <cstring>

namespace engine {

namespace {

// Builds one vertex mesh per distinct list of shapes: KeyOf packs the list into a byte string, and
// Get looks that up and builds a mesh only on a miss.
template <class V>
void AppendBytes(std::string& key, const V& value) {
    char bytes[sizeof(V)];
    std::memcpy(bytes, &value, sizeof(V));
    key.append(bytes, sizeof(V));
}

std::string KeyOf(std::span<const MeshShape> shapes) {
    std::string key;
    key.reserve(shapes.size() * 96);
    for (const MeshShape& s : shapes) {
        key += s.shape;
        // Ends the variable-length name, so its last characters cannot run into the size bytes.
        key += '\0';
        AppendBytes(key, s.size);
        AppendBytes(key, s.segments);
        AppendBytes(key, s.rings);
        AppendBytes(key, s.position);
        AppendBytes(key, s.rotation);
        AppendBytes(key, s.scale);
        AppendBytes(key, s.color);
    }
    return key;
}

}  // namespace

MeshCache& MeshCache::Shared() {
    static MeshCache cache;
    return cache;
}

std::shared_ptr<const MeshData> MeshCache::Get(std::span<const MeshShape> shapes) {
    std::string key = KeyOf(shapes);
    auto it = meshes_.find(key);
    if (it != meshes_.end()) return it->second;
    auto mesh = std::make_shared<const MeshData>(BuildMesh(shapes));
    // The map keeps its own reference, so a mesh outlives its renderers until DropUnused or Clear.
    meshes_.emplace(std::move(key), mesh);
    return mesh;
}

void MeshCache::DropUnused() {
    // A count of 1 is the map's own reference.
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

}  // namespace engine
