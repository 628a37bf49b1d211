// Where along a straight move one collider shape first overlaps another: the swept test that
// lets a fast body enter a trigger it passed through within one physics step.
#pragma once

#include <optional>

#include "engine/physics/world_shape.h"

namespace engine {

// In world units: how closely along the move the first touch is located, and about how deep
// a graze must go to be found. Where a pair with a round side is said to touch, Overlaps holds.
inline constexpr float SWEEP_TOLERANCE = 1e-4f;

// `moving` is given where its move ends; it came in a straight line from `moving - motion`,
// keeping its orientation. Returns the fraction t in [0, 1] of the move at which it first
// overlaps `still` (touching counts), or empty when it never does. At t = 1 the answer is
// exactly Overlaps(moving, still); box against box is exact all along, the other pairs locate
// the first touch within SWEEP_TOLERANCE.
std::optional<float> FirstOverlapAlong(const WorldShape& moving, const Vec3& motion,
                                       const WorldShape& still);

// The point whose travel is a shape's move: a sphere's or box's centre, a capsule's midpoint.
inline Vec3 CentreOf(const WorldShape& shape) {
    if (const auto* c = std::get_if<CapsuleShape>(&shape)) return 0.5f * (c->a + c->b);
    if (const auto* b = std::get_if<BoxShape>(&shape)) return b->center;
    return std::get<SphereShape>(shape).center;
}

}  // namespace engine
