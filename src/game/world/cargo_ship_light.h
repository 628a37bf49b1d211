// A ship's lamp that shows only on night stages, decided each time the ship is shown.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

class CargoShipLight : public engine::Component {
    TL_COMPONENT(CargoShipLight)
public:
    engine::Ref<engine::GameObject> shipLight;

    // Also the first time: the lamp stays as decided while the ship stays shown, even if the
    // weather changes meanwhile.
    void OnEnable() override;

    static void Reflect(engine::TypeBuilder<CargoShipLight>& t) {
        t.Field("shipLight", &CargoShipLight::shipLight);
    }
};
