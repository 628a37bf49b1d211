// The rectangle of a UI element, laid out inside its parent's rectangle.
#pragma once

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Anchors are fractions of the parent rect (0, 0 bottom-left .. 1, 1 top-right). Each axis
// spans from the anchorMin point to the anchorMax point, grown by sizeDelta; the pivot (a
// fraction of the element's own rect) is placed at anchoredPosition from the point the pivot
// picks between the two anchors. Equal anchors give a fixed size of sizeDelta; anchors 0 and 1
// stretch with the parent and sizeDelta is then what the element adds to the parent's size.
class RectLayout : public Component {
    TL_COMPONENT(RectLayout)
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    // The rect inside a parent rect, in the parent's units, before any transform applies.
    UiRect LayoutIn(const UiRect& parent) const;

    // Where the element is on its canvas (canvas units, origin bottom-left), after the layout
    // and the transforms of it and its ancestors. The first form uses the current World's screen.
    UiRect Rect() const;
    UiRect Rect(const Screen& screen) const;
    bool ContainsCanvasPoint(Vec2 canvasPoint) const { return Rect().Contains(canvasPoint); }

    // Keeps the anchors and pivot and sets the edges as distances from the anchor points:
    // offsetMin from the anchorMin point to the bottom-left corner, offsetMax from the anchorMax
    // point to the top-right corner (so a stretched element inset by 10 is (10, 10), (-10, -10)).
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);

    static void Reflect(TypeBuilder<RectLayout>& t) {
        t.Field("anchorMin", &RectLayout::anchorMin)
            .Field("anchorMax", &RectLayout::anchorMax)
            .Field("pivot", &RectLayout::pivot)
            .Field("anchoredPosition", &RectLayout::anchoredPosition)
            .Field("sizeDelta", &RectLayout::sizeDelta);
    }
};

}  // namespace engine
