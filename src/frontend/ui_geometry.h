// The UI draw list as quads for the UI program: one quad per image (its shape, nine-slice and
// fill are drawn by the fragment shader; a vector sprite's from its field in the shape atlas)
// and one per glyph, in pixels, back to front.
#pragma once

#include <span>
#include <vector>

#include "engine/core/screen.h"
#include "engine/ui/ui_draw_list.h"

namespace frontend {

class ShapeAtlas;
class TextAtlas;

struct UiVertex {
    float position[2];  // pixels, origin bottom-left
    float local[2];     // canvas units from the rect's lower-left corner, or glyph uv
    float color[4];
    float rect[4];    // rect size (canvas units), sprite size (sprite units)
    // nine-slice insets in sprite units: left, bottom, right, top; for a vector sprite the
    // field's place in the shape atlas: uv of the lower-left corner, uv of the upper-right
    float border[4];
    // kind, corner radius (a vector sprite's field spread), ring thickness, and the edge's
    // softness: sprite units per pixel for shapes, distance-field change per pixel for glyphs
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

// Shape kinds the UI fragment shader knows; the world sprite shader knows all but GLYPH.
enum class UiShapeKind { RECT = 0, ROUNDED_RECT = 1, CIRCLE = 2, RING = 3, GLYPH = 4, VECTOR = 5 };

// A null sprite is a plain rectangle.
UiShapeKind ShapeKindOf(const engine::Sprite* sprite);

// The atlases quads draw from; either may be null.
struct UiAtlases {
    TextAtlas* text = nullptr;
    ShapeAtlas* shapes = nullptr;
};

// Appends four vertices per quad. Without a text atlas, texts are left out, and without a shape
// atlas (or room in it) vector sprites; an image without a sprite is a plain rectangle, and one
// whose texture is empty is left out. `runs`, when given, is refilled with the picture runs of
// `out`.
void AppendUiQuads(const engine::UiDrawList& list, const engine::Screen& screen, UiAtlases atlases,
                   std::vector<UiVertex>& out, std::vector<UiPictureRun>* runs = nullptr);

// The ui_feature bits (shader_library.h) the UI program needs to draw these quads.
unsigned UiFeaturesOf(std::span<const UiVertex> vertices);

}  // namespace frontend
