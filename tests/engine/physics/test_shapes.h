// Shapes for the physics tests: boxes turned by Euler angles, and seeded random shapes.
#pragma once

#include <random>

#include "engine/physics/world_shape.h"

namespace engine::testing {

inline BoxShape Box(const Vec3& center, const Vec3& half, const Vec3& euler = Vec3(0)) {
    BoxShape b;
    b.center = center;
    b.halfExtents = half;
    const Quat q = EulerToQuat(euler);
    b.axes = {q * Vec3(1, 0, 0), q * Vec3(0, 1, 0), q * Vec3(0, 0, 1)};
    return b;
}

class RandomShapes {
public:
    explicit RandomShapes(unsigned seed) : rng_(seed) {}

    float Uniform(float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng_);
    }
    // Each coordinate within [-reach, reach].
    Vec3 Point(float reach) {
        return {Uniform(-reach, reach), Uniform(-reach, reach), Uniform(-reach, reach)};
    }
    // Near the origin, turned any way, its half extents grown by `grow`.
    BoxShape RandomBox(float grow = 0.0f) {
        const Vec3 half(Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f));
        return Box(Point(2), half + Vec3(grow), Point(180));
    }
    // A sphere (kind 0), box (1) or capsule (2) centred at `at`.
    WorldShape Any(int kind, const Vec3& at) {
        switch (kind) {
            case 0:
                return SphereShape{at, Uniform(0.1f, 1.0f)};
            case 1:
                return Box(at, Vec3(Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f), Uniform(0.1f, 1.5f)),
                           Point(180));
            default: {
                const Vec3 half = Point(1.2f);
                return CapsuleShape{at - half, at + half, Uniform(0.1f, 0.8f)};
            }
        }
    }

private:
    std::mt19937 rng_;
};

}  // namespace engine::testing
