// RGBA textures, reallocated only when a picture's size changes.
#include "frontend/picture_textures.h"

#include "engine/render/dynamic_texture.h"
#include "frontend/shader_library.h"

namespace frontend {

// Keeps one GL texture for each picture in the current UI runs, keyed by the picture's id. Sync
// uploads new or changed pictures and deletes textures no run uses; Bind then selects a texture
// for drawing. Sync must therefore run before Bind, with the same runs, and both need the GL
// context, as does the destructor.
PictureTextures::~PictureTextures() {
    for (auto& [id, copy] : copies_) glDeleteTextures(1, &copy.texture);
}

void PictureTextures::Sync(const std::vector<UiPictureRun>& runs) {
    for (auto& [id, copy] : copies_) copy.used = false;
    for (const UiPictureRun& run : runs) {
        const engine::DynamicTexture* picture = run.picture;
        if (!picture || picture->Empty()) continue;
        Copy& copy = copies_[picture->Id()];
        copy.used = true;
        // A picture that appears in several runs is uploaded once, since the first pass stores its
        // revision.
        if (copy.texture && copy.revision == picture->Revision()) continue;
        if (!copy.texture) {
            glGenTextures(1, &copy.texture);
            glBindTexture(GL_TEXTURE_2D, copy.texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            glBindTexture(GL_TEXTURE_2D, copy.texture);
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // New storage is needed only for a new size; otherwise the pixels are overwritten in
        // place.
        if (copy.width != picture->Width() || copy.height != picture->Height()) {
            copy.width = picture->Width();
            copy.height = picture->Height();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, copy.width, copy.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, picture->Pixels().data());
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, copy.width, copy.height, GL_RGBA,
                            GL_UNSIGNED_BYTE, picture->Pixels().data());
        }
        copy.revision = picture->Revision();
    }
    // A picture missing from a single Sync loses its texture and is uploaded in full when it
    // returns.
    for (auto it = copies_.begin(); it != copies_.end();) {
        if (it->second.used) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.texture);
        it = copies_.erase(it);
    }
}

// A null picture or one without a copy leaves the current binding untouched.
void PictureTextures::Bind(const engine::DynamicTexture* picture) const {
    if (!picture) return;
    const auto found = copies_.find(picture->Id());
    if (found == copies_.end()) return;
    glActiveTexture(GL_TEXTURE0 + texture_unit::PICTURE);
    glBindTexture(GL_TEXTURE_2D, found->second.texture);
    // Unit 0 is made active again so that later texture calls do not change the picture unit.
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace frontend
