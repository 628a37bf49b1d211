// Axis-aligned box around drawable things (culling, shadows, sorting).
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"

namespace engine {

struct Bounds {
    Vec3 center{0.0f};
    Vec3 extents{0.0f};  // half the size

    static Bounds FromMinMax(const Vec3& min, const Vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    Vec3 Min() const { return center - extents; }
    Vec3 Max() const { return center + extents; }
    Vec3 Size() const { return extents * 2.0f; }
    bool Contains(const Vec3& p) const {
        const Vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // The box around this box carried by `m` (rotations make it grow, never shrink).
    Bounds Transformed(const Mat4& m) const {
        const Vec3 c = Vec3(m * Vec4(center, 1.0f));
        Vec3 e{0.0f};
        for (int axis = 0; axis < 3; ++axis)
            for (int k = 0; k < 3; ++k) e[axis] += std::abs(m[k][axis]) * extents[k];
        return {c, e};
    }
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

}  // namespace engine
