// A lit buoy of the scenery: its two lamps follow the environment's night lighting.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

class Buoy : public engine::Component {
    TL_COMPONENT(Buoy)
public:
    engine::Ref<engine::GameObject> light1;
    engine::Ref<engine::GameObject> light2;

    // Shows both lamps when `b` is true, hides both otherwise; an unset lamp is skipped.
    void EnableLight(bool b);

    static void Reflect(engine::TypeBuilder<Buoy>& t) {
        t.Field("light1", &Buoy::light1).Field("light2", &Buoy::light2);
    }
};
