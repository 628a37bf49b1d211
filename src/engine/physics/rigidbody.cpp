#include "engine/physics/rigidbody.h"

#include "engine/world.h"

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
    if (World* world = World::CurrentOrNull()) world->physics.Register(*this);
}

void Rigidbody::OnDisable() {
    if (registeredWith_) registeredWith_->Unregister(*this);
}

}  // namespace engine
