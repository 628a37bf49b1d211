// Registration of the light component.
#include "engine/render/light.h"

TL_REGISTER_COMPONENT(engine::Light)
