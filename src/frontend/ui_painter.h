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
    UiPainter();

    // Builds the quads (no GL); glyphs and vector sprites' fields are added to the atlases,
    // either of which may be null (no text, no vector sprites).
    void Prepare(const engine::UiDrawList& list, const engine::Screen& screen, UiAtlases atlases);
    // The ui_feature bits of what Prepare built: the UI program's variant that draws it.
    unsigned Features() const { return features_; }
    // Draws what Prepare built with `program` (a variant with Features()) and the atlases'
    // textures (either may be null), uploading the pictures it shows; returns the number of
    // draw calls made (0, or one per picture run).
    int Draw(ShaderProgram& program, const engine::Screen& screen, const AtlasTexture* glyphs,
             const AtlasTexture* shapes);
    size_t LastQuadCount() const { return vertices_.size() / 4; }
    const std::vector<UiVertex>& LastVertices() const { return vertices_; }

private:
    StreamBuffer buffer_;
    std::vector<UiVertex> vertices_;
    std::vector<UiPictureRun> runs_;
    PictureTextures pictures_;
    unsigned features_ = 0;
};

}  // namespace frontend
