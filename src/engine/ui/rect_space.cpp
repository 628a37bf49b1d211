// Conversions between canvas units and the local spaces of UI elements.
#include "engine/ui/rect_space.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_frame.h"

namespace engine {

namespace {

// Per axis; an axis scaled to nothing has lost every point but one, so it answers 0 there
// rather than infinity.
Vec2 Divide(Vec2 v, Vec2 scale) {
    return {scale.x != 0.0f ? v.x / scale.x : 0.0f, scale.y != 0.0f ? v.y / scale.y : 0.0f};
}

}  // namespace

Vec2 LocalToCanvas(const GameObject& element, Vec2 localPoint, const Screen& screen) {
    const UiFrame frame = FrameOf(element, screen);
    return frame.ToCanvas(frame.PivotPoint() + localPoint);
}

Vec2 CanvasToLocal(const GameObject& element, Vec2 canvasPoint, const Screen& screen) {
    const UiFrame frame = FrameOf(element, screen);
    return Divide(canvasPoint - frame.ToCanvas(frame.PivotPoint()), frame.scale);
}

Vec2 LocalToLocal(const GameObject& from, const GameObject& to, Vec2 localPoint,
                  const Screen& screen) {
    return CanvasToLocal(to, LocalToCanvas(from, localPoint, screen), screen);
}

Vec2 LocalToCanvas(const GameObject& element, Vec2 localPoint) {
    return LocalToCanvas(element, localPoint, ScreenOf(element.GetScene()));
}

Vec2 CanvasToLocal(const GameObject& element, Vec2 canvasPoint) {
    return CanvasToLocal(element, canvasPoint, ScreenOf(element.GetScene()));
}

Vec2 LocalToLocal(const GameObject& from, const GameObject& to, Vec2 localPoint) {
    return LocalToLocal(from, to, localPoint, ScreenOf(from.GetScene()));
}

Vec2 AnchoredPositionAt(const RectLayout& element, Vec2 canvasPoint) {
    return AnchoredPositionAt(element, canvasPoint, ScreenOf(element.gameObject->GetScene()));
}

Vec2 AnchoredPositionAt(const RectLayout& element, Vec2 canvasPoint, const Screen& screen) {
    const GameObject& object = *element.gameObject;
    if (object.GetComponent<Canvas>() && !HasCanvasAbove(object)) return element.anchoredPosition;
    // The anchored position moves the pivot in the parent's units.
    const Transform* parent = object.transform.Parent();
    const UiFrame parentFrame =
        parent ? FrameOf(parent->Owner(), screen) : UiFrame::ForCanvas(CanvasSize(screen));
    const Vec2 pivot = LocalToCanvas(object, Vec2(0.0f), screen);
    return element.anchoredPosition + Divide(canvasPoint - pivot, parentFrame.scale);
}

}  // namespace engine
