// The grid model both host programs share: visible columns and rows at the
// window's zoom and scroll position, cell positions, hit-testing, the
// texts' places, scrolling into view, and the selection by keys and mouse.
#include "grid_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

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

// The window of the selection tests: ten columns of 64 and ten rows of 17
// show whole, as in a grid of 40 + 640 x 17 + 170 (and a little more, for
// an eleventh line partly shown).
constexpr sheethost::GridRect kGrid{0, 0, 40 + 640 + 20, 17 + 170 + 8};

void ShowTenByTen(sheet::Host &host)
{
    host.ActiveWindow().width = 640 + 20;
    host.ActiveWindow().height = 170 + 8;
}

std::string Name(sheet::Cell cell)
{
    return sheethost::ColumnName(cell.column) + std::to_string(cell.row + 1);
}

// The selection as `print selection` says it: "B2:C3 active B2".
std::string SelectionOf(const sheet::Host &host)
{
    const sheet::Window &window = host.ActiveWindow();
    std::string text;
    for (const sheet::Area &area : window.selection) {
        if (!text.empty()) {
            text += ",";
        }
        text += Name(area.TopLeft());
        if (!area.IsCell()) {
            text += ":" + Name({area.lastRow, area.lastColumn});
        }
    }
    return text + " active " + Name(window.active);
}

struct KeyPress {
    uint16_t key;
    bool shift = false;
    bool control = false;
};
constexpr KeyPress kRight{sheethost::kGridKeyRight};
constexpr KeyPress kLeft{sheethost::kGridKeyLeft};
constexpr KeyPress kUp{sheethost::kGridKeyUp};
constexpr KeyPress kDown{sheethost::kGridKeyDown};
constexpr KeyPress kShiftRight{sheethost::kGridKeyRight, true};
constexpr KeyPress kShiftLeft{sheethost::kGridKeyLeft, true};
constexpr KeyPress kShiftDown{sheethost::kGridKeyDown, true};
constexpr KeyPress kShiftUp{sheethost::kGridKeyUp, true};
constexpr KeyPress kPageDown{sheethost::kGridKeyPageDown};
constexpr KeyPress kPageUp{sheethost::kGridKeyPageUp};
constexpr KeyPress kShiftPageDown{sheethost::kGridKeyPageDown, true};
constexpr KeyPress kHome{sheethost::kGridKeyHome};
constexpr KeyPress kEnd{sheethost::kGridKeyEnd};
constexpr KeyPress kControlHome{sheethost::kGridKeyHome, false, true};
constexpr KeyPress kControlEnd{sheethost::kGridKeyEnd, false, true};
constexpr KeyPress kTab{0x09};

// Keys from a selection and a scroll position: the selection, the active
// cell and the scroll position they leave, and whether the last one was
// taken.
TEST(GridModel, KeysMoveTheActiveCellAndTheSelectionsCorner)
{
    const struct {
        const char *name;
        sheet::Cell active;
        sheet::Cell scroll;
        std::vector<KeyPress> keys;
        std::string selection;
        sheet::Cell scrolled;
        bool taken;
    } cases[] = {
        {"right", {0, 0}, {}, {kRight}, "B1 active B1", {}, true},
        {"down", {0, 0}, {}, {kDown}, "A2 active A2", {}, true},
        {"left at the first column", {4, 0}, {}, {kLeft}, "A5 active A5", {}, true},
        {"up at the first row", {0, 3}, {}, {kUp}, "D1 active D1", {}, true},
        {"right at the last column",
         {0, 255},
         {0, 246},
         {kRight},
         "IV1 active IV1",
         {0, 246},
         true},
        {"down at the last row",
         {16383, 0},
         {16374, 0},
         {kDown},
         "A16384 active A16384",
         {16374, 0},
         true},
        {"down past the rows shown", {9, 0}, {}, {kDown}, "A11 active A11", {1, 0}, true},
        {"up above the rows shown", {5, 2}, {5, 0}, {kUp}, "C5 active C5", {4, 0}, true},
        {"right past the columns shown", {0, 9}, {}, {kRight}, "K1 active K1", {0, 1}, true},
        {"shift with the arrows",
         {1, 1},
         {},
         {kShiftRight, kShiftDown},
         "B2:C3 active B2",
         {},
         true},
        {"the corner goes back",
         {1, 1},
         {},
         {kShiftRight, kShiftRight, kShiftLeft},
         "B2:C2 active B2",
         {},
         true},
        {"the corner past the anchor",
         {3, 3},
         {},
         {kShiftUp, kShiftUp, kShiftLeft},
         "C2:D4 active D4",
         {},
         true},
        {"an arrow ends the span",
         {1, 1},
         {},
         {kShiftRight, kShiftDown, kDown},
         "B3 active B3",
         {},
         true},
        {"shift past the rows shown",
         {8, 0},
         {},
         {kShiftDown, kShiftDown, kShiftDown},
         "A9:A12 active A9",
         {2, 0},
         true},
        {"page down", {0, 0}, {}, {kPageDown}, "A11 active A11", {10, 0}, true},
        {"page down twice", {2, 1}, {}, {kPageDown, kPageDown}, "B23 active B23", {20, 0}, true},
        {"page up", {25, 0}, {20, 0}, {kPageUp}, "A16 active A16", {10, 0}, true},
        {"page up at the top", {4, 0}, {}, {kPageUp}, "A1 active A1", {}, true},
        {"shift and page down", {0, 0}, {}, {kShiftPageDown}, "A1:A11 active A1", {10, 0}, true},
        {"ctrl+home", {40, 30}, {35, 25}, {kControlHome}, "A1 active A1", {}, true},
        {"ctrl+end", {0, 0}, {}, {kControlEnd}, "F30 active F30", {20, 0}, true},
        {"home alone", {3, 3}, {}, {kHome}, "D4 active D4", {}, false},
        {"end alone", {3, 3}, {}, {kEnd}, "D4 active D4", {}, false},
        {"a key the grid does not take", {3, 3}, {}, {kTab}, "D4 active D4", {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Host host;
        ShowTenByTen(host);
        host.ActiveSheet().SetValue({29, 5}, "last");
        sheet::Window &window = host.ActiveWindow();
        window.active = c.active;
        window.selection = {sheet::Area::Of(c.active)};
        window.scroll = c.scroll;
        sheethost::GridModel model;
        bool taken = false;
        for (const KeyPress &press : c.keys) {
            taken = model.Key(host, press.key, press.shift, press.control);
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(SelectionOf(host), c.selection);
        EXPECT_EQ(window.scroll, c.scrolled);
    }
}

// The corner that Shift moves holds only while the selection is the one it
// made: after another selection it starts again from the active cell.
TEST(GridModel, ShiftStartsFromTheActiveCellAfterAnotherSelection)
{
    sheet::Host host;
    ShowTenByTen(host);
    sheethost::GridModel model;
    model.Key(host, sheethost::kGridKeyRight, true, false);
    EXPECT_EQ(SelectionOf(host), "A1:B1 active A1");
    host.ActiveWindow().selection = {{1, 4, 1, 3}};
    host.ActiveWindow().active = {1, 1};
    model.Key(host, sheethost::kGridKeyDown, true, false);
    EXPECT_EQ(SelectionOf(host), "B2:B3 active B2");
}

// A press at a point of the grid, then the pointer moved with the button
// held, then released: what is selected, and whether the press dragged.
TEST(GridModel, PressDragAndReleaseSelectCellsColumnsAndRows)
{
    const struct {
        const char *name;
        int pressX, pressY;
        bool hit;
        bool dragging;
        std::string pressed;
        std::optional<std::pair<int, int>> movedTo;
        std::string moved;
    } cases[] = {
        {"a cell", 40 + 64 * 2 + 5, 17 + 17 * 2 + 5, true, true, "C3 active C3", std::nullopt, ""},
        {"a cell's first pixel", 40 + 64, 17 + 17, true, true, "B2 active B2", std::nullopt, ""},
        {"a cell's last pixel", 40 + 64 * 2 - 1, 17 + 17 * 2 - 1, true, true, "B2 active B2",
         std::nullopt, ""},
        {"a cell, dragged", 40 + 64 * 2 + 5, 17 + 17 * 2 + 5, true, true, "C3 active C3",
         std::pair{40 + 64 * 4 + 5, 17 + 17 * 4 + 5}, "C3:E5 active C3"},
        {"a cell, dragged back", 40 + 64 * 2 + 5, 17 + 17 * 2 + 5, true, true, "C3 active C3",
         std::pair{40 + 5, 17 + 5}, "A1:C3 active C3"},
        {"a cell, dragged beyond the grid's right and bottom", 40 + 64 * 2 + 5, 17 + 17 * 2 + 5,
         true, true, "C3 active C3", std::pair{2000, 2000}, "C3:K11 active C3"},
        {"a cell, dragged beyond its left and top", 40 + 64 * 2 + 5, 17 + 17 * 2 + 5, true, true,
         "C3 active C3", std::pair{-50, -50}, "A1:C3 active C3"},
        {"a column heading", 40 + 64 + 5, 5, true, true, "B1:B16384 active B1", std::nullopt, ""},
        {"a column heading, dragged", 40 + 64 + 5, 5, true, true, "B1:B16384 active B1",
         std::pair{40 + 64 * 3 + 5, 5}, "B1:D16384 active B1"},
        {"a column heading, dragged down into the cells", 40 + 64 * 3 + 5, 5, true, true,
         "D1:D16384 active D1", std::pair{40 + 5, 100}, "A1:D16384 active D1"},
        {"a row heading", 5, 17 + 17 * 4 + 5, true, true, "A5:IV5 active A5", std::nullopt, ""},
        {"a row heading, dragged", 5, 17 + 17 * 4 + 5, true, true, "A5:IV5 active A5",
         std::pair{5, 17 + 17 * 1 + 5}, "A2:IV5 active A5"},
        {"the corner", 5, 5, true, false, "A1:IV16384 active A1", std::nullopt, ""},
        {"outside the grid", 800, 5, false, false, "A1 active A1", std::nullopt, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Host host;
        ShowTenByTen(host);
        sheethost::GridModel model;
        const sheethost::GridGeometry grid = sheethost::LayOutGrid(host, kGrid);
        EXPECT_EQ(model.Press(host, grid, c.pressX, c.pressY), c.hit);
        EXPECT_EQ(model.Dragging(), c.dragging);
        EXPECT_EQ(SelectionOf(host), c.pressed);
        if (c.movedTo) {
            EXPECT_TRUE(model.PointerMove(host, grid, c.movedTo->first, c.movedTo->second));
            EXPECT_EQ(SelectionOf(host), c.moved);
        }
        EXPECT_EQ(model.Release(), c.dragging);
        EXPECT_FALSE(model.Dragging());
        // Once released, the pointer selects nothing more.
        const std::string released = SelectionOf(host);
        EXPECT_FALSE(model.PointerMove(host, grid, 40 + 64 * 6 + 5, 17 + 17 * 6 + 5));
        EXPECT_EQ(SelectionOf(host), released);
    }
}

// A heading's whole column or row keeps its active cell at the top row or
// left column shown, and a press on a cell that shows only in part scrolls
// it into view.
TEST(GridModel, PressesFollowTheScrollPosition)
{
    sheet::Host host;
    ShowTenByTen(host);
    host.ActiveWindow().scroll = {20, 3};
    sheethost::GridModel model;
    sheethost::GridGeometry grid = sheethost::LayOutGrid(host, kGrid);
    ASSERT_TRUE(model.Press(host, grid, 40 + 64 + 5, 5));
    EXPECT_EQ(SelectionOf(host), "E1:E16384 active E21");
    model.Release();
    ASSERT_TRUE(model.Press(host, grid, 5, 17 + 5));
    EXPECT_EQ(SelectionOf(host), "A21:IV21 active D21");
    model.Release();
    // The eleventh row shows in part: it comes into view whole.
    ASSERT_TRUE(model.Press(host, grid, 40 + 5, 17 + 170 + 2));
    EXPECT_EQ(SelectionOf(host), "D31 active D31");
    EXPECT_EQ(host.ActiveWindow().scroll, (sheet::Cell{21, 3}));
}

// Scrolling by lines and pages, and to a line, clamped to the sheet.
TEST(GridModel, ScrollsByLinesAndPagesWithinTheSheet)
{
    using sheethost::ScrollStep;
    const struct {
        const char *name;
        sheet::Cell from;
        bool vertical;
        std::optional<ScrollStep> step;
        int to; // for no step
        sheet::Cell scrolled;
    } cases[] = {
        {"a row forward", {5, 2}, true, ScrollStep::LineForward, 0, {6, 2}},
        {"a row back", {5, 2}, true, ScrollStep::LineBack, 0, {4, 2}},
        {"a row back at the top", {0, 2}, true, ScrollStep::LineBack, 0, {0, 2}},
        {"a page of rows forward", {5, 2}, true, ScrollStep::PageForward, 0, {15, 2}},
        {"a page of rows back, clamped", {5, 2}, true, ScrollStep::PageBack, 0, {0, 2}},
        {"a page of rows at the end", {16380, 0}, true, ScrollStep::PageForward, 0, {16383, 0}},
        {"a column forward", {5, 2}, false, ScrollStep::LineForward, 0, {5, 3}},
        {"a column back at the left", {5, 0}, false, ScrollStep::LineBack, 0, {5, 0}},
        {"a page of columns forward", {5, 2}, false, ScrollStep::PageForward, 0, {5, 12}},
        {"a page of columns at the end", {0, 250}, false, ScrollStep::PageForward, 0, {0, 255}},
        {"to a row", {5, 2}, true, std::nullopt, 300, {300, 2}},
        {"to a row before the first", {5, 2}, true, std::nullopt, -4, {0, 2}},
        {"to a row past the last", {5, 2}, true, std::nullopt, 20000, {16383, 2}},
        {"to a column past the last", {5, 2}, false, std::nullopt, 300, {5, 255}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Host host;
        ShowTenByTen(host);
        host.ActiveWindow().scroll = c.from;
        if (c.step) {
            sheethost::GridModel::Scroll(host, c.vertical, *c.step);
        } else {
            sheethost::GridModel::ScrollTo(host, c.vertical, c.to);
        }
        EXPECT_EQ(host.ActiveWindow().scroll, c.scrolled);
        EXPECT_EQ(SelectionOf(host), "A1 active A1");
    }
}

// The wheel scrolls three rows a notch, keeps a turn of less than a notch
// for the next, and stops at the first row.
TEST(GridModel, TheWheelScrollsByNotchesAndKeepsTheirParts)
{
    const struct {
        const char *name;
        std::vector<int> turns;
        std::vector<bool> scrolled; // after each turn
        int row;                    // from row 30
    } cases[] = {
        {"a notch away", {120}, {true}, 27},
        {"a notch towards", {-120}, {true}, 33},
        {"two notches at once", {-240}, {true}, 36},
        {"halves make a notch", {60, 60}, {false, true}, 27},
        {"thirds make a notch", {-40, -40, -40}, {false, false, true}, 33},
        {"a part turned back", {60, -60, 60}, {false, false, false}, 30},
        {"a notch and a half, then a half", {180, 60}, {true, true}, 24},
        {"past the top", {120 * 20}, {true}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Host host;
        ShowTenByTen(host);
        host.ActiveWindow().scroll = {30, 0};
        sheethost::GridModel model;
        std::vector<bool> scrolled;
        for (int turn : c.turns) {
            scrolled.push_back(model.Wheel(host, turn));
        }
        EXPECT_EQ(scrolled, c.scrolled);
        EXPECT_EQ(host.ActiveWindow().scroll.row, c.row);
    }
}

// The lines shown at a zoom and a scroll position: the first and the last,
// and where the last starts.
TEST(GridModel, TheLinesShownFollowTheZoomAndTheScrollPosition)
{
    const struct {
        int16_t zoom;
        sheet::Cell scroll;
        int firstColumn, lastColumn, lastColumnStart;
        int firstRow, lastRow, lastRowStart;
    } cases[] = {
        // A 700 x 195 grid: at 100% 660 x 178 of cells.
        {100, {}, 0, 10, 640, 0, 10, 170},
        {100, {100, 20}, 20, 30, 640, 100, 110, 170},
        {100, {16380, 250}, 250, 255, 320, 16380, 16383, 51},
        // At 50%: 20 x 8 headings, 32 x 8 cells, 680 x 187 of them.
        {50, {}, 0, 21, 672, 0, 23, 184},
        // At 200%: 80 x 34 headings, 128 x 34 cells, 620 x 161 of them.
        {200, {10, 10}, 10, 14, 512, 10, 14, 136},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << "% from " << Name(c.scroll));
        sheet::Host host;
        host.ActiveWindow().zoom = c.zoom;
        host.ActiveWindow().scroll = c.scroll;
        const sheethost::GridGeometry grid = sheethost::LayOutGrid(host, kGrid);
        ASSERT_FALSE(grid.columns.empty());
        ASSERT_FALSE(grid.rows.empty());
        EXPECT_EQ(grid.columns.front().index, c.firstColumn);
        EXPECT_EQ(grid.columns.back().index, c.lastColumn);
        EXPECT_EQ(grid.columns.back().start, c.lastColumnStart);
        EXPECT_EQ(grid.rows.front().index, c.firstRow);
        EXPECT_EQ(grid.rows.back().index, c.lastRow);
        EXPECT_EQ(grid.rows.back().start, c.lastRowStart);
    }
}

// A cell's text stands inside its box less the paddings, on the right
// when it is a typed number, with a sign, grouped thousands or a percent
// sign, and on the left otherwise.
TEST(GridModel, ATextStandsInsideThePaddingsOnTheSideItsKindTakes)
{
    const struct {
        const char *text;
        sheet::Alignment alignment;
    } cases[] = {
        {"Region", sheet::Alignment::Left}, {"1234", sheet::Alignment::Right},
        {"-5", sheet::Alignment::Right},    {"+2.5", sheet::Alignment::Right},
        {"1,234", sheet::Alignment::Right}, {"12%", sheet::Alignment::Right},
        {"12a", sheet::Alignment::Left},    {"1,23", sheet::Alignment::Left},
        {"", sheet::Alignment::Left},
    };
    sheet::Host host;
    host.ActiveWindow().zoom = 200;
    const sheethost::GridGeometry grid = sheethost::LayOutGrid(host, {10, 20, 700, 400});
    const sheethost::GridLine &column = grid.columns[1];
    const sheethost::GridLine &row = grid.rows[2];
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const sheethost::CellTextPlace place = sheethost::PlaceCellText(grid, column, row, c.text);
        EXPECT_EQ(place.alignment, c.alignment);
        // 80 x 34 headings at 200%, cells of 128 x 34.
        EXPECT_EQ(place.box, (sheethost::GridRect{10 + 80 + 128 + 2, 20 + 34 + 68,
                                                  10 + 80 + 256 - 3, 20 + 34 + 102}));
    }
}

// The box an area's shown part covers, or none.
TEST(GridModel, AnAreasBoxIsWhatShowsOfIt)
{
    const struct {
        const char *name;
        sheet::Area area;
        std::optional<sheethost::GridRect> box;
    } cases[] = {
        // From B2 on: column B starts at 40, row 2 at 17.
        {"a cell", sheet::Area::Of({2, 1}), sheethost::GridRect{40, 17 + 17, 40 + 64, 17 + 34}},
        {"an area", {2, 3, 2, 3}, sheethost::GridRect{40 + 64, 17 + 17, 40 + 192, 17 + 51}},
        {"an area that starts before the scroll position",
         {0, 3, 0, 2},
         sheethost::GridRect{40, 17, 40 + 128, 17 + 51}},
        {"a whole column", {0, 16383, 4, 4}, sheethost::GridRect{40 + 192, 17, 40 + 256, 17 + 187}},
        {"the last lines, shown in part", sheet::Area::Of({11, 11}),
         sheethost::GridRect{40 + 640, 17 + 170, 40 + 704, 17 + 187}},
        {"an area past the lines shown", sheet::Area::Of({12, 5}), std::nullopt},
        {"an area left of the scroll position", {0, 3, 0, 0}, std::nullopt},
    };
    sheet::Host host;
    host.ActiveWindow().scroll = {1, 1};
    const sheethost::GridGeometry grid = sheethost::LayOutGrid(host, kGrid);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sheethost::AreaBox(grid, c.area), c.box);
    }
}

} // namespace
