#include "engine/tween/tween_system.h"

namespace engine {

void TweenSystem::Advance(float, float) {}

}  // namespace engine
