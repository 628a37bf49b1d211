// Orphaned per-frame vertex buffer plus a shared quad index pattern.
#include "frontend/stream_buffer.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace frontend {

StreamBuffer::StreamBuffer(size_t stride, std::initializer_list<VertexAttribute> attributes)
    : stride_(stride) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // The vertex array records this index buffer binding, and each attribute pointer below records
    // the buffer bound to GL_ARRAY_BUFFER, so both are bound before the loop.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    for (const VertexAttribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, a.type, a.normalized ? GL_TRUE : GL_FALSE,
                              static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(a.offset));
    }
    glBindVertexArray(0);
}

StreamBuffer::~StreamBuffer() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vertices_);
    glDeleteBuffers(1, &indices_);
}

// Grows to twice the need, at least 256 quads, so a slowly rising count seldom rebuilds: 300 quads
// make room for 600, or 3600 indices. The pattern is the same for any vertices, so it outlives
// each upload.
void StreamBuffer::EnsureIndices(size_t quads) {
    if (quads <= indexQuads_) return;
    indexQuads_ = std::max<size_t>(quads * 2, 256);
    std::vector<uint32_t> indices(indexQuads_ * 6);
    for (size_t q = 0; q < indexQuads_; ++q) {
        const auto v = static_cast<uint32_t>(q * 4);
        const uint32_t pattern[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(pattern, pattern + 6, &indices[q * 6]);
    }
    // The index buffer binding belongs to the bound vertex array; without this line it would
    // change whichever array was bound before.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
}

// `vertices` must hold quads * 4 * stride bytes. With no quads the previous contents stay, so the
// caller's draw count has to be zero as well.
void StreamBuffer::Upload(const void* vertices, size_t quads) {
    if (quads == 0) return;
    EnsureIndices(quads);
    const size_t bytes = quads * 4 * stride_;
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    // The store keeps the largest size seen, so a smaller frame does not shrink it.
    vertexCapacity_ = std::max(vertexCapacity_, bytes);
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity_), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
}

void StreamBuffer::DrawQuads(size_t first, size_t count) const {
    if (count == 0) return;
    glBindVertexArray(vao_);
    // The offset is in bytes: quad 10 starts at 10 * 6 * 4 = 240. Indices count from the buffer's
    // start, so no base vertex is needed.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * 6 * sizeof(uint32_t)));
}

}  // namespace frontend
