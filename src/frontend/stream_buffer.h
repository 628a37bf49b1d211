// Geometry rebuilt every frame (UI, particles, trails, shadows, world text): one vertex array
// whose buffer is refilled per frame, drawn as quads of four vertices.
#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <initializer_list>

namespace frontend {

struct VertexAttribute {
    int location;
    int components;
    GLenum type;
    bool normalized;
    size_t offset;
};

class StreamBuffer {
public:
    StreamBuffer(size_t stride, std::initializer_list<VertexAttribute> attributes);
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Replaces the contents with `quads` quads of four vertices each.
    void Upload(const void* vertices, size_t quads);
    // Draws quads [first, first + count) of the last upload; binds the vertex array first.
    void DrawQuads(size_t first, size_t count) const;

private:
    void EnsureIndices(size_t quads);

    size_t stride_;
    GLuint vao_ = 0;
    GLuint vertices_ = 0;
    GLuint indices_ = 0;
    size_t vertexCapacity_ = 0;  // bytes
    size_t indexQuads_ = 0;
};

}  // namespace frontend
