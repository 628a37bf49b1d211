// Base of every collider shape: what a trigger-contact hook learns about the other side, and
// what the physics world needs to place the shape.
#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/world_shape.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"

namespace engine {

class PhysicsWorld;

// Takes part in the physics world while active and enabled (it registers in OnEnable and
// leaves in OnDisable; a subclass overriding those must call these).
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0.0f};  // in the object's local space

    // The first enabled Rigidbody on this object or its nearest ancestor, or null.
    Rigidbody* AttachedRigidbody() const;
    // World position of the collider's object (game code's "where is the other side").
    Vec3 Position() const;
    // World position of the shape's centre.
    Vec3 WorldCenter() const;
    // The shape as placed in the world right now.
    virtual WorldShape ComputeWorldShape() const = 0;
    Aabb Bounds() const { return BoundsOf(ComputeWorldShape()); }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The fields every shape shares, for the shape's Reflect.
    template <class T>
    static void ReflectCollider(TypeBuilder<T>& t) {
        t.template Field<bool>("isTrigger", &T::isTrigger)
            .template Field<Vec3>("center", &T::center);
    }

private:
    friend class PhysicsWorld;
    PhysicsWorld* registeredWith_ = nullptr;
    uint32_t serial_ = 0;  // registration order; a fresh one on each registration
};

}  // namespace engine
