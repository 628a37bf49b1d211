#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

Collider::~Collider() {
    if (registeredWith_) registeredWith_->Unregister(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Rigidbody is final, so its type record identifies it without a dynamic_cast (this runs
    // for every collider on every physics step).
    const TypeInfo& bodyType = Rigidbody::StaticType();
    for (const Transform* t = transform; t; t = t->Parent())
        for (const auto& c : t->Owner().Components())
            if (&c->Type() == &bodyType && c->Enabled()) return static_cast<Rigidbody*>(c.get());
    return nullptr;
}

Vec3 Collider::Position() const { return transform->Position(); }

Vec3 Collider::WorldCenter() const { return transform->TransformPoint(center); }

void Collider::OnEnable() {
    if (PhysicsWorld* physics = gameObject->GetScene().Services().physics)
        physics->Register(*this);
}

void Collider::OnDisable() {
    if (registeredWith_) registeredWith_->Unregister(*this);
}

}  // namespace engine
