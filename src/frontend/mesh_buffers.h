// GPU copies of procedural meshes, and the per-frame stream of instance matrices that lets one
// draw call place every copy of a mesh.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace frontend {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    size_t triangles = 0;
};

class InstanceStream {
public:
    InstanceStream();
    ~InstanceStream();
    InstanceStream(const InstanceStream&) = delete;
    InstanceStream& operator=(const InstanceStream&) = delete;

    void Clear() { matrices_.clear(); }
    // Index of the matrix in this frame's stream.
    size_t Push(const engine::Mat4& world) {
        matrices_.push_back(world);
        return matrices_.size() - 1;
    }
    size_t Size() const { return matrices_.size(); }
    // Sends this frame's matrices to the GPU (once per frame, before the draws).
    void Upload();
    GLuint Buffer() const { return buffer_; }

private:
    GLuint buffer_ = 0;
    size_t capacity_ = 0;
    std::vector<engine::Mat4> matrices_;
};

class MeshBuffers {
public:
    explicit MeshBuffers(const InstanceStream& instances) : instances_(instances) {}
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    // The GPU copy of `mesh`, uploaded on first use. The shared handle lets the cache notice
    // when the mesh is gone, so a new mesh at the same address is never mistaken for it.
    const GpuMesh& Get(const std::shared_ptr<const engine::MeshData>& mesh);
    // Binds the mesh for a draw whose instances start at `firstInstance` of the stream.
    void Bind(const GpuMesh& mesh, size_t firstInstance) const;
    // Drops the copies of meshes nobody holds any more.
    void Collect();
    size_t Size() const { return meshes_.size(); }

    // A one-off buffer of `mesh` that the caller owns (the benchmark's merged floor).
    static GpuMesh Upload(const engine::MeshData& mesh, GLuint instanceBuffer);
    static void Release(GpuMesh& mesh);

private:
    struct Entry {
        std::weak_ptr<const engine::MeshData> data;
        GpuMesh gpu;
    };
    const InstanceStream& instances_;
    std::unordered_map<const engine::MeshData*, Entry> meshes_;
};

}  // namespace frontend
