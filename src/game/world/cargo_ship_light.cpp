// Deciding the ship lamp from the game session's weather.
#include "game/world/cargo_ship_light.h"

#include "game/core/enums.h"
#include "game/session/game_manager.h"

TL_REGISTER_COMPONENT(CargoShipLight)

void CargoShipLight::OnEnable() {
    const GameManager* session = GameManager::Instance();
    const bool night = session && session->weather == static_cast<int>(Enums::WEATHER::NIGHT);
    if (shipLight) shipLight->SetActive(night);
}
