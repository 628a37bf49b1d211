// Opacity and pointer handling passed down a UI subtree.
#include "engine/ui/canvas_group.h"

#include "engine/scene/game_object.h"

TL_REGISTER_COMPONENT(engine::CanvasGroup)

namespace engine {

void CanvasGroup::ApplyTo(Effect& effect) const {
    if (!Enabled()) return;
    effect.alpha *= alpha;
    effect.interactable = effect.interactable && interactable;
    effect.blocksRaycasts = effect.blocksRaycasts && blocksRaycasts;
}

CanvasGroup::Effect CanvasGroup::Combined(const GameObject& object) {
    Effect effect;
    for (const Transform* t = &object.transform; t; t = t->Parent())
        for (const auto& c : t->Owner().Components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get())) g->ApplyTo(effect);
    return effect;
}

}  // namespace engine
