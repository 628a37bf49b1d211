// Draws the UI over the world in one call: every panel, shape and glyph of the canvas.
#pragma once

#include <vector>

#include "engine/core/screen.h"
#include "engine/ui/ui_draw_list.h"
#include "frontend/picture_textures.h"
#include "frontend/stream_buffer.h"
#include "frontend/ui_geometry.h"

namespace frontend {

class GlyphTexture;
class ShaderProgram;
class TextAtlas;

class UiPainter {
public:
    explicit UiPainter(ShaderProgram& program);

    // Builds the quads (no GL); glyphs are added to `atlas`, which may be null (no text).
    void Prepare(const engine::UiDrawList& list, const engine::Screen& screen, TextAtlas* atlas);
    // Draws what Prepare built, uploading the pictures it shows; returns the number of draw
    // calls made (0, or one per picture run).
    int Draw(const engine::Screen& screen, const GlyphTexture* glyphs);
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
