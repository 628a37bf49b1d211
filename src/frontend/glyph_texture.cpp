// Single-channel texture, partial row uploads.
#include "frontend/glyph_texture.h"

#include "frontend/text_atlas.h"

namespace frontend {

// Keeps one GL_R8 texture in step with a TextAtlas's pixels: the first Sync allocates and fills it
// whole, and later ones send only the band of rows the atlas reports as dirty. The constructor
// gives the texture no storage, so a Sync has to come before anything samples it. All of it,
// destruction included, needs a current GL context.
GlyphTexture::GlyphTexture() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphTexture::~GlyphTexture() { glDeleteTextures(1, &texture_); }

void GlyphTexture::Sync(TextAtlas& atlas) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Texels are one byte, so rows are read without the default padding to four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!allocated_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, TextAtlas::SIZE, TextAtlas::SIZE, 0, GL_RED,
                     GL_UNSIGNED_BYTE, atlas.Pixels().data());
        allocated_ = true;
        // The full upload already covered these rows; taking them here keeps the next call from
        // sending them again.
        atlas.TakeDirtyRows();
        return;
    }
    const auto [first, last] = atlas.TakeDirtyRows();
    // `last` is exclusive: 3 and 5 send rows 3 and 4, and equal values send nothing.
    if (first < last)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, TextAtlas::SIZE, last - first, GL_RED,
                        GL_UNSIGNED_BYTE,
                        atlas.Pixels().data() + static_cast<size_t>(first) * TextAtlas::SIZE);
}

void GlyphTexture::Bind() const {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace frontend
