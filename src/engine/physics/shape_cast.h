// Sweeping a sphere along a ray into one collider shape (a ray is a sphere of radius 0).
#pragma once

#include <optional>

#include "engine/physics/world_shape.h"

namespace engine {

struct CastContact {
    float distance = 0.0f;  // along the ray, to the sphere centre at first touch
    Vec3 point{0.0f};       // where the sphere touches the shape's surface
    Vec3 normal{0.0f};      // surface normal there, facing the caster
};

// First touch of a sphere of `radius` moving from `origin` along unit `direction` for at most
// `maxDistance`. A shape the sphere already overlaps at the origin is not hit: a cast finds
// the surfaces it moves into, so a caster inside its own collider does not find itself.
std::optional<CastContact> SphereCastShape(const WorldShape& shape, const Vec3& origin,
                                           float radius, const Vec3& direction, float maxDistance);

// Whether the ray enters the bounds (grown by `radius`) within maxDistance: a cheap reject.
bool RayReachesBounds(const Aabb& bounds, const Vec3& origin, float radius, const Vec3& direction,
                      float maxDistance);

}  // namespace engine
