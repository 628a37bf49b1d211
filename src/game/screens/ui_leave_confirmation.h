// The quit dialog the back key opens on the menu.
#pragma once

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"

class UILeaveConfirmation : public engine::Component {
    TL_COMPONENT(UILeaveConfirmation)
public:
    engine::Ref<engine::Animator> anim;   // "LeaveConfirmationClose"
    engine::Ref<engine::Button> accept;   // quit the game
    engine::Ref<engine::Button> decline;  // back to the menu

    void Accept();
    void Decline();

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<UILeaveConfirmation>& t) {
        t.Field("anim", &UILeaveConfirmation::anim)
            .Field("accept", &UILeaveConfirmation::accept)
            .Field("decline", &UILeaveConfirmation::decline);
    }

private:
    bool wired_ = false;
};
