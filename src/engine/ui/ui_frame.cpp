// Where one UI element sits on its canvas.
#include "engine/ui/ui_frame.h"

#include <cstdint>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/rect_layout.h"

namespace engine {

// Builds an element's frame by composing steps from the canvas down, each Child folding one
// object's layout, position and scale into its parent's mapping. FrameOf climbs the parents first,
// then replays those steps in reverse. Nothing is cached, so each call reads the current
// transforms.
UiFrame UiFrame::Child(const GameObject& child) const {
    return Child(child, child.GetComponent<RectLayout>());
}

UiFrame UiFrame::Child(const GameObject& child, const RectLayout* rect) const {
    const UiRect r = rect ? rect->LayoutIn(layout) : layout;
    const Vec2 pivot = rect ? rect->pivot : Vec2(0.5f);
    const Vec2 pivotPos = r.Min() + r.Size() * pivot;
    const Vec3 p = child.transform.LocalPosition();
    const Vec3 s = child.transform.LocalScale();
    const Vec2 ownScale(s.x, s.y);

    UiFrame f;
    f.layout = r;
    // Keeps the pivot fixed under scaling: with an identity parent, pivotPos.x 100, p.x 10 and
    // scale 2, origin.x is -90, so the pivot maps to -90 + 2 * 100 = 110.
    f.origin = origin + scale * (pivotPos + Vec2(p.x, p.y) - ownScale * pivotPos);
    f.scale = scale * ownScale;
    f.pivot = pivot;
    return f;
}

UiRect UiFrame::CanvasRect() const {
    const Vec2 a = ToCanvas(layout.Min());
    const Vec2 b = ToCanvas(layout.Max());
    return UiRect::FromMinMax(glm::min(a, b), glm::max(a, b));
}

UiFrame FrameOf(const GameObject& object, const Screen& screen) {
    // Chain from the object up to its topmost canvas (or its root when there is none).
    std::vector<const GameObject*> chain;
    size_t canvasAt = SIZE_MAX;
    for (const Transform* t = &object.transform; t; t = t->Parent()) {
        chain.push_back(&t->Owner());
        // Overwritten at each canvas met, so the topmost wins and nested ones count as ordinary
        // elements.
        if (t->Owner().GetComponent<Canvas>()) canvasAt = chain.size() - 1;
    }
    UiFrame frame = UiFrame::ForCanvas(CanvasSize(screen));
    // The canvas entry itself is skipped, since the starting frame already stands for it.
    const size_t top = canvasAt == SIZE_MAX ? chain.size() : canvasAt;
    for (size_t i = top; i-- > 0;) frame = frame.Child(*chain[i]);
    return frame;
}

bool HasCanvasAbove(const GameObject& object) {
    for (const Transform* t = object.transform.Parent(); t; t = t->Parent())
        if (t->Owner().GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace engine
