#include "engine/physics/shape_overlap.h"

#include <cmath>

#include "engine/physics/closest_points.h"

namespace engine {

namespace {
float LengthSq(const Vec3& v) { return glm::dot(v, v); }
}  // namespace

bool Overlaps(const SphereShape& a, const SphereShape& b) {
    const float r = a.radius + b.radius;
    return LengthSq(a.center - b.center) <= r * r;
}

bool Overlaps(const BoxShape& a, const SphereShape& b) {
    return PointBoxDistanceSq(b.center, a) <= b.radius * b.radius;
}

bool Overlaps(const BoxShape& a, const BoxShape& b) {
    // Fifteen candidate axes: the face normals of each box and the cross products of edges.
    // The small pad on |R| keeps near-parallel edge pairs, whose cross product is close to
    // zero, from reporting a false separation through rounding.
    constexpr float PAD = 1e-6f;
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + PAD;
        }
    const Vec3 t = a.LocalDirection(b.center - a.center);
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i];
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        const float rb = eb[j];
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(dist) > ra + rb) return false;
    }
    // Axis a_i x b_j, written in a's frame.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(dist) > ra + rb) return false;
        }
    }
    return true;
}

bool Overlaps(const CapsuleShape& a, const SphereShape& b) {
    const float r = a.radius + b.radius;
    return LengthSq(ClosestPointOnSegment(b.center, a.a, a.b) - b.center) <= r * r;
}

bool Overlaps(const CapsuleShape& a, const BoxShape& b) {
    return SegmentBoxDistanceSq(a.a, a.b, b) <= a.radius * a.radius;
}

bool Overlaps(const CapsuleShape& a, const CapsuleShape& b) {
    const float r = a.radius + b.radius;
    return SegmentSegmentDistanceSq(a.a, a.b, b.a, b.b) <= r * r;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    return std::visit([](const auto& x, const auto& y) { return Overlaps(x, y); }, a, b);
}

}  // namespace engine
