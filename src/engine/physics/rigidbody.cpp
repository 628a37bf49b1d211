#include "engine/physics/rigidbody.h"

#include "engine/world.h"

TL_REGISTER_COMPONENT(engine::Rigidbody)

namespace engine {

Rigidbody::~Rigidbody() {
    if (registeredWith_) registeredWith_->Unregister(*this);
}

void Rigidbody::OnEnable() {
    if (World* world = World::CurrentOrNull()) world->physics.Register(*this);
}

void Rigidbody::OnDisable() {
    if (registeredWith_) registeredWith_->Unregister(*this);
}

}  // namespace engine
