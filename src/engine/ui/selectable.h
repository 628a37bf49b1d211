// The shared base of pointer-reactive widgets: whether they may be used, and how they look.
#pragma once

#include "engine/core/math.h"
#include "engine/core/screen.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite_lookup.h"
#include "engine/ui/sprite_state.h"

namespace engine {

// NONE 0, COLOR_TINT 1, SPRITE_SWAP 2.
enum class SelectableTransition { NONE, COLOR_TINT, SPRITE_SWAP };

enum class SelectionState { NORMAL, PRESSED, DISABLED };

class Selectable : public Component {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::COLOR_TINT;
    Ref<Image> targetGraphic;  // empty: the Image on this object
    // COLOR_TINT multiplies the target's colour by one of these.
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    SpriteState spriteState;  // SPRITE_SWAP; its paths may change at any time

    // Loads the swap sprites, so a missing one is reported when the widget is made.
    void Awake() override;

    // interactable, active and enabled, and no CanvasGroup above says otherwise.
    bool IsInteractable() const;
    // Held down by the pointer that pressed it, with the pointer still over it.
    bool IsPressed() const { return pressed_; }
    Image* TargetGraphic() const;

    SelectionState CurrentState() const;
    // The same when the caller already knows whether the CanvasGroups above allow interaction.
    SelectionState StateGiven(bool groupsAllowInteraction) const;
    // What the target graphic shows in a state: the tint its colour is multiplied by, and the
    // sprite path and parsed sprite that replace its own (null path: keep its own). The sprite
    // is loaded again when its path in spriteState changed since the last look-up.
    Color TintFor(SelectionState state) const;
    const std::string* SpritePathFor(SelectionState state) const;
    const Sprite* SpriteFor(SelectionState state) const;

protected:
    friend class UiSystem;

    // A whole click (press and release on the widget, or a scripted press). False when the
    // widget has no click (a slider).
    virtual bool Click() { return false; }
    // The pointer went down on the widget; it moved while held, or was let go (anywhere), at
    // canvasPoint.
    virtual void PointerDown(Vec2 canvasPoint, const Screen& screen) {}
    virtual void PointerDrag(Vec2 canvasPoint, const Screen& screen) {}

    template <class T>
    static void ReflectSelectable(TypeBuilder<T>& t) {
        t.Field("interactable", static_cast<bool T::*>(&Selectable::interactable))
            .Field("transition", static_cast<SelectableTransition T::*>(&Selectable::transition))
            .Field("targetGraphic", static_cast<Ref<Image> T::*>(&Selectable::targetGraphic))
            .Field("normalColor", static_cast<Color T::*>(&Selectable::normalColor))
            .Field("pressedColor", static_cast<Color T::*>(&Selectable::pressedColor))
            .Field("disabledColor", static_cast<Color T::*>(&Selectable::disabledColor))
            .Field("spriteState", static_cast<SpriteState T::*>(&Selectable::spriteState));
    }

private:
    bool pressed_ = false;
    // Of spriteState's paths; a memo, so looking up stays a const read for callers.
    mutable SpriteLookup highlightedSprite_;
    mutable SpriteLookup pressedSprite_;
    mutable SpriteLookup disabledSprite_;
};

}  // namespace engine
