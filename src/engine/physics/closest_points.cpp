#include "engine/physics/closest_points.h"

#include <algorithm>
#include <array>

namespace engine {

namespace {
constexpr float TINY = 1e-12f;

// Squared distance from a box-local point to the box.
float LocalBoxDistanceSq(const Vec3& q, const Vec3& e) {
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float over = std::abs(q[i]) - e[i];
        if (over > 0.0f) sum += over * over;
    }
    return sum;
}
}  // namespace

Vec3 ClosestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b, float* t) {
    const Vec3 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    float s = len2 > TINY ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    if (t) *t = s;
    return a + ab * s;
}

float SegmentSegmentDistanceSq(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1,
                               Vec3* onP, Vec3* onQ) {
    const Vec3 d1 = p1 - p0;
    const Vec3 d2 = q1 - q0;
    const Vec3 r = p0 - q0;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= TINY && e <= TINY) {
        // Both are points.
    } else if (a <= TINY) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= TINY) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;  // >= 0; 0 when parallel
            s = denom > TINY * a * e ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // t outside the second segment: clamp it and recompute s for that end.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 cp = p0 + d1 * s;
    const Vec3 cq = q0 + d2 * t;
    if (onP) *onP = cp;
    if (onQ) *onQ = cq;
    const Vec3 gap = cp - cq;
    return glm::dot(gap, gap);
}

Vec3 ClosestPointOnBox(const Vec3& p, const BoxShape& box) {
    Vec3 q = box.ToLocal(p);
    q = glm::clamp(q, -box.halfExtents, box.halfExtents);
    return box.ToWorld(q);
}

float PointBoxDistanceSq(const Vec3& p, const BoxShape& box) {
    return LocalBoxDistanceSq(box.ToLocal(p), box.halfExtents);
}

float SegmentBoxDistanceSq(const Vec3& a, const Vec3& b, const BoxShape& box, Vec3* onSegment,
                           Vec3* onBox) {
    const Vec3 e = box.halfExtents;
    const Vec3 p = box.ToLocal(a);
    const Vec3 d = box.LocalDirection(b - a);

    // Parameters where a coordinate crosses a face plane split [0, 1] into pieces on which
    // every coordinate stays below, inside or above its slab.
    std::array<float, 8> cuts{};
    int count = 0;
    cuts[count++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) <= TINY) continue;
        for (const float plane : {e[i], -e[i]}) {
            const float t = (plane - p[i]) / d[i];
            if (t > 0.0f && t < 1.0f) cuts[count++] = t;
        }
    }
    cuts[count++] = 1.0f;
    std::sort(cuts.begin(), cuts.begin() + count);

    float bestT = 0.0f;
    float best = LocalBoxDistanceSq(p, e);
    for (int k = 0; k + 1 < count && best > 0.0f; ++k) {
        const float t0 = cuts[k];
        const float t1 = cuts[k + 1];
        const float mid = 0.5f * (t0 + t1);
        // On this piece the squared distance is sum over outside axes of (alpha + beta t)^2.
        float num = 0.0f;
        float den = 0.0f;
        for (int i = 0; i < 3; ++i) {
            const float x = p[i] + d[i] * mid;
            float alpha;
            if (x > e[i])
                alpha = p[i] - e[i];
            else if (x < -e[i])
                alpha = p[i] + e[i];
            else
                continue;
            num -= alpha * d[i];
            den += d[i] * d[i];
        }
        const float t = den > TINY ? std::clamp(num / den, t0, t1) : t0;
        // Evaluated directly rather than from the piece's formula, so rounding at a cut cannot
        // report a distance the segment does not have.
        const float dist = LocalBoxDistanceSq(p + d * t, e);
        if (dist < best) {
            best = dist;
            bestT = t;
        }
        const float end = LocalBoxDistanceSq(p + d * t1, e);
        if (end < best) {
            best = end;
            bestT = t1;
        }
    }
    const Vec3 onSeg = a + (b - a) * bestT;
    if (onSegment) *onSegment = onSeg;
    if (onBox) *onBox = ClosestPointOnBox(onSeg, box);
    return best;
}

}  // namespace engine
