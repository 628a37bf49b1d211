// Settings one object passes down to every UI element under it: opacity and pointer handling.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
    TL_COMPONENT(CanvasGroup)
public:
    float alpha = 1.0f;          // multiplies the alpha of everything below; read within 0..1
    bool interactable = true;    // false: widgets below do not react
    bool blocksRaycasts = true;  // false: pointer hits pass through everything below

    // The groups on `object` and its ancestors taken together (disabled groups do nothing).
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Combined(const GameObject& object);
    // Folds this group into what the ancestors gave.
    void ApplyTo(Effect& effect) const;

    static void Reflect(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
};

}  // namespace engine
