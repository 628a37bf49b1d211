// Exact overlap tests between collider shapes; touching counts as overlapping.
#pragma once

#include <optional>

#include "engine/physics/world_shape.h"

namespace engine {

bool Overlaps(const SphereShape& a, const SphereShape& b);
bool Overlaps(const BoxShape& a, const SphereShape& b);
bool Overlaps(const BoxShape& a, const BoxShape& b);  // separating axes
bool Overlaps(const CapsuleShape& a, const SphereShape& b);
bool Overlaps(const CapsuleShape& a, const BoxShape& b);
bool Overlaps(const CapsuleShape& a, const CapsuleShape& b);

inline bool Overlaps(const SphereShape& a, const BoxShape& b) { return Overlaps(b, a); }
inline bool Overlaps(const SphereShape& a, const CapsuleShape& b) { return Overlaps(b, a); }
inline bool Overlaps(const BoxShape& a, const CapsuleShape& b) { return Overlaps(b, a); }

bool Overlaps(const WorldShape& a, const WorldShape& b);

// For a pair with a round side: the squared distance between the two cores (a sphere's centre,
// a capsule's segment, a box's solid) and the radius the pair carries between them. The
// shapes overlap when they are Touching(); the pair's Overlaps is that test.
struct CoreGap {
    float distanceSq = 0.0f;
    float reach = 0.0f;

    bool Touching() const { return distanceSq <= reach * reach; }
};
CoreGap CoreGapOf(const SphereShape& a, const SphereShape& b);
CoreGap CoreGapOf(const BoxShape& a, const SphereShape& b);
CoreGap CoreGapOf(const CapsuleShape& a, const SphereShape& b);
CoreGap CoreGapOf(const CapsuleShape& a, const BoxShape& b);
CoreGap CoreGapOf(const CapsuleShape& a, const CapsuleShape& b);

inline CoreGap CoreGapOf(const SphereShape& a, const BoxShape& b) { return CoreGapOf(b, a); }
inline CoreGap CoreGapOf(const SphereShape& a, const CapsuleShape& b) { return CoreGapOf(b, a); }
inline CoreGap CoreGapOf(const BoxShape& a, const CapsuleShape& b) { return CoreGapOf(b, a); }

// The fractions [first, last] of a straight move of `a` by `motion`, ending where `a` is now,
// during which the two boxes overlap (turning is not part of the move); empty when they never
// do. With no motion it is [0, 1] exactly when the boxes overlap now.
struct MoveSpan {
    float first = 0.0f;
    float last = 1.0f;
};
std::optional<MoveSpan> BoxOverlapSpan(const BoxShape& a, const Vec3& motion, const BoxShape& b);

}  // namespace engine
