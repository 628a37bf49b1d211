// A sprite outline made of parts, for marks the plain shapes cannot draw (icons, symbols): a
// signed distance over the sprite, and the distance field a renderer samples it from.
//
//   "parts": [
//     { "polygon": [[20, 40], [50, 40], [80, 12], [80, 116], [50, 88], [20, 88]] },
//     { "arc": [80, 64, 30], "from": -40, "to": 40, "stroke": 10 },
//     { "line": [[16, 16], [112, 112]], "stroke": 24, "cut": true },
//     { "line": [[16, 16], [112, 112]], "stroke": 10 },
//     { "circle": [64, 64, 20], "stroke": 6 },
//     { "rect": [30, 10, 98, 118], "cornerRadius": 14, "stroke": 8 }
//   ]
//
// Points are in sprite units from the sprite's lower-left corner, y up; angles in degrees,
// counter-clockwise from +x, with `to` above `from` by at most 360. A polygon, circle or rect
// is filled unless it has a stroke (the width of its outline, centred on it); a line (an open
// path) and an arc are always stroked, with round ends. Parts are laid in order: each adds its
// area, or with "cut" removes it from what the earlier parts drew.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine {

struct VectorPart {
    enum class Kind { POLYGON, LINE, ARC, CIRCLE, RECT };
    Kind kind = Kind::POLYGON;
    std::vector<Vec2> points;   // POLYGON (closed), LINE (open)
    Vec2 center{0.0f};          // ARC, CIRCLE
    float radius = 0.0f;        // ARC, CIRCLE
    float from = 0.0f;          // ARC: start angle, radians
    float sweep = 0.0f;         // ARC: counter-clockwise extent, radians, in (0, 2π]
    // ARC, from the angles as they are read: its ends, the unit direction halfway along it and
    // the cosine of half the sweep, so a distance needs no trigonometry.
    Vec2 arcStart{0.0f}, arcEnd{0.0f}, arcMiddle{0.0f};
    float halfSweepCos = 0.0f;
    Vec2 min{0.0f}, max{0.0f};  // RECT
    float cornerRadius = 0.0f;  // RECT
    float stroke = 0.0f;        // 0: filled (POLYGON, CIRCLE, RECT)
    bool cut = false;
};

struct VectorShape {
    std::vector<VectorPart> parts;

    // Sprite units to the outline at `p`, negative inside.
    float SignedDistance(Vec2 p) const;
};

// Reads the "parts" member at `path` ("/parts"); null with `error` naming the fault's path.
std::shared_ptr<const VectorShape> ParseVectorShape(const nlohmann::json& parts,
                                                    const std::string& path, std::string& error);

// The shape's distance field over a sprite of `size`, `width` × `height` texels, rows bottom
// first, each texel sampled at its centre: 128 on the outline, above inside, 255 at `spread`
// sprite units in and 0 at `spread` out (clamped beyond).
std::vector<uint8_t> BakeDistanceField(const VectorShape& shape, Vec2 size, int width, int height,
                                       float spread);

// A texel's distance in sprite units, the inverse of the baking.
float FieldDistance(uint8_t texel, float spread);

}  // namespace engine
