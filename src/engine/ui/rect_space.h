// Points of UI elements in canvas units and in one another's space: where an icon must go to
// land on a counter that sits under another parent.
//
// An element's local space has its origin at the element's pivot, +y up, and counts in the
// element's own units: canvas units divided by the scale of its transform and its ancestors'.
// Its rect spans -pivot · size to (1 - pivot) · size there, whatever its anchors. A root
// canvas's local space is centred on the screen. The screen defaults to the one of the element's
// scene.
#pragma once

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas_space.h"

namespace engine {

class GameObject;
class RectLayout;

// A point of the element's local space (its pivot by default) in canvas units.
Vec2 LocalToCanvas(const GameObject& element, Vec2 localPoint = Vec2(0.0f));
Vec2 LocalToCanvas(const GameObject& element, Vec2 localPoint, const Screen& screen);
// A canvas point in the element's local space. Along an axis the element is scaled to nothing
// the answer is 0.
Vec2 CanvasToLocal(const GameObject& element, Vec2 canvasPoint);
Vec2 CanvasToLocal(const GameObject& element, Vec2 canvasPoint, const Screen& screen);
// A point of `from`'s local space (its pivot by default) in `to`'s local space.
Vec2 LocalToLocal(const GameObject& from, const GameObject& to, Vec2 localPoint = Vec2(0.0f));
Vec2 LocalToLocal(const GameObject& from, const GameObject& to, Vec2 localPoint,
                  const Screen& screen);

// The anchoredPosition that puts the element's pivot at `canvasPoint`, with its parent, anchors,
// size and transform as they are. Moving the element's transform by the difference to its
// current anchoredPosition moves it the same way. A root canvas answers its own value.
Vec2 AnchoredPositionAt(const RectLayout& element, Vec2 canvasPoint);
Vec2 AnchoredPositionAt(const RectLayout& element, Vec2 canvasPoint, const Screen& screen);

}  // namespace engine
