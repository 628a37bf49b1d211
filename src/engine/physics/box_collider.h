// A box collider: oriented by its object's world rotation, sized by its lossy scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
    TL_COMPONENT(BoxCollider)
public:
    Vec3 size{1.0f};  // full edge lengths in local units

    WorldShape ComputeWorldShape() const override;

    static void Reflect(TypeBuilder<BoxCollider>& t) {
        ReflectCollider(t);
        t.Field("size", &BoxCollider::size);
    }
};

}  // namespace engine
