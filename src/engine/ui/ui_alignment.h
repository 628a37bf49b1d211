// Nine-way placement of content inside a box (text in its rect, a grid's cells in the grid).
#pragma once

#include "engine/core/math.h"

namespace engine {

// Stored in templates as its number: UPPER_LEFT 0 ... LOWER_RIGHT 8, row by row.
enum class UiAlignment {
    UPPER_LEFT,
    UPPER_CENTER,
    UPPER_RIGHT,
    MIDDLE_LEFT,
    MIDDLE_CENTER,
    MIDDLE_RIGHT,
    LOWER_LEFT,
    LOWER_CENTER,
    LOWER_RIGHT,
};

// The point of the box the content clings to: x 0 left .. 1 right, y 0 bottom .. 1 top.
inline Vec2 AlignmentPoint(UiAlignment alignment) {
    const int i = static_cast<int>(alignment);
    return {(i % 3) * 0.5f, 1.0f - (i / 3) * 0.5f};
}

}  // namespace engine
