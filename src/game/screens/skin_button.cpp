// Registration of the skin shop's button component.
#include "game/screens/skin_button.h"

TL_REGISTER_COMPONENT(SkinButton)
