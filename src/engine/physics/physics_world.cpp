#include "engine/physics/physics_world.h"

namespace engine {

void PhysicsWorld::Step(Scene&) {}

}  // namespace engine
