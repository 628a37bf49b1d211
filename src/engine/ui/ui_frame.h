// Where one UI element sits: its layout rect and its mapping from layout space to the canvas.
//
// Layout (anchors, pivot, anchored position, size) is computed in one layout space shared down
// the tree. On top of it, an element's transform moves it by its local position (x, y in canvas
// units) and scales it by its local scale (x, y) about its pivot, and both carry over to its
// children; that is how tweens of placements (moves, punch scales) show on the UI. Rotation is
// not applied.
#pragma once

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class GameObject;
class RectLayout;

struct UiFrame {
    UiRect layout;      // in layout space
    Vec2 origin{0.0f};  // canvas = origin + scale * layout-space point
    Vec2 scale{1.0f};
    Vec2 pivot{0.5f};  // the element's, a fraction of `layout` (a canvas: its centre)

    // The canvas itself: the whole canvas, identity mapping.
    static UiFrame ForCanvas(Vec2 canvasSize) { return {{0.0f, 0.0f, canvasSize.x, canvasSize.y}}; }

    // The frame of `child` inside this one: laid out by its RectLayout (without one it fills
    // this frame, pivot at the centre), then moved and scaled by its transform.
    UiFrame Child(const GameObject& child) const;
    // The same with the child's RectLayout already at hand (null: it has none).
    UiFrame Child(const GameObject& child, const RectLayout* layout) const;

    Vec2 ToCanvas(Vec2 layoutPoint) const { return origin + scale * layoutPoint; }
    // The pivot in layout space.
    Vec2 PivotPoint() const { return layout.Min() + layout.Size() * pivot; }
    // The rect on the canvas; a negative scale mirrors, the rect stays well-formed.
    UiRect CanvasRect() const;
};

// The frame of any object under a canvas, found by walking up to its topmost Canvas. An object
// under no canvas is placed as if its root were a child of a full-screen canvas.
UiFrame FrameOf(const GameObject& object, const Screen& screen);

// A Canvas somewhere above `object` (its own does not count). A canvas without one is a root
// canvas: it always covers the screen and its own layout and transform are not used.
bool HasCanvasAbove(const GameObject& object);

}  // namespace engine
