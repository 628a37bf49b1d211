// A capsule collider: a segment along one local axis with a radius around it.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    TL_COMPONENT(CapsuleCollider)
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included; never less than the diameter
    int direction = 1;    // local axis of the segment: 0 x, 1 y, 2 z

    // The height scales with the lossy scale along `direction`, the radius with the larger
    // of the other two axes.
    WorldShape ComputeWorldShape() const override;

    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        ReflectCollider(t);
        t.Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction);
    }
};

}  // namespace engine
