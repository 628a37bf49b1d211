// The root of a tree of UI elements.
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/ui/canvas_space.h"

TL_REGISTER_COMPONENT(engine::Canvas)

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

float Canvas::ScaleFactor() const { return CanvasScaleFactor(CurrentScreen()); }

Vec2 Canvas::Size() const { return CanvasSize(CurrentScreen()); }

UiRect Canvas::Rect() const {
    const Vec2 size = Size();
    return {0.0f, 0.0f, size.x, size.y};
}

}  // namespace engine
