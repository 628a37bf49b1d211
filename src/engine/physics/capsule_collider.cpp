/*
 * Turns radius, height and direction into a world-space segment with a radius, recomputed on each
 * call.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"

TL_REGISTER_COMPONENT(engine::CapsuleCollider)

namespace engine {

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const int axis = std::clamp(direction, 0, 2);
    const Vec3 s = glm::abs(transform->LossyScale());
    const float r = std::abs(radius) * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    // Caps come out of the height: height 2, radius 0.5, unit scale leave 0.5. Clamped at 0, a
    // short capsule becomes a sphere.
    const float half = std::max(0.0f, 0.5f * std::abs(height) * s[axis] - r);
    Vec3 local(0.0f);
    local[axis] = 1.0f;
    const Vec3 along = glm::normalize(transform->Rotation() * local) * half;
    const Vec3 c = transform->TransformPoint(center);
    return CapsuleShape{c - along, c + along, r};
}

}  // namespace engine
