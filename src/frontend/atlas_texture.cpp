// Single-channel texture, partial row uploads.
#include "frontend/atlas_texture.h"

#include "frontend/atlas_page.h"

namespace frontend {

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
    const int size = page.Size();
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!allocated_) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE,
                     page.Pixels().data());
        allocated_ = true;
        page.TakeDirtyRows();
        return;
    }
    const auto [first, last] = page.TakeDirtyRows();
    if (first < last)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, size, last - first, GL_RED, GL_UNSIGNED_BYTE,
                        page.Pixels().data() + static_cast<size_t>(first) * size);
}

void AtlasTexture::Bind(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace frontend
