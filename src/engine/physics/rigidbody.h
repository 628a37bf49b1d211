// A moving body: what makes its colliders (and those of its children) take part in trigger
// contacts, and, when not kinematic, a velocity integrated into its placement each physics step.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"

namespace engine {

class PhysicsWorld;

class Rigidbody final : public Component {
    TL_COMPONENT(Rigidbody)
public:
    ~Rigidbody() override;

    Vec3 velocity{0.0f};         // world units per second
    Vec3 angularVelocity{0.0f};  // radians per second about a world axis
    // Kinematic bodies are moved by their transforms (tweens, game code) and ignore velocity.
    bool isKinematic = true;
    bool useGravity = false;  // only for non-kinematic bodies

    void Stop() {
        velocity = Vec3(0.0f);
        angularVelocity = Vec3(0.0f);
    }

    // Puts the body's object at `position` (world) as a jump, not a move: at the next physics
    // step its colliders enter what they overlap there (and did not at the last step), nothing
    // on the way from where they were. Use it to reset a racer to its spawn point: a plain
    // SetPosition between two steps is a move, and a body enters every trigger on its path.
    void Teleport(const Vec3& position);
    // The same for a body placed anew some other way (an ancestor moved, a pose restored).
    // Enabling the body, or activating its object, does this by itself.
    void MarkTeleported() { teleported_ = true; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Rigidbody>& t) {
        t.Field("velocity", &Rigidbody::velocity)
            .Field("angularVelocity", &Rigidbody::angularVelocity)
            .Field("isKinematic", &Rigidbody::isKinematic)
            .Field("useGravity", &Rigidbody::useGravity);
    }

private:
    friend class PhysicsWorld;
    PhysicsWorld* registeredWith_ = nullptr;
    bool teleported_ = true;  // until the next physics step reads it
};

}  // namespace engine
