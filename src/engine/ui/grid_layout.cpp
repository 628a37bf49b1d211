// Arranges children in a grid of equal cells.
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas_space.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_frame.h"

TL_REGISTER_COMPONENT(engine::GridLayout)

namespace engine {

namespace {
Vec2 OwnSize(const GameObject& object) {
    // Layout space: the cells are placed before this object's own transform scales them.
    return FrameOf(object, ScreenOf(object.GetScene())).layout.Size();
}
}  // namespace

int GridLayout::ColumnCount(int childCount) const {
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FIXED_COLUMN_COUNT:
            return count;
        case GridConstraint::FIXED_ROW_COUNT:
            return std::max(1, (childCount + count - 1) / count);
        case GridConstraint::FLEXIBLE:
            break;
    }
    const float width = OwnSize(*gameObject).x - padding.x - padding.y;
    const float step = cellSize.x + spacing.x;
    // A small tolerance so a row that fits exactly is not lost to rounding.
    return step > 0.0f
               ? std::max(1, static_cast<int>(std::floor((width + spacing.x) / step + 1e-4f)))
               : 1;
}

void GridLayout::Apply() {
    std::vector<RectLayout*> cells;
    for (Transform* child : transform->Children())
        if (child->Owner().ActiveSelf())
            if (auto* rect = child->Owner().GetComponent<RectLayout>()) cells.push_back(rect);
    if (cells.empty()) return;

    const int n = static_cast<int>(cells.size());
    const int columns = ColumnCount(n);
    const int rows = (n + columns - 1) / columns;
    const int usedColumns = std::min(columns, n);
    const Vec2 used(usedColumns * cellSize.x + (usedColumns - 1) * spacing.x,
                    rows * cellSize.y + (rows - 1) * spacing.y);
    const Vec2 size = OwnSize(*gameObject);
    const Vec2 free(size.x - padding.x - padding.y - used.x,
                    size.y - padding.z - padding.w - used.y);
    const Vec2 align = AlignmentPoint(childAlignment);
    // Offsets of the block's top-left corner from the grid's top-left corner (y downwards).
    const float left = padding.x + free.x * align.x;
    const float top = padding.z + free.y * (1.0f - align.y);

    for (int i = 0; i < n; ++i) {
        RectLayout& cell = *cells[i];
        const float x = left + (i % columns) * (cellSize.x + spacing.x);
        const float y = top + (i / columns) * (cellSize.y + spacing.y);
        cell.anchorMin = cell.anchorMax = Vec2(0.0f, 1.0f);
        cell.sizeDelta = cellSize;
        cell.anchoredPosition = {x + cell.pivot.x * cellSize.x,
                                 -(y + (1.0f - cell.pivot.y) * cellSize.y)};
    }
}

}  // namespace engine
