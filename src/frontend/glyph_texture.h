// The GPU copy of the glyph atlas, kept in step with the glyphs added each frame.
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

    // Uploads the rows of `atlas` that changed since the last call.
    void Sync(TextAtlas& atlas);
    void Bind() const;

private:
    GLuint texture_ = 0;
    bool allocated_ = false;
};

}  // namespace frontend
