// Draws the UI over the world in one call: every panel, shape and glyph of the canvas.
#pragma once

#include <vector>

#include "engine/core/screen.h"
#include "engine/ui/ui_draw_list.h"
#include "frontend/picture_textures.h"
#include "frontend/stream_buffer.h"
#include "frontend/ui_geometry.h"

namespace frontend {

class AtlasTexture;
class ShaderProgram;

class UiPainter {
public:
    explicit UiPainter(ShaderProgram& program);

    // Builds the quads (no GL); glyphs and vector sprites' fields are added to the atlases,
    // either of which may be null (no text, no vector sprites).
    void Prepare(const engine::UiDrawList& list, const engine::Screen& screen, UiAtlases atlases);
    // Draws what Prepare built with the atlases' textures (either may be null), uploading the
    // pictures it shows; returns the number of draw calls made (0, or one per picture run).
    int Draw(const engine::Screen& screen, const AtlasTexture* glyphs, const AtlasTexture* shapes);
    size_t LastQuadCount() const { return vertices_.size() / 4; }
    const std::vector<UiVertex>& LastVertices() const { return vertices_; }

private:
    ShaderProgram& program_;
    StreamBuffer buffer_;
    std::vector<UiVertex> vertices_;
    std::vector<UiPictureRun> runs_;
    PictureTextures pictures_;
};

}  // namespace frontend
