// Routes the pointer to the UI.
#include "engine/ui/ui_system.h"

#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

namespace {
// The nearest enabled widget on the object or its ancestors, up to the canvas.
Selectable* WidgetOf(GameObject& object) {
    for (Transform* t = &object.transform; t; t = t->Parent()) {
        for (Selectable* s : t->Owner().GetComponents<Selectable>())
            if (s->Enabled()) return s;
        if (t->Owner().GetComponent<Canvas>()) break;
    }
    return nullptr;
}
}  // namespace

void UiSystem::Route(const Input& input, const Screen& screen, Scene& scene) {
    pointerOverUi_ = false;
    const bool pressed = input.PointerPressedThisFrame();
    const bool released = input.PointerReleasedThisFrame();
    if (!pressed && !released && !pressed_) return;

    const Vec2 point = ViewportToCanvas(input.PointerPosition(), screen);
    Hit hit = HitAt(scene, screen, point);
    if (pressed && released && input.PointerHeld()) {
        // Up, then down again within one frame: the first press ends before the second starts,
        // and its click may have changed what lies under the pointer.
        Up(hit, point, screen);
        hit = HitAt(scene, screen, point);
        Down(hit, point, screen);
    } else {
        if (pressed) Down(hit, point, screen);
        if (Selectable* s = pressed_.Get(); s && !pressed && s->IsInteractable())
            s->PointerDrag(point, screen);
        if (released) Up(hit, point, screen);
    }
    // The pressed look shows while the pointer stays over the widget it went down on.
    if (Selectable* s = pressed_.Get()) s->pressed_ = hit.widget == s;
}

UiSystem::Hit UiSystem::HitAt(const Scene& scene, const Screen& screen, Vec2 canvasPoint) {
    BuildDrawList(scene, screen, list_);
    const UiDrawItem* item = FindRaycastTarget(list_, canvasPoint);
    if (!item) return {};
    return {true, WidgetOf(*item->object)};
}

void UiSystem::Down(const Hit& hit, Vec2 canvasPoint, const Screen& screen) {
    pointerOverUi_ = hit.overUi;
    if (Selectable* old = pressed_.Get()) old->pressed_ = false;
    pressed_.Reset();
    if (!hit.widget || !hit.widget->IsInteractable()) return;
    pressed_ = hit.widget;
    hit.widget->pressed_ = true;
    hit.widget->PointerDown(canvasPoint, screen);
}

void UiSystem::Up(const Hit& hit, Vec2 canvasPoint, const Screen& screen) {
    Selectable* s = pressed_.Get();
    pressed_.Reset();
    if (!s) return;
    s->pressed_ = false;
    if (!s->IsInteractable()) return;
    s->PointerDrag(canvasPoint, screen);
    if (hit.widget == s) s->Click();
}

bool UiSystem::Press(GameObject& widget) {
    if (!widget.ActiveInHierarchy()) return false;
    for (Selectable* s : widget.GetComponents<Selectable>())
        if (s->IsInteractable()) return s->Click();
    return false;
}

GameObject* UiSystem::Raycast(const Scene& scene, const Screen& screen, Vec2 viewportPoint) {
    const UiDrawList list = BuildDrawList(scene, screen);
    const UiDrawItem* item = FindRaycastTarget(list, ViewportToCanvas(viewportPoint, screen));
    return item ? item->object : nullptr;
}

}  // namespace engine
