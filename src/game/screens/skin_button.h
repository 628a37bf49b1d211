// One button of the skin shop: which skin it stands for, the toggle that selects it, the mark
// over its character while it is locked and the effect shown when it is bought.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/toggle.h"

class SkinButton : public engine::Component {
    TL_COMPONENT(SkinButton)
public:
    int32_t skinID = 0;  // 0..7, set by the shop when it makes the button
    engine::Ref<engine::Toggle> selectedSkinToggle;
    engine::Ref<engine::GameObject> particle;  // authored hidden
    engine::Ref<engine::GameObject> lockMark;  // dims the character and shows a padlock

    void ShowLocked(bool locked) {
        if (lockMark) lockMark->SetActive(locked);
    }

    static void Reflect(engine::TypeBuilder<SkinButton>& t) {
        t.Field("skinID", &SkinButton::skinID)
            .Field("selectedSkinToggle", &SkinButton::selectedSkinToggle)
            .Field("particle", &SkinButton::particle)
            .Field("lockMark", &SkinButton::lockMark);
    }
};
