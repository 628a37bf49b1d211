// What every pointer-reactive widget shares.
#include "engine/ui/selectable.h"

#include "engine/scene/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/sprite_asset.h"

namespace engine {

void Selectable::Awake() {
    auto resolve = [](const std::string& path, std::shared_ptr<const Sprite>& out) {
        if (!out && !path.empty()) out = LoadSpriteAsset(path);
    };
    resolve(spriteState.highlighted, spriteState.highlightedSprite);
    resolve(spriteState.pressed, spriteState.pressedSprite);
    resolve(spriteState.disabled, spriteState.disabledSprite);
}

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::Combined(*gameObject).interactable;
}

Image* Selectable::TargetGraphic() const {
    return targetGraphic ? targetGraphic.Get() : gameObject->GetComponent<Image>();
}

SelectionState Selectable::CurrentState() const {
    return StateGiven(CanvasGroup::Combined(*gameObject).interactable);
}

SelectionState Selectable::StateGiven(bool groupsAllowInteraction) const {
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
    return path && !path->empty() ? path : nullptr;
}

const Sprite* Selectable::SpriteFor(SelectionState state) const {
    if (!SpritePathFor(state)) return nullptr;
    return state == SelectionState::DISABLED ? spriteState.disabledSprite.get()
                                             : spriteState.pressedSprite.get();
}

}  // namespace engine
