// Deciding the ship lamp from the game session's weather.
#include "game/world/cargo_ship_light.h"

TL_REGISTER_COMPONENT(CargoShipLight)

void CargoShipLight::OnEnable() {
    // Until the game session exists to be asked for its weather, every stage is a day stage.
    const bool night = false;
    if (shipLight) shipLight->SetActive(night);
}
