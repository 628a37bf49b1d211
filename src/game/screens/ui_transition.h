// The full-screen fade between a finished run and the menu: covers the screen, rebuilds the
// stage behind the cover, and uncovers it again.
#pragma once

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"

class UITransition : public engine::Component {
    TL_COMPONENT(UITransition)
public:
    engine::Ref<engine::Image> background;  // its opacity is faded

    // Called through UIManager::StartTransition, which first shows this screen.
    void StartTransition();

    static void Reflect(engine::TypeBuilder<UITransition>& t) {
        t.Field("background", &UITransition::background);
    }

private:
    engine::Routine TransitionRoutine();
    engine::Tween FadeTo(float alpha);
};
