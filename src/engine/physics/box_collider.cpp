/*
 * Builds the world-space box afresh from the transform on each call.
 */
#include "engine/physics/box_collider.h"

#include "engine/scene/transform.h"

TL_REGISTER_COMPONENT(engine::BoxCollider)

namespace engine {

WorldShape BoxCollider::ComputeWorldShape() const {
    BoxShape box;
    box.center = transform->TransformPoint(center);
    const glm::mat3 rotation = glm::mat3_cast(glm::normalize(transform->Rotation()));
    for (int i = 0; i < 3; ++i) box.axes[i] = rotation[i];
    // abs keeps extents non-negative under mirroring: size 2 at scale -3 gives 3.
    box.halfExtents = 0.5f * glm::abs(size * transform->LossyScale());
    return box;
}

}  // namespace engine
