// Interleaved vertex buffers per mesh; instance matrices in one stream buffer per frame.
#include "frontend/mesh_buffers.h"

#include <algorithm>
#include <cstdint>

#include "frontend/shader_library.h"

namespace frontend {

namespace {

// Turns mesh data into GPU buffers and supplies the per-instance matrices their draws read.
// Matrices are pushed into the InstanceStream and sent by its Upload; Get finds or creates a
// mesh's GPU copy, and Bind aims that copy's matrix attributes at the first instance of a draw.
// The stream's buffer name stays the same for its whole life, so vertex arrays built earlier keep
// working when its storage is replaced. These calls need a current GL context, destructors
// included.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    uint8_t color[4];
};
// 12 + 12 + 8 + 4 bytes: padding would change the stride and the size of each upload.
static_assert(sizeof(Vertex) == 36);

// Clamping comes first because a value outside 0..1 would not fit the byte; adding 0.5 rounds to
// nearest, so 0.5 gives 128 and 1.0 gives 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A matrix attribute takes four consecutive locations, one per column. With 64-byte matrices,
// firstInstance 3 starts at byte 192 and its columns at 192, 208, 224 and 240. The pointers are
// recorded in the bound vertex array, so the caller must bind the right one first.
void PointInstances(GLuint buffer, size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t base = firstInstance * sizeof(engine::Mat4);
    for (int column = 0; column < 4; ++column) {
        glVertexAttribPointer(attrib::MODEL + column, 4, GL_FLOAT, GL_FALSE, sizeof(engine::Mat4),
                              reinterpret_cast<const void*>(base + column * sizeof(engine::Vec4)));
    }
}

}  // namespace

InstanceStream::InstanceStream() { glGenBuffers(1, &buffer_); }

InstanceStream::~InstanceStream() { glDeleteBuffers(1, &buffer_); }

void InstanceStream::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const size_t bytes = matrices_.size() * sizeof(engine::Mat4);
    // Growing to twice the need spares a reallocation for each small increase: 100 matrices of 64
    // bytes reserve 12800 bytes. The zero test gives the buffer storage even when the first frame
    // is empty.
    if (bytes > capacity_ || capacity_ == 0) {
        capacity_ = std::max<size_t>(bytes * 2, 64 * sizeof(engine::Mat4));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphaning: the driver may still be reading last frame's matrices.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), matrices_.data());
}

GpuMesh MeshBuffers::Upload(const engine::MeshData& mesh, GLuint instanceBuffer) {
    std::vector<Vertex> vertices(mesh.VertexCount());
    // Colours count only when there is one per position; otherwise the whole mesh gets the default
    // colour. Missing normals point up and missing texture coordinates are zero.
    const bool colored = mesh.colors.size() == mesh.positions.size();
    for (size_t i = 0; i < vertices.size(); ++i) {
        Vertex& v = vertices[i];
        const engine::Vec3& p = mesh.positions[i];
        const engine::Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : engine::Vec3(0, 1, 0);
        const engine::Vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : engine::Vec2(0.0f);
        const engine::Color c = colored ? mesh.colors[i] : engine::Color{};
        v = {{p.x, p.y, p.z},
             {n.x, n.y, n.z},
             {uv.x, uv.y},
             {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}};
    }
    GpuMesh gpu;
    gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
    gpu.triangles = mesh.TriangleCount();
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.indices);
    // The vertex array remembers the index buffer bound while it is active, so it has to be bound
    // before this.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(attrib::POSITION);
    glVertexAttribPointer(attrib::POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, position)));
    glEnableVertexAttribArray(attrib::NORMAL);
    glVertexAttribPointer(attrib::NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(attrib::UV);
    glVertexAttribPointer(attrib::UV, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(attrib::COLOR);
    glVertexAttribPointer(attrib::COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          at(offsetof(Vertex, color)));
    for (int column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(attrib::MODEL + column);
        // A divisor of 1 advances the matrix once per instance instead of once per vertex.
        glVertexAttribDivisor(attrib::MODEL + column, 1);
    }
    PointInstances(instanceBuffer, 0);
    glBindVertexArray(0);
    return gpu;
}

// Resetting the names to zero makes a second Release harmless, since GL ignores zero in deletes.
void MeshBuffers::Release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
    mesh = {};
}

MeshBuffers::~MeshBuffers() {
    for (auto& [key, entry] : meshes_) Release(entry.gpu);
}

// The mesh must not be null. The returned reference survives later insertions, but ends when
// Collect or a new mesh at the same address removes the entry.
const GpuMesh& MeshBuffers::Get(const std::shared_ptr<const engine::MeshData>& mesh) {
    auto it = meshes_.find(mesh.get());
    if (it != meshes_.end()) {
        if (it->second.data.lock() == mesh) return it->second.gpu;
        Release(it->second.gpu);
        meshes_.erase(it);
    }
    Entry entry{mesh, Upload(*mesh, instances_.Buffer())};
    return meshes_.emplace(mesh.get(), std::move(entry)).first->second.gpu;
}

void MeshBuffers::Bind(const GpuMesh& mesh, size_t firstInstance) const {
    glBindVertexArray(mesh.vao);
    PointInstances(instances_.Buffer(), firstInstance);
}

void MeshBuffers::Collect() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.data.expired()) {
            Release(it->second.gpu);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace frontend
