#include "engine/physics/shape_overlap.h"

#include <cmath>

#include "engine/physics/closest_points.h"

namespace engine {

namespace {
float LengthSq(const Vec3& v) { return glm::dot(v, v); }
}  // namespace

CoreGap CoreGapOf(const SphereShape& a, const SphereShape& b) {
    return {LengthSq(a.center - b.center), a.radius + b.radius};
}

CoreGap CoreGapOf(const BoxShape& a, const SphereShape& b) {
    return {PointBoxDistanceSq(b.center, a), b.radius};
}

CoreGap CoreGapOf(const CapsuleShape& a, const SphereShape& b) {
    return {LengthSq(ClosestPointOnSegment(b.center, a.a, a.b) - b.center), a.radius + b.radius};
}

CoreGap CoreGapOf(const CapsuleShape& a, const BoxShape& b) {
    return {SegmentBoxDistanceSq(a.a, a.b, b), a.radius};
}

CoreGap CoreGapOf(const CapsuleShape& a, const CapsuleShape& b) {
    return {SegmentSegmentDistanceSq(a.a, a.b, b.a, b.b), a.radius + b.radius};
}

bool Overlaps(const SphereShape& a, const SphereShape& b) { return CoreGapOf(a, b).Touching(); }
bool Overlaps(const BoxShape& a, const SphereShape& b) { return CoreGapOf(a, b).Touching(); }
bool Overlaps(const CapsuleShape& a, const SphereShape& b) { return CoreGapOf(a, b).Touching(); }
bool Overlaps(const CapsuleShape& a, const BoxShape& b) { return CoreGapOf(a, b).Touching(); }
bool Overlaps(const CapsuleShape& a, const CapsuleShape& b) { return CoreGapOf(a, b).Touching(); }

bool Overlaps(const BoxShape& a, const BoxShape& b) {
    return BoxOverlapSpan(a, Vec3(0.0f), b).has_value();
}

std::optional<MoveSpan> BoxOverlapSpan(const BoxShape& a, const Vec3& motion, const BoxShape& b) {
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
    // In a's frame: b's centre as seen from a at the end of the move, and how far that view
    // shifts per unit of the move still to go (a was behind by `motion` at its start).
    const Vec3 t = a.LocalDirection(b.center - a.center);
    const Vec3 m = a.LocalDirection(motion);
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;

    // On each axis the centres lie `dist + u * shift` apart, u = 1 - t being the part of the
    // move still ahead; the boxes meet on that axis while this stays within the two reaches.
    // u runs from 0 (the end) to 1 (the start).
    float uLo = 0.0f;
    float uHi = 1.0f;
    auto axis = [&](float dist, float shift, float reach) {
        if (shift == 0.0f) return std::abs(dist) <= reach;
        float u0 = (-reach - dist) / shift;
        float u1 = (reach - dist) / shift;
        if (u0 > u1) std::swap(u0, u1);
        uLo = std::max(uLo, u0);
        uHi = std::min(uHi, u1);
        return uLo <= uHi;
    };

    for (int i = 0; i < 3; ++i) {
        const float reach = ea[i] + (eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2]);
        if (!axis(t[i], m[i], reach)) return std::nullopt;
    }
    for (int j = 0; j < 3; ++j) {
        const float reach = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j];
        const float dist = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        const float shift = m[0] * r[0][j] + m[1] * r[1][j] + m[2] * r[2][j];
        if (!axis(dist, shift, reach)) return std::nullopt;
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
            const float shift = m[i2] * r[i1][j] - m[i1] * r[i2][j];
            if (!axis(dist, shift, ra + rb)) return std::nullopt;
        }
    }
    return MoveSpan{1.0f - uHi, 1.0f - uLo};
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    return std::visit([](const auto& x, const auto& y) { return Overlaps(x, y); }, a, b);
}

}  // namespace engine
