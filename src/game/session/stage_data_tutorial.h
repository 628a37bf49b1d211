// Marks a tutorial stage. Not a kind of StageData; nothing reads it yet.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class StageDataTutorial : public engine::Component {
    TL_COMPONENT(StageDataTutorial)
public:
    bool tutorialTrigger = false;

    static void Reflect(engine::TypeBuilder<StageDataTutorial>& t) {
        t.Field("tutorialTrigger", &StageDataTutorial::tutorialTrigger);
    }
};
