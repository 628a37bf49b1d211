/*
 * Builds the world sphere from the transformed centre and the radius times the largest absolute
 * scale: radius 0.5 under scale (1, -3, 2) gives 1.5.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/transform.h"

TL_REGISTER_COMPONENT(engine::SphereCollider)

namespace engine {

WorldShape SphereCollider::ComputeWorldShape() const {
    const Vec3 s = glm::abs(transform->LossyScale());
    return SphereShape{transform->TransformPoint(center),
                       std::abs(radius) * std::max({s.x, s.y, s.z})};
}

}  // namespace engine
