// Cuts the world sprites on its object and beneath it to a box in the object's xy plane, so a
// moving part (the timing indicator's colour) shows only inside its frame.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

// The box is a rectangle in the object's xy plane standing out along its z without end: a point
// of a sprite shows when it lies over the rectangle, seen straight along the object's z. Nested
// masks intersect. A mask with no area (a zero size or scale) hides what it masks.
class SpriteMask : public Component {
    TL_COMPONENT(SpriteMask)
public:
    Vec2 center{0.0f};      // of the rectangle, in the object's xy plane
    Vec2 size{1.0f, 1.0f};  // world units at scale 1

    static void Reflect(TypeBuilder<SpriteMask>& t) {
        t.Field("center", &SpriteMask::center).Field("size", &SpriteMask::size);
    }
};

}  // namespace engine
