// Routes the pointer to the UI: what a press lands on, and which release makes it a click.
#pragma once

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {

class GameObject;
class Input;
class Scene;
class Selectable;

// A press goes to the topmost pointer target under the pointer (see BuildDrawList for the
// order; CanvasGroup.blocksRaycasts false lets it pass) and from there to the nearest enabled
// widget on that object or above it. A release over the same widget clicks it if it is still
// active and interactable. A slider follows the pointer from the press until the release,
// wherever the pointer goes.
class UiSystem {
public:
    // Once per frame, right after the input is latched, for the current World's scene.
    void Route(const Input& input, const Screen& screen, Scene& scene);

    // This frame's press landed on a UI pointer target (widget or not), so it is not a tap on
    // the game world.
    bool PointerOverUi() const { return pointerOverUi_; }

    // A whole click on the widget of `widget` (button, toggle), as scripts and the automation
    // driver do it: false when the object is inactive, has no clickable widget, or the widget
    // is not interactable.
    bool Press(GameObject& widget);

    // The topmost object taking pointer hits at a viewport point, or null.
    static GameObject* Raycast(const Scene& scene, const Screen& screen, Vec2 viewportPoint);

private:
    struct Hit {
        bool overUi = false;
        Selectable* widget = nullptr;
    };
    Hit HitAt(const Scene& scene, const Screen& screen, Vec2 canvasPoint);
    void Down(const Hit& hit, Vec2 canvasPoint, const Screen& screen);
    void Up(const Hit& hit, Vec2 canvasPoint, const Screen& screen);

    UiDrawList list_;          // rebuilt for each hit test; kept for its storage
    Ref<Selectable> pressed_;  // the widget the held pointer went down on
    bool pointerOverUi_ = false;
};

}  // namespace engine
