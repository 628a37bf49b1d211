// A sphere collider: its radius grows with the largest axis of its object's lossy scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
    TL_COMPONENT(SphereCollider)
public:
    float radius = 0.5f;  // local units

    WorldShape ComputeWorldShape() const override;

    static void Reflect(TypeBuilder<SphereCollider>& t) {
        ReflectCollider(t);
        t.Field("radius", &SphereCollider::radius);
    }
};

}  // namespace engine
