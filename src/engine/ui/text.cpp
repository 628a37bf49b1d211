// A line or block of text on the canvas.
#include "engine/ui/text.h"

TL_REGISTER_COMPONENT(engine::Text)
