// Collider shapes placed in the world, as the overlap tests and casts consume them.
#pragma once

#include <array>
#include <variant>

#include "engine/core/math.h"

namespace engine {

// Axis-aligned bounds, used to reject far-apart pairs before the exact tests.
struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
};

struct SphereShape {
    Vec3 center{0.0f};
    float radius = 0.0f;
};

// An oriented box: `axes` are unit and mutually orthogonal, `halfExtents` run along them.
struct BoxShape {
    Vec3 center{0.0f};
    std::array<Vec3, 3> axes{Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    Vec3 halfExtents{0.5f};

    // World point expressed along the box axes, relative to its centre.
    Vec3 ToLocal(const Vec3& p) const {
        const Vec3 d = p - center;
        return {glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2])};
    }
    Vec3 ToWorld(const Vec3& local) const {
        return center + axes[0] * local.x + axes[1] * local.y + axes[2] * local.z;
    }
    Vec3 LocalDirection(const Vec3& d) const {
        return {glm::dot(d, axes[0]), glm::dot(d, axes[1]), glm::dot(d, axes[2])};
    }
};

// Every point within `radius` of the segment a–b (a == b makes it a sphere).
struct CapsuleShape {
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    float radius = 0.0f;
};

using WorldShape = std::variant<SphereShape, BoxShape, CapsuleShape>;

Aabb BoundsOf(const SphereShape& s);
Aabb BoundsOf(const BoxShape& b);
Aabb BoundsOf(const CapsuleShape& c);
Aabb BoundsOf(const WorldShape& shape);

}  // namespace engine
