// Arranges an object's active children in a grid of equal cells, row by row from the top left.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_alignment.h"

namespace engine {

// FLEXIBLE 0 (as many columns as fit the width), FIXED_COLUMN_COUNT 1, FIXED_ROW_COUNT 2.
enum class GridConstraint { FLEXIBLE, FIXED_COLUMN_COUNT, FIXED_ROW_COUNT };

// Each placed child gets anchors at the grid's top-left corner, the cell size, and the
// anchored position of its cell (its pivot is kept). Children without a RectLayout are skipped.
class GridLayout : public Component {
    TL_COMPONENT(GridLayout)
public:
    Vec2 cellSize{100.0f};
    Vec2 spacing{0.0f};
    Vec4 padding{0.0f};  // left, right, top, bottom
    GridConstraint constraint = GridConstraint::FLEXIBLE;
    int constraintCount = 2;
    // Where the block of cells sits inside the padded rect.
    UiAlignment childAlignment = UiAlignment::UPPER_LEFT;

    // Places the children now; it also runs when enabled and after every frame's updates.
    void Apply();
    int ColumnCount(int childCount) const;

    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

    static void Reflect(TypeBuilder<GridLayout>& t) {
        t.Field("cellSize", &GridLayout::cellSize)
            .Field("spacing", &GridLayout::spacing)
            .Field("padding", &GridLayout::padding)
            .Field("constraint", &GridLayout::constraint)
            .Field("constraintCount", &GridLayout::constraintCount)
            .Field("childAlignment", &GridLayout::childAlignment);
    }
};

}  // namespace engine
