// UI pass: blended, no depth, one stream of quads.
#include "frontend/ui_painter.h"

#include "frontend/atlas_texture.h"
#include "frontend/shader_program.h"

namespace frontend {

namespace {
// Builds UI quads on the CPU, then streams them to OpenGL as blended geometry with one draw call
// per picture run. Prepare refills the vertices, runs and feature bits together, and Draw uses the
// vertices and runs, so Prepare must come first, with Features read in between to choose the
// program.
VertexAttribute Attr(int location, size_t offset) {
    // The count must match the field in UiVertex; a two-float field at a later location would
    // otherwise read into its neighbour.
    const bool pair = location < 2 || location == ui_attrib::PICTURE;
    return {location, pair ? 2 : 4, GL_FLOAT, false, offset};
}
}  // namespace

UiPainter::UiPainter()
    : buffer_(sizeof(UiVertex), {Attr(ui_attrib::POSITION, offsetof(UiVertex, position)),
                                 Attr(ui_attrib::LOCAL, offsetof(UiVertex, local)),
                                 Attr(ui_attrib::COLOR, offsetof(UiVertex, color)),
                                 Attr(ui_attrib::RECT, offsetof(UiVertex, rect)),
                                 Attr(ui_attrib::BORDER, offsetof(UiVertex, border)),
                                 Attr(ui_attrib::SHAPE, offsetof(UiVertex, shape)),
                                 Attr(ui_attrib::CLIP, offsetof(UiVertex, clip)),
                                 Attr(ui_attrib::FILL, offsetof(UiVertex, fill)),
                                 Attr(ui_attrib::PICTURE, offsetof(UiVertex, picture))}) {}

void UiPainter::Prepare(const engine::UiDrawList& list, const engine::Screen& screen,
                        UiAtlases atlases) {
    // Run starts are counted from the vector's size, so clearing makes them match the uploaded
    // buffer, which begins at quad 0.
    vertices_.clear();
    AppendUiQuads(list, screen, atlases, vertices_, &runs_);
    features_ = UiFeaturesOf(vertices_);
}

int UiPainter::Draw(ShaderProgram& program, const engine::Screen& screen,
                    const AtlasTexture* glyphs, const AtlasTexture* shapes) {
    // Before the early return: a picture no longer shown lets go of its texture now.
    pictures_.Sync(runs_);
    if (vertices_.empty()) return 0;
    buffer_.Upload(vertices_.data(), vertices_.size() / 4);

    // Quads cover each other by draw order alone. These states stay set on return, so a later pass
    // that needs depth must enable it again.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it accumulates as coverage: 0.5 over an opaque target
    // gives 0.5 + 1 * 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program.Use();
    program.Set("uScreen",
                 engine::Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height)));
    if (glyphs) glyphs->Bind(texture_unit::GLYPHS);
    if (shapes) shapes->Bind(texture_unit::SHAPES);
    int draws = 0;
    for (const UiPictureRun& run : runs_) {
        if (run.quadCount == 0) continue;
        // Runs follow list order, so switching pictures between them keeps the quads back to
        // front.
        pictures_.Bind(run.picture);
        buffer_.DrawQuads(run.firstQuad, run.quadCount);
        ++draws;
    }
    return draws;
}

}  // namespace frontend
