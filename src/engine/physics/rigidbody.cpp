/*
 * Keeps a body registered with the scene's physics world while it is enabled: OnEnable marks it
 * teleported before registering it, and both OnDisable and the destructor unregister it if
 * registeredWith_ is set.
 */
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

TL_REGISTER_COMPONENT(engine::Rigidbody)

namespace engine {

Rigidbody::~Rigidbody() {
    if (registeredWith_) registeredWith_->Unregister(*this);
}

void Rigidbody::Teleport(const Vec3& position) {
    transform->SetPosition(position);
    MarkTeleported();
}

void Rigidbody::OnEnable() {
    // Wherever it was while disabled is no path of its own.
    MarkTeleported();
    if (PhysicsWorld* physics = gameObject->GetScene().Services().physics)
        physics->Register(*this);
}

void Rigidbody::OnDisable() {
    if (registeredWith_) registeredWith_->Unregister(*this);
}

}  // namespace engine
