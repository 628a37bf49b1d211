// What every pointer-reactive widget shares.
#include "engine/ui/selectable.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/sprite/sprite_asset.h"

namespace engine {

// The results are dropped: the calls fill the memos, so SpriteFor need not load an unchanged path
// again.
void Selectable::Awake() {
    highlightedSprite_.For(spriteState.highlighted);
    pressedSprite_.For(spriteState.pressed);
    disabledSprite_.For(spriteState.disabled);
}

// Tests the same three conditions as StateGiven; change both together, or a widget could report
// itself usable while showing DISABLED.
bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Combined(*gameObject).interactable;
}

// Looked up on each call, and null when no target is set and this object has no Image.
Image* Selectable::TargetGraphic() const {
    return targetGraphic ? targetGraphic.Get() : gameObject->GetComponent<Image>();
}

SelectionState Selectable::CurrentState() const {
    return StateGiven(CanvasGroup::Combined(*gameObject).interactable);
}

SelectionState Selectable::StateGiven(bool groupsAllowInteraction) const {
    // Comes before pressed_, so a widget disabled while held shows DISABLED, not PRESSED.
    if (!interactable || !IsActiveAndEnabled() || !groupsAllowInteraction)
        return SelectionState::DISABLED;
    return pressed_ ? SelectionState::PRESSED : SelectionState::NORMAL;
}

Color Selectable::TintFor(SelectionState state) const {
    if (transition != SelectableTransition::COLOR_TINT) return {};
    switch (state) {
        case SelectionState::NORMAL:
            return normalColor;
        case SelectionState::PRESSED:
            return pressedColor;
        case SelectionState::DISABLED:
            return disabledColor;
    }
    return {};
}

const std::string* Selectable::SpritePathFor(SelectionState state) const {
    if (transition != SelectableTransition::SPRITE_SWAP) return nullptr;
    const std::string* path = state == SelectionState::DISABLED  ? &spriteState.disabled
                              : state == SelectionState::PRESSED ? &spriteState.pressed
                                                                 : nullptr;
    // An empty path counts as no swap, the same as NORMAL, which has no path of its own.
    return path && !path->empty() ? path : nullptr;
}

const Sprite* Selectable::SpriteFor(SelectionState state) const {
    const std::string* path = SpritePathFor(state);
    if (!path) return nullptr;
    // SpritePathFor yields a path only for DISABLED and PRESSED, so the other branch is PRESSED.
    // One memo per state keeps alternating states from reloading.
    return state == SelectionState::DISABLED ? disabledSprite_.For(*path)
                                             : pressedSprite_.For(*path);
}

}  // namespace engine
