#include "engine/physics/shape_cast.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/closest_points.h"
#include "engine/physics/shape_overlap.h"

namespace engine {

namespace {
constexpr float TINY = 1e-12f;
constexpr float NONE = std::numeric_limits<float>::infinity();

// Entry parameter of the ray into a solid sphere, for an origin outside it (NONE if missed).
float RayEnterSphere(const Vec3& o, const Vec3& d, const Vec3& c, float r) {
    const Vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f) return 0.0f;
    if (b > 0.0f) return NONE;  // outside and moving away
    const float disc = b * b - cc;
    if (disc < 0.0f) return NONE;
    return std::max(0.0f, -b - std::sqrt(disc));
}

// Entry parameter into a capsule, for an origin outside it. A capsule is a finite cylinder
// plus two end spheres; its end discs lie inside the spheres, so the first entry is the
// earliest of the side entry (within the segment) and the two sphere entries.
float RayEnterCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r) {
    float best = std::min(RayEnterSphere(o, d, a, r), RayEnterSphere(o, d, b, r));
    const Vec3 axis = b - a;
    const float len = glm::length(axis);
    if (len <= 1e-6f) return best;
    const Vec3 u = axis / len;
    const Vec3 m = o - a;
    const Vec3 dp = d - u * glm::dot(d, u);
    const Vec3 mp = m - u * glm::dot(m, u);
    const float qa = glm::dot(dp, dp);
    const float qc = glm::dot(mp, mp) - r * r;
    if (qa <= TINY || qc <= 0.0f) return best;  // parallel to the axis, or already within it
    const float qb = glm::dot(mp, dp);
    const float disc = qb * qb - qa * qc;
    if (disc < 0.0f) return best;
    const float t = (-qb - std::sqrt(disc)) / qa;
    if (t < 0.0f) return best;
    const float along = glm::dot(m + d * t, u);
    if (along >= 0.0f && along <= len) best = std::min(best, t);
    return best;
}

// Slab test against the box [-e, e] for a ray in box coordinates; returns the entry parameter
// (0 when the origin is inside) or NONE.
float RayEnterLocalBox(const Vec3& q, const Vec3& v, const Vec3& e) {
    float tMin = 0.0f;
    float tMax = NONE;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(v[i]) <= TINY) {
            if (q[i] < -e[i] || q[i] > e[i]) return NONE;
            continue;
        }
        float t0 = (-e[i] - q[i]) / v[i];
        float t1 = (e[i] - q[i]) / v[i];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return NONE;
    }
    return tMin;
}

Vec3 LocalCorner(const Vec3& e, int bits) {
    return {bits & 1 ? e.x : -e.x, bits & 2 ? e.y : -e.y, bits & 4 ? e.z : -e.z};
}

// Entry into the box grown by r (a rounded box), for an origin farther than r from the box.
// The grown box's entry point tells the region: beyond at most one face pair it is the hit; in
// an edge region the hit lies on that edge's capsule, in a corner region on one of the three
// edge capsules meeting at the corner.
float RayEnterRoundedBox(const Vec3& q, const Vec3& v, const Vec3& e, float r) {
    const float t = RayEnterLocalBox(q, v, e + Vec3(r));
    if (t == NONE || r <= 0.0f) return t;
    const Vec3 p = q + v * t;
    int below = 0;
    int above = 0;
    for (int i = 0; i < 3; ++i) {
        if (p[i] < -e[i]) below |= 1 << i;
        if (p[i] > e[i]) above |= 1 << i;
    }
    const int outside = below | above;
    const int axesOutside = (outside & 1) + ((outside >> 1) & 1) + ((outside >> 2) & 1);
    if (axesOutside <= 1) return t;
    if (axesOutside == 2)
        return RayEnterCapsule(q, v, LocalCorner(e, below ^ 7), LocalCorner(e, above), r);
    const Vec3 corner = LocalCorner(e, above);
    float best = NONE;
    for (const int flip : {1, 2, 4})
        best = std::min(best, RayEnterCapsule(q, v, corner, LocalCorner(e, above ^ flip), r));
    return best;
}

bool StartsInside(const WorldShape& shape, const Vec3& origin, float radius) {
    return Overlaps(shape, WorldShape(SphereShape{origin, radius}));
}

float EnterDistance(const SphereShape& s, const Vec3& o, float r, const Vec3& d) {
    return RayEnterSphere(o, d, s.center, s.radius + r);
}
float EnterDistance(const CapsuleShape& c, const Vec3& o, float r, const Vec3& d) {
    return RayEnterCapsule(o, d, c.a, c.b, c.radius + r);
}
float EnterDistance(const BoxShape& b, const Vec3& o, float r, const Vec3& d) {
    return RayEnterRoundedBox(b.ToLocal(o), b.LocalDirection(d), b.halfExtents, r);
}

Vec3 SurfacePointNear(const SphereShape& s, const Vec3& p) {
    const Vec3 off = p - s.center;
    const float len = glm::length(off);
    return len > 0.0f ? s.center + off * (s.radius / len) : s.center;
}
Vec3 SurfacePointNear(const CapsuleShape& c, const Vec3& p) {
    return SurfacePointNear(SphereShape{ClosestPointOnSegment(p, c.a, c.b), c.radius}, p);
}
Vec3 SurfacePointNear(const BoxShape& b, const Vec3& p) { return ClosestPointOnBox(p, b); }

// Outward normal at a surface point; used when the sweep centre sits on the surface (rays).
Vec3 NormalAt(const SphereShape& s, const Vec3& point) { return point - s.center; }
Vec3 NormalAt(const CapsuleShape& c, const Vec3& point) {
    return point - ClosestPointOnSegment(point, c.a, c.b);
}
Vec3 NormalAt(const BoxShape& b, const Vec3& point) {
    const Vec3 q = b.ToLocal(point);
    int axis = 0;
    float best = -1.0f;
    for (int i = 0; i < 3; ++i) {
        const float ratio = b.halfExtents[i] > 0.0f ? std::abs(q[i]) / b.halfExtents[i] : NONE;
        if (ratio > best) {
            best = ratio;
            axis = i;
        }
    }
    return b.axes[axis] * (q[axis] < 0.0f ? -1.0f : 1.0f);
}
}  // namespace

std::optional<CastContact> SphereCastShape(const WorldShape& shape, const Vec3& origin,
                                           float radius, const Vec3& direction, float maxDistance) {
    if (StartsInside(shape, origin, radius)) return std::nullopt;
    return std::visit(
        [&](const auto& s) -> std::optional<CastContact> {
            const float t = EnterDistance(s, origin, radius, direction);
            if (!(t <= maxDistance)) return std::nullopt;  // also rejects NONE
            CastContact hit;
            hit.distance = t;
            const Vec3 centre = origin + direction * t;
            hit.point = SurfacePointNear(s, centre);
            // At the touch the centre is `radius` off the surface; a ray's sits on it.
            Vec3 n = centre - hit.point;
            if (radius <= 0.0f || glm::dot(n, n) <= 0.25f * radius * radius)
                n = NormalAt(s, hit.point);
            const float len = glm::length(n);
            hit.normal = len > 0.0f ? n / len : -direction;
            return hit;
        },
        shape);
}

bool RayReachesBounds(const Aabb& bounds, const Vec3& origin, float radius, const Vec3& direction,
                      float maxDistance) {
    const Vec3 centre = 0.5f * (bounds.min + bounds.max);
    const Vec3 half = 0.5f * (bounds.max - bounds.min) + Vec3(radius);
    const float t = RayEnterLocalBox(origin - centre, direction, half);
    return t <= maxDistance;
}

}  // namespace engine
