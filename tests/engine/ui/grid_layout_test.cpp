// Where a grid puts its children.
#include "engine/ui/grid_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui_fixture.h"

namespace {

using namespace engine;

class GridLayoutTest : public ui_test::UiFixture {
protected:
    GridLayoutTest() {
        GameObject* panel = Box("grid", canvas, {100, 100, 400, 300});  // top edge at y 400
        grid = panel->AddComponent<GridLayout>();
        grid->cellSize = {100, 50};
        grid->spacing = {10, 20};
        grid->padding = {5, 6, 7, 8};  // left, right, top, bottom
        for (int i = 0; i < 6; ++i) {
            GameObject* cell = Box("cell", panel, {});
            cell->GetComponent<RectLayout>()->pivot = {i * 0.2f, 1.0f - i * 0.2f};  // kept
            cells.push_back(cell);
        }
        cells[1]->SetActive(false);  // skipped: the others close up
    }
    // The top-left corner of each active cell: x from the grid's left edge, y down from its top.
    std::vector<Vec2> Corners() {
        grid->Apply();
        std::vector<Vec2> out;
        for (GameObject* c : cells) {
            if (!c->ActiveSelf()) continue;
            const UiRect r = c->GetComponent<RectLayout>()->Rect();
            EXPECT_NEAR(r.width, grid->cellSize.x, 1e-3f);
            EXPECT_NEAR(r.height, grid->cellSize.y, 1e-3f);
            out.push_back({std::round(r.x - 100), std::round(400 - (r.y + r.height))});
        }
        return out;
    }

    GridLayout* grid = nullptr;
    std::vector<GameObject*> cells;
};

using Points = std::vector<Vec2>;

TEST_F(GridLayoutTest, PlacesCellsRowByRowFromTheTopLeft) {
    struct Case {
        const char* name;
        GridConstraint constraint;
        int count;
        Points expected;  // each cell's top-left: x from the left edge, y down from the top
    };
    const Case cases[] = {
        {"three columns",
         GridConstraint::FIXED_COLUMN_COUNT,
         3,
         {{5, 7}, {115, 7}, {225, 7}, {5, 77}, {115, 77}}},
        {"two rows",
         GridConstraint::FIXED_ROW_COUNT,
         2,
         {{5, 7}, {115, 7}, {225, 7}, {5, 77}, {115, 77}}},
        {"one row",
         GridConstraint::FIXED_ROW_COUNT,
         1,
         {{5, 7}, {115, 7}, {225, 7}, {335, 7}, {445, 7}}},
        // 400 wide, padding 11: 3 cells and 2 gaps take 320, a fourth would need 430
        {"as many as fit",
         GridConstraint::FLEXIBLE,
         0,
         {{5, 7}, {115, 7}, {225, 7}, {5, 77}, {115, 77}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid->constraint = c.constraint;
        grid->constraintCount = c.count;
        EXPECT_EQ(Corners(), c.expected);
    }
}

TEST_F(GridLayoutTest, FlexibleColumnsCountAnExactFitAndAlignTheBlock) {
    grid->constraint = GridConstraint::FLEXIBLE;
    grid->padding = Vec4(0.0f);
    grid->spacing = {0, 0};
    EXPECT_EQ(grid->ColumnCount(5), 4);  // exactly 4 × 100 in 400
    grid->childAlignment = UiAlignment::MIDDLE_CENTER;
    grid->cellSize = {120, 50};  // 3 columns use 360 of 400; 2 rows use 100 of 300
    EXPECT_EQ(Corners(), (Points{{20, 100}, {140, 100}, {260, 100}, {20, 150}, {140, 150}}));
}

TEST_F(GridLayoutTest, ChangesShowAfterTheNextFrame) {
    grid->constraint = GridConstraint::FIXED_COLUMN_COUNT;
    grid->constraintCount = 1;
    world.Step();
    grid->cellSize = {200, 30};
    cells[1]->SetActive(true);
    world.Step();
    const UiRect second = cells[1]->GetComponent<RectLayout>()->Rect();
    EXPECT_EQ(second, (UiRect{105, 400 - 7 - 30 - 20 - 30, 200, 30}));
}

}  // namespace
