// Where the blob shadows of a frame fall: under each opaque mesh that casts one, on the highest
// larger surface beneath it, fading as the object rises above that surface. A caster wholly under
// water instead shows through the surface above it as a dark shape, fading with its depth, since
// the water is drawn opaque.
#pragma once

#include <span>
#include <vector>

#include "engine/render/render_list.h"
#include "frontend/effect_geometry.h"

namespace frontend {

// Surfaces are every item, see-through ones (water) included; casters are the opaque items
// with castShadow. Blobs come largest first, so where two overlap the bigger one wins.
void FindShadowBlobs(std::span<const engine::RenderItem> opaque,
                     std::span<const engine::RenderItem> transparent, std::vector<ShadowBlob>& out);

}  // namespace frontend
