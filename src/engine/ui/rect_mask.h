// Clips the UI elements under its object to that object's rectangle.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

// Nothing of the subtree is drawn or hit outside the rect; nested masks intersect.
class RectMask : public Component {
    TL_COMPONENT(RectMask)
public:
};

}  // namespace engine
