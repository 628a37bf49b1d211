// A widget that runs its listeners when clicked.
#include "engine/ui/button.h"

TL_REGISTER_COMPONENT(engine::Button)
