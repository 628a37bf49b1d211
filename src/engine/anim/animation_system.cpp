#include "engine/anim/animation_system.h"

namespace engine {

void AnimationSystem::Advance(float) {}

}  // namespace engine
