// The GPU copies of the UI's pictures (engine::DynamicTexture): uploaded when their revision
// moved, deleted in the first frame that no longer draws them, so a hidden video holds no
// texture memory.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "frontend/ui_geometry.h"

namespace frontend {

class PictureTextures {
public:
    PictureTextures() = default;
    ~PictureTextures();
    PictureTextures(const PictureTextures&) = delete;
    PictureTextures& operator=(const PictureTextures&) = delete;

    // Brings the copies in step with this frame's runs and drops the ones no run draws.
    void Sync(const std::vector<UiPictureRun>& runs);
    // Binds the copy of `picture` to texture unit 1 (nothing for null), leaving unit 0 active.
    void Bind(const engine::DynamicTexture* picture) const;
    size_t Count() const { return copies_.size(); }

private:
    struct Copy {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
        uint64_t revision = 0;
        bool used = false;
    };
    std::unordered_map<uint64_t, Copy> copies_;
};

}  // namespace frontend
