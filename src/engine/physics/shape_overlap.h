// Exact overlap tests between collider shapes; touching counts as overlapping.
#pragma once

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

}  // namespace engine
