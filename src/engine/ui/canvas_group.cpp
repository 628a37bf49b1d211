// Opacity and pointer handling passed down a UI subtree.
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/scene/game_object.h"

TL_REGISTER_COMPONENT(engine::CanvasGroup)

namespace engine {

void CanvasGroup::ApplyTo(Effect& effect) const {
    if (!Enabled()) return;
    // Smooth curves and springy tweens overshoot; two negative alphas must not multiply into
    // a visible one. NaN counts as invisible.
    effect.alpha *= alpha > 0.0f ? std::min(alpha, 1.0f) : 0.0f;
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
