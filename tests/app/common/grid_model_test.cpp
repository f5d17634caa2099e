// The grid's geometry at the window's zoom: visible columns and rows, cell
// positions, hit-testing and scrolling into view.
#include "grid_model.h"

#include <gtest/gtest.h>

namespace {

using sheethost::GridHit;

TEST(GridGeometry, VisibleLinesHeadingsAndPositionsFollowTheZoom)
{
    const struct {
        int16_t zoom;
        int headerWidth;
        int headerHeight;
        int columnWidth;
        int rowHeight;
        size_t columns;
        size_t rows;
    } cases[] = {
        // 40 x 17 headings and 64 x 17 cells at 100%; scaled down to whole
        // pixels, never below 1. The cells get what the headings leave of
        // the 640 x 217 grid.
        {10, 4, 1, 6, 1, 106, 216},
        {100, 40, 17, 64, 17, 10, 12},
        {400, 160, 68, 256, 68, 2, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zoom);
        sheet::Host host;
        host.ActiveWindow().zoom = c.zoom;
        sheethost::GridRect rect{10, 20, 10 + 640, 20 + 217};
        sheethost::GridGeometry grid = sheethost::LayOutGrid(host, rect);
        EXPECT_EQ(grid.headerWidth, c.headerWidth);
        EXPECT_EQ(grid.headerHeight, c.headerHeight);
        const sheethost::GridRect area = grid.CellArea();
        EXPECT_EQ(area.left, 10 + c.headerWidth);
        EXPECT_EQ(area.top, 20 + c.headerHeight);
        ASSERT_EQ(grid.columns.size(), c.columns);
        ASSERT_EQ(grid.rows.size(), c.rows);
        EXPECT_EQ(grid.columns[1].start, c.columnWidth);
        EXPECT_EQ(grid.columns[1].size, c.columnWidth);
        EXPECT_EQ(grid.rows[2].start, 2 * c.rowHeight);
        EXPECT_EQ(grid.rows[2].size, c.rowHeight);
        // The last visible line starts inside the area; the next would not.
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        EXPECT_LT(grid.columns.back().start, width);
        EXPECT_GE(grid.columns.back().start + grid.columns.back().size, width);
        EXPECT_LT(grid.rows.back().start, height);
        EXPECT_GE(grid.rows.back().start + grid.rows.back().size, height);
    }
}

// The cell font: 13 pixels at 100%, scaled and rounded to the nearest,
// never below 1; the texts' paddings stay.
TEST(GridGeometry, TheCellFontScalesWithTheZoomAndThePaddingsStay)
{
    const struct {
        int16_t zoom;
        int fontSize;
    } cases[] = {{10, 1}, {25, 3}, {50, 7}, {75, 10}, {100, 13}, {150, 20}, {200, 26}, {400, 52}};
    for (const auto &c : cases) {
        sheet::Host host;
        sheethost::GridRect rect{0, 0, 640, 480};
        sheethost::GridGeometry grid = sheethost::LayOutGrid(host, rect, c.zoom);
        EXPECT_EQ(grid.fontSize, c.fontSize) << c.zoom << "%";
        EXPECT_EQ(grid.paddingLeft, 2);
        EXPECT_EQ(grid.paddingRight, 3);
    }
}

TEST(GridGeometry, StartsAtTheScrollPositionAndSkipsHiddenColumns)
{
    sheet::Host host;
    host.ActiveWindow().scroll = {100, 26};
    host.ActiveSheet().SetColumnWidth(27, 0);
    sheethost::GridGeometry grid = sheethost::LayOutGrid(host, {0, 0, 400, 200});
    ASSERT_GE(grid.columns.size(), 2u);
    EXPECT_EQ(grid.columns[0].index, 26);
    EXPECT_EQ(grid.columns[1].index, 28);
    EXPECT_EQ(grid.rows[0].index, 100);
    EXPECT_EQ(sheethost::ColumnName(26), "AA");
    EXPECT_EQ(sheethost::ColumnName(255), "IV");
}

TEST(GridGeometry, HitTestFindsCellsHeadingsAndTheCorner)
{
    sheet::Host host;
    sheethost::GridGeometry grid = sheethost::LayOutGrid(host, {0, 0, 400, 200});
    const struct {
        int x, y;
        std::optional<GridHit::Kind> kind;
        sheet::Cell cell;
    } cases[] = {
        {5, 5, GridHit::Kind::Corner, {}},
        {40 + 64 + 1, 5, GridHit::Kind::ColumnHeading, {0, 1}},
        {5, 17 + 17 * 3, GridHit::Kind::RowHeading, {3, 0}},
        {40, 17, GridHit::Kind::Cell, {0, 0}},
        {40 + 64 * 2 + 63, 17 + 17 * 4 + 16, GridHit::Kind::Cell, {4, 2}},
        {400, 100, std::nullopt, {}}, // outside the grid
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto hit = sheethost::HitTestGrid(grid, c.x, c.y);
        ASSERT_EQ(hit.has_value(), c.kind.has_value());
        if (hit) {
            EXPECT_EQ(hit->kind, *c.kind);
            EXPECT_EQ(hit->cell, c.cell);
        }
    }
}

TEST(GridGeometry, ScrollIntoViewScrollsAsLittleAsItTakes)
{
    sheet::Host host;
    sheet::Window &window = host.ActiveWindow();
    window.width = 640;  // ten columns of 64
    window.height = 170; // ten rows of 17
    sheethost::ScrollIntoView(host, {12, 3});
    EXPECT_EQ(window.scroll, (sheet::Cell{3, 0})); // rows 3..12 show whole
    EXPECT_TRUE(host.IsVisible({12, 3}));
    sheethost::ScrollIntoView(host, {0, 15});
    EXPECT_EQ(window.scroll, (sheet::Cell{0, 6}));
    sheethost::ScrollIntoView(host, {5, 8}); // already shows: stays
    EXPECT_EQ(window.scroll, (sheet::Cell{0, 6}));
    EXPECT_EQ(sheethost::WholeRowsShown(host), 10);
}

} // namespace
