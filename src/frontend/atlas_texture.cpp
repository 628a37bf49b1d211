// Single-channel texture, partial row uploads, reallocated as the page grows.
#include "frontend/atlas_texture.h"

#include "frontend/atlas_page.h"

namespace frontend {

// Keeps an OpenGL texture equal to the rows an atlas page holds. The constructor sets only how the
// texture is sampled; its storage comes with the first Sync, because a page's row count differs
// from the initial 0. Later calls send only the changed rows until the page grows again.
AtlasTexture::AtlasTexture() {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

AtlasTexture::~AtlasTexture() { glDeleteTextures(1, &texture_); }

void AtlasTexture::Sync(AtlasPage& page) {
    const int width = page.Width();
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (rows_ != page.Rows()) {
        rows_ = page.Rows();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, rows_, 0, GL_RED, GL_UNSIGNED_BYTE,
                     page.Pixels().data());
        // The full upload has already carried these rows. Taking them empties the page's range, so
        // the next Sync does not send them twice.
        page.TakeDirtyRows();
        return;
    }
    const auto [first, last] = page.TakeDirtyRows();
    // An unchanged page gives {0, 0} and uploads nothing.
    if (first < last)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, width, last - first, GL_RED, GL_UNSIGNED_BYTE,
                        page.Pixels().data() + static_cast<size_t>(first) * width);
}

void AtlasTexture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace frontend
