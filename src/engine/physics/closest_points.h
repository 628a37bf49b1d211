// Closest points between points, segments and oriented boxes: the distances behind the exact
// overlap tests and the cast contact points.
#pragma once

#include "engine/core/math.h"
#include "engine/physics/world_shape.h"

namespace engine {

// Point of segment a–b nearest to p; `t` (0 at a, 1 at b) when asked.
Vec3 ClosestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b, float* t = nullptr);

// Squared distance between segments p0–p1 and q0–q1, with the nearest point on each.
float SegmentSegmentDistanceSq(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1,
                               Vec3* onP = nullptr, Vec3* onQ = nullptr);

// Point of the solid box nearest to p (p itself when inside).
Vec3 ClosestPointOnBox(const Vec3& p, const BoxShape& box);
// Squared distance from p to the solid box: exactly 0 inside, which a round trip through
// ClosestPointOnBox would not guarantee.
float PointBoxDistanceSq(const Vec3& p, const BoxShape& box);

// Squared distance between segment a–b and the solid box (0 when they meet), with the nearest
// point on each. Exact: along the segment the squared distance is convex and piecewise
// quadratic, with pieces bounded where a coordinate crosses a face plane, so each piece is
// minimised in closed form.
float SegmentBoxDistanceSq(const Vec3& a, const Vec3& b, const BoxShape& box,
                           Vec3* onSegment = nullptr, Vec3* onBox = nullptr);

}  // namespace engine
