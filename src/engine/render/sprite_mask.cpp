// Registers the sprite mask with the type registry.
#include "engine/render/sprite_mask.h"

TL_REGISTER_COMPONENT(engine::SpriteMask)
