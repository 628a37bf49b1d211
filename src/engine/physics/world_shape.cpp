#include "engine/physics/world_shape.h"

namespace engine {

Aabb BoundsOf(const SphereShape& s) {
    const Vec3 r(s.radius);
    return {s.center - r, s.center + r};
}

Aabb BoundsOf(const BoxShape& b) {
    // Each world axis gets the projection of all three half extents onto it.
    Vec3 reach(0.0f);
    for (int i = 0; i < 3; ++i) reach += glm::abs(b.axes[i]) * b.halfExtents[i];
    return {b.center - reach, b.center + reach};
}

Aabb BoundsOf(const CapsuleShape& c) {
    const Vec3 r(c.radius);
    return {glm::min(c.a, c.b) - r, glm::max(c.a, c.b) + r};
}

Aabb BoundsOf(const WorldShape& shape) {
    return std::visit([](const auto& s) { return BoundsOf(s); }, shape);
}

}  // namespace engine
