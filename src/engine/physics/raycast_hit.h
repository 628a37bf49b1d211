// What a ray or sphere cast found.
#pragma once

#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/scene/object.h"

namespace engine {

struct RaycastHit {
    Ref<Collider> collider;
    Vec3 point{0.0f};       // on the collider's surface
    Vec3 normal{0.0f};      // of that surface, facing the caster
    float distance = 0.0f;  // travelled by the cast's centre before the touch
};

}  // namespace engine
