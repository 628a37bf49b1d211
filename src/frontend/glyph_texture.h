// The GPU copy of the glyph atlas, kept in step with the glyphs added each frame: as many rows
// as the atlas holds, which the shaders' texture coordinates are scaled to.
#pragma once

#include <epoxy/gl.h>

namespace frontend {

class TextAtlas;

class GlyphTexture {
public:
    GlyphTexture();
    ~GlyphTexture();
    GlyphTexture(const GlyphTexture&) = delete;
    GlyphTexture& operator=(const GlyphTexture&) = delete;

    // Uploads the rows of `atlas` that changed since the last call, or all of them when it holds
    // more rows than before.
    void Sync(TextAtlas& atlas);
    void Bind() const;
    // What a glyph's v coordinate (a fraction of TextAtlas::SIZE) is multiplied by to sample this
    // texture: a power of two, so the texel a glyph reads is exactly the one of the full square.
    float VScale() const;

private:
    GLuint texture_ = 0;
    int rows_ = 0;  // allocated; 0 before the first upload
};

}  // namespace frontend
