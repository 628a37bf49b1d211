// The UI draw list as quads for the UI program: one quad per image (its shape, nine-slice and
// fill are drawn by the fragment shader) and one per glyph, in pixels, back to front.
#pragma once

#include <vector>

#include "engine/core/screen.h"
#include "engine/ui/ui_draw_list.h"

namespace frontend {

class TextAtlas;

struct UiVertex {
    float position[2];  // pixels, origin bottom-left
    float local[2];     // canvas units from the rect's lower-left corner, or glyph uv
    float color[4];
    float rect[4];    // rect size (canvas units), sprite size (sprite units)
    float border[4];  // nine-slice insets in sprite units: left, bottom, right, top
    // kind, corner radius, ring thickness, and the edge's softness: sprite units per pixel for
    // shapes, distance-field change per pixel for glyphs
    float shape[4];
    float clip[4];  // pixels: min x, min y, max x, max y
    float fill[4];  // method (-1 none), amount, origin, clockwise
    float picture[2];  // 1 when the quad paints the picture of its run; unused
};

// Quads drawn with one picture bound: quads without a picture join any run, so a canvas with
// one video is still one run.
struct UiPictureRun {
    size_t firstQuad = 0;
    size_t quadCount = 0;
    const engine::DynamicTexture* picture = nullptr;  // null: the run paints none
};

// Shape kinds the UI fragment shader knows; the world sprite shader knows the first four.
enum class UiShapeKind { RECT = 0, ROUNDED_RECT = 1, CIRCLE = 2, RING = 3, GLYPH = 4 };

// A null sprite is a plain rectangle.
UiShapeKind ShapeKindOf(const engine::Sprite* sprite);

// Appends four vertices per quad. Without an atlas, texts are left out; an image without a
// sprite is a plain rectangle, and one whose texture is empty is left out. `runs`, when given,
// is refilled with the picture runs of `out`.
void AppendUiQuads(const engine::UiDrawList& list, const engine::Screen& screen, TextAtlas* atlas,
                   std::vector<UiVertex>& out, std::vector<UiPictureRun>* runs = nullptr);

}  // namespace frontend
