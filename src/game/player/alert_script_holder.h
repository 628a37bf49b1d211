// Keeps the danger alert sign above the swimmer upright and facing the same way during play,
// whatever the swimmer does beneath it.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

class AlertScriptHolder : public engine::Component {
    TL_COMPONENT(AlertScriptHolder)
public:
    void LateUpdate() override;

    static void Reflect(engine::TypeBuilder<AlertScriptHolder>& t);

private:
    // Hides the sign; the sign's animation calls it by name at its end.
    void Disable();
};
