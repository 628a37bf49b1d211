// Clips a UI subtree to its root's rectangle.
#include "engine/ui/rect_mask.h"

TL_REGISTER_COMPONENT(engine::RectMask)
