// An axis-aligned rectangle in canvas units with its origin at the bottom-left.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace engine {

struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static UiRect FromMinMax(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges count as inside: on the border between two siblings the later (upper) one wins.
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }

    // The overlap of the two; zero size (not negative) when they do not meet.
    UiRect Intersect(const UiRect& o) const {
        const Vec2 lo = glm::max(Min(), o.Min());
        const Vec2 hi = glm::max(lo, glm::min(Max(), o.Max()));
        return FromMinMax(lo, hi);
    }

    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace engine
