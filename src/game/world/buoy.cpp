// Switching a buoy's lamps.
#include "game/world/buoy.h"

TL_REGISTER_COMPONENT(Buoy)

void Buoy::EnableLight(bool b) {
    if (light1) light1->SetActive(b);
    if (light2) light2->SetActive(b);
}
