// The root of a tree of UI elements: the whole screen in canvas units.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Its object's own RectLayout and transform are ignored: a canvas always covers the screen.
// A Canvas below another one is laid out as a plain element of the outer canvas and its
// sortingOrder has no effect.
class Canvas final : public Component {
    TL_COMPONENT(Canvas)
public:
    Canvas();
    ~Canvas() override;

    // Canvases draw in increasing order (higher above); equal orders keep creation order.
    int sortingOrder = 0;

    // Every existing canvas of every scene, in creation order, so the draw list need not search
    // the scene's other components.
    static const std::vector<Canvas*>& All();

    // For the current World's screen (see canvas_space.h for any other).
    float ScaleFactor() const;
    Vec2 Size() const;
    UiRect Rect() const;

    static void Reflect(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }
};

}  // namespace engine
