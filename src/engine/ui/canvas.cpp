// The root of a tree of UI elements.
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_space.h"

TL_REGISTER_COMPONENT(engine::Canvas)

namespace engine {

namespace {
// Built on first use, so it exists even for a canvas constructed during static initialisation.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

Canvas::Canvas() { Registry().push_back(this); }

Canvas::~Canvas() { std::erase(Registry(), this); }

// This is the live list: creating or destroying a canvas while looping over it invalidates the
// iterators.
const std::vector<Canvas*>& Canvas::All() { return Registry(); }

float Canvas::ScaleFactor() const { return CanvasScaleFactor(ScreenOf(gameObject->GetScene())); }

Vec2 Canvas::Size() const { return CanvasSize(ScreenOf(gameObject->GetScene())); }

// The origin is the bottom-left corner, so the size doubles as the top-right one.
UiRect Canvas::Rect() const {
    const Vec2 size = Size();
    return {0.0f, 0.0f, size.x, size.y};
}

}  // namespace engine
