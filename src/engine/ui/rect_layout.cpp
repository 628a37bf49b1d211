// The rectangle of a UI element, laid out inside its parent's rectangle.
#include "engine/ui/rect_layout.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/ui_frame.h"

// Turns anchors, pivot, anchoredPosition and sizeDelta into a rect within a given parent rect;
// Rect instead takes the finished canvas rect from the element's frame.
TL_REGISTER_COMPONENT(engine::RectLayout)

namespace engine {

UiRect RectLayout::LayoutIn(const UiRect& parent) const {
    const Vec2 lo = parent.Min() + parent.Size() * anchorMin;
    const Vec2 hi = parent.Min() + parent.Size() * anchorMax;
    const Vec2 size = (hi - lo) + sizeDelta;
    const Vec2 pivotPos = lo + (hi - lo) * pivot + anchoredPosition;
    // A 200 by 100 parent at the origin with the default fields gives pivotPos (100, 50) and min
    // (50, 0).
    const Vec2 min = pivotPos - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

UiRect RectLayout::Rect() const { return Rect(ScreenOf(gameObject->GetScene())); }

UiRect RectLayout::Rect(const Screen& screen) const {
    return FrameOf(*gameObject, screen).CanvasRect();
}

void RectLayout::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    sizeDelta = offsetMax - offsetMin;
    // The pivot terms cancel in LayoutIn, leaving min at lo + offsetMin.
    anchoredPosition = offsetMin + sizeDelta * pivot;
}

}  // namespace engine
