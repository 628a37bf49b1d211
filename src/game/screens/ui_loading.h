// The loading screen that covers the world during boot: an animated "LOADING" text, and the
// fade-out once the first stage is built.
#pragma once

#include "engine/anim/animator.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/text.h"

class UILoading : public engine::Component {
    TL_COMPONENT(UILoading)
public:
    engine::Ref<engine::Animator> anim;  // "LoadingClose"
    engine::Ref<engine::Text> loading;

    // Plays "LoadingClose", then hides the screen and gives the sound effects their volume back.
    void FadeAnimation();

    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<UILoading>& t) {
        t.Field("anim", &UILoading::anim).Field("loading", &UILoading::loading);
    }

private:
    engine::Routine TextRoutine();
    engine::Routine FadeRoutine();
};
