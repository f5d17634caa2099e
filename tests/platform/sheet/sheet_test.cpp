// The host's workbook and window model: sheets and their used area, cell
// sizes at a zoom, the zoom that fits an area, which cells show, and which
// host the call entries reach.
#include "sheet_test_support.h"

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>

namespace sheet_test {
namespace {

// Tests the sheet model from single cells up to the call entries, with tables of cases or with
// random runs checked against a slow, plain calculation. CellText writes a cell counted from zero
// as text counted from one, so that failures read like cell references. The Sheet tests write
// values and sizes and read back the used area and the counts; the Geometry tests set up a Host's
// active sheet and window and ask for a zoom or for what shows. The last group goes through Excel4
// and Excel4v, which reach a Host only while a Scope makes it current.
std::string CellText(Cell cell)
{
    return "R" + std::to_string(cell.row + 1) + "C" + std::to_string(cell.column + 1);
}

TEST(Sheet, LastCellIsWhereTheLastUsedRowAndColumnMeet)
{
    // The largest row and the largest column are taken separately: values at {4, 2} and {9, 0}
    // give {9, 2}, which is itself empty. An empty sheet answers {0, 0}, the same as one with only
    // its first cell filled.
    const struct {
        const char *name;
        std::vector<Cell> filled;
        Cell last;
    } cases[] = {
        {"empty sheet", {}, {0, 0}},
        {"one value", {{4, 2}}, {4, 2}},
        {"the meeting point holds nothing", {{4, 2}, {9, 0}}, {9, 2}},
        {"far corner", {{16383, 0}, {0, 255}}, {16383, 255}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Sheet sheet("Sheet1", 1);
        for (Cell cell : c.filled) {
            sheet.SetValue(cell, "x");
        }
        EXPECT_EQ(CellText(sheet.LastCell()), CellText(c.last));
    }
}

TEST(Sheet, ClearingACellShrinksTheUsedArea)
{
    sheet::Sheet sheet("Sheet1", 1);
    sheet.SetValue({2, 3}, "12");
    sheet.SetValue({7, 1}, "text");
    EXPECT_EQ(sheet.Value({2, 3}), "12");
    // Writing an empty text is how a cell is cleared. The entry leaves Values altogether, so the
    // area falls back to {2, 3}, which reads R3C4.
    sheet.SetValue({7, 1}, "");
    EXPECT_EQ(sheet.Value({7, 1}), "");
    EXPECT_EQ(sheet.Values().size(), 1u);
    EXPECT_EQ(CellText(sheet.LastCell()), "R3C4");
}

TEST(Sheet, TheUsedAreaFollowsEveryWriteAndClear)
{
    // The steps share one sheet and build on each other, so their order matters. Overwriting {9,
    // 2} must not count it again, or the single clear later would leave row 9 in use. Clearing {5,
    // 7} keeps column 7, since {1, 7} still holds a value there; clearing {9, 2} then drops the
    // last row to 1.
    const struct {
        const char *name;
        Cell cell;
        const char *text;
        Cell last;
    } steps[] = {
        {"a first value", {5, 7}, "a", {5, 7}},
        {"one further down and left", {9, 2}, "b", {9, 7}},
        {"overwritten", {9, 2}, "b2", {9, 7}},
        {"overwritten again", {9, 2}, "b3", {9, 7}},
        {"another in the last column", {1, 7}, "c", {9, 7}},
        {"a clear of an empty cell beyond", {20, 200}, "", {9, 7}},
        {"a clear of an empty cell in the last column", {3, 7}, "", {9, 7}},
        {"the first of two in the last column cleared", {5, 7}, "", {9, 7}},
        {"the overwritten one cleared once", {9, 2}, "", {1, 7}},
        {"cleared twice", {9, 2}, "", {1, 7}},
        {"the last column emptied", {1, 7}, "", {0, 0}},
        {"the far corner", {16383, 255}, "z", {16383, 255}},
        {"the first cell", {0, 0}, "y", {16383, 255}},
        {"the far corner cleared", {16383, 255}, "", {0, 0}},
    };
    sheet::Sheet sheet("Sheet1", 1);
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        sheet.SetValue(step.cell, step.text);
        EXPECT_EQ(CellText(sheet.LastCell()), CellText(step.last));
    }
}

// The used area kept as values change agrees with one found by looking at
// every value, through writes, overwrites and clears near the sheet's edges.
TEST(Sheet, TheUsedAreaKeptAgreesWithOneFoundFromTheValues)
{
    // 8 rows by 7 columns make 56 cells, so 3000 steps hit the same cells again and again, and
    // overwrites and repeated clears are common.
    const uint16_t rows[] = {0, 1, 2, 3, 17, 30, 16382, 16383};
    const uint8_t columns[] = {0, 1, 2, 9, 12, 254, 255};
    std::mt19937 random(6011);
    sheet::Sheet sheet("Sheet1", 1);
    for (int step = 0; step < 3000; step++) {
        Cell cell{rows[random() % std::size(rows)], columns[random() % std::size(columns)]};
        bool clear = random() % 5 < 2;
        sheet.SetValue(cell, clear ? "" : std::to_string(step));
        Cell found;
        for (const auto &[at, text] : sheet.Values()) {
            found.row = std::max(found.row, at.row);
            found.column = std::max(found.column, at.column);
        }
        ASSERT_EQ(CellText(sheet.LastCell()), CellText(found))
            << "step " << step << ": " << (clear ? "cleared " : "wrote ") << CellText(cell);
    }
}

// As the host reads a typed entry: a number is lined up on the right, also
// with a sign, grouped thousands or a percent sign; text, logicals, error
// values and all else on the left.
TEST(Sheet, NumbersLineUpOnTheRightAndEverythingElseOnTheLeft)
{
    using sheet::Alignment;
    // A comma is accepted in front of a full group of three digits, so 1,000 is a number and 1,00
    // is text. One percent sign may directly follow the digits: 12% goes right, while 12%% and 12
    // % go left. A leading space also makes the entry text.
    const struct {
        const char *text;
        Alignment alignment;
    } cases[] = {
        {"12", Alignment::Right},        {"-3.5", Alignment::Right}, {"1e3", Alignment::Right},
        {"0", Alignment::Right},         {"Q1", Alignment::Left},    {"12%", Alignment::Right},
        {"1,000", Alignment::Right},     {"+5", Alignment::Right},   {"TRUE", Alignment::Left},
        {"#N/A", Alignment::Left},       {"", Alignment::Left},      {" 12", Alignment::Left},
        {"-1,234.5%", Alignment::Right}, {"1,00", Alignment::Left},  {"12%%", Alignment::Left},
        {"%", Alignment::Left},          {"1.6%", Alignment::Right}, {"12 %", Alignment::Left},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sheet::AlignmentOf(c.text), c.alignment) << '"' << c.text << '"';
    }
}

TEST(Sheet, SizesAreCountedBySizeOverARange)
{
    using Counts = std::map<int, int>;
    sheet::Sheet sheet("Sheet1", 1);
    sheet.SetColumnWidth(3, 100);
    sheet.SetColumnWidth(5, 0);
    sheet.SetColumnWidth(7, 100);
    sheet.SetColumnWidth(255, 9);
    sheet.SetRowHeight(2, 30);
    sheet.SetRowHeight(16383, 5);
    // Each count maps a size to the number of columns or rows that have it. Of 256 columns 4 are
    // set by hand, leaving 252 at 64 px; of 16384 rows 2 are set, leaving 16382 at 17. Hidden ones
    // are counted under 0, and a range given backwards yields an empty map, not an error.
    const struct {
        const char *name;
        bool columns;
        int first;
        int last;
        Counts counts;
    } cases[] = {
        {"every column", true, 0, 255, {{0, 1}, {9, 1}, {64, 252}, {100, 2}}},
        {"columns around a hidden one", true, 4, 6, {{0, 1}, {64, 2}}},
        {"one column of its own", true, 3, 3, {{100, 1}}},
        {"the last column", true, 255, 255, {{9, 1}}},
        {"columns given backwards", true, 6, 5, {}},
        {"every row", false, 0, 16383, {{5, 1}, {17, 16382}, {30, 1}}},
        {"rows between the odd ones", false, 3, 16382, {{17, 16380}}},
        {"the first rows", false, 0, 2, {{17, 2}, {30, 1}}},
        {"rows given backwards", false, 9, 8, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Counts counts = c.columns ? sheet.ColumnWidthCounts(static_cast<uint8_t>(c.first),
                                                            static_cast<uint8_t>(c.last))
                                  : sheet.RowHeightCounts(static_cast<uint16_t>(c.first),
                                                          static_cast<uint16_t>(c.last));
        EXPECT_EQ(counts, c.counts);
    }
    // 16384 fits into uint16_t, so the type does not keep it out and a check at run time has to. A
    // column index is a uint8_t and cannot pass 255, so columns have no such case.
    EXPECT_THROW(sheet.RowHeightCounts(0, 16384), std::out_of_range);
    EXPECT_THROW(sheet.RowHeightCounts(16384, 16384), std::out_of_range);
}

TEST(Sheet, SizesDefaultToTheHostsAndCanBeChanged)
{
    sheet::Sheet sheet("Sheet1", 1);
    EXPECT_EQ(sheet.ColumnWidth(0), 64);
    EXPECT_EQ(sheet.ColumnWidth(255), 64);
    EXPECT_EQ(sheet.RowHeight(16383), 17);
    sheet.SetColumnWidth(3, 100);
    sheet.SetRowHeight(5, 0); // hidden
    EXPECT_EQ(sheet.ColumnWidth(3), 100);
    EXPECT_EQ(sheet.ColumnWidth(4), 64);
    EXPECT_EQ(sheet.RowHeight(5), 0);
    sheet.SetColumnWidth(3, 64);
    EXPECT_EQ(sheet.ColumnWidth(3), 64);
}

TEST(Sheet, RefusesPlacesAndSizesBeyondTheSheet)
{
    sheet::Sheet sheet("Sheet1", 1);
    EXPECT_THROW(sheet.SetValue({16384, 0}, "x"), std::out_of_range);
    EXPECT_THROW(sheet.RowHeight(16384), std::out_of_range);
    EXPECT_THROW(sheet.SetRowHeight(16384, 20), std::out_of_range);
    EXPECT_THROW(sheet.SetColumnWidth(0, -1), std::out_of_range);
    EXPECT_THROW(sheet.SetColumnWidth(0, 32768), std::out_of_range);
    // The refused calls must leave no trace: no value stored and the width still at its default.
    EXPECT_TRUE(sheet.Values().empty());
    EXPECT_EQ(sheet.ColumnWidth(0), 64);
}

TEST(Workbook, SheetsHaveTheirOwnIdsAndNames)
{
    sheet::Host host;
    ASSERT_EQ(host.Sheets().size(), 1u);
    sheet::Sheet &first = host.ActiveSheet();
    EXPECT_EQ(first.Name(), "Sheet1");
    sheet::Sheet &second = host.AddSheet("Sheet2");
    host.AddSheet("Sheet3");
    EXPECT_NE(second.Id(), first.Id());
    EXPECT_NE(host.Sheets()[2].Id(), second.Id());
    // A sheet stays where it is as others are added.
    first.SetValue({0, 0}, "still here");
    EXPECT_EQ(host.Sheets()[0].Value({0, 0}), "still here");

    // Names are compared without regard to case, so sheet2 clashes with Sheet2, and the failed
    // call adds nothing.
    EXPECT_THROW(host.AddSheet("sheet2"), std::invalid_argument);
    EXPECT_EQ(host.Sheets().size(), 3u);

    host.ActivateSheet(1);
    EXPECT_EQ(host.ActiveSheet().Id(), second.Id());
    EXPECT_THROW(host.ActivateSheet(3), std::out_of_range);
    EXPECT_EQ(host.ActiveSheet().Id(), second.Id());
}

TEST(Geometry, ScaledSizesAreWholePixelsButNeverVanish)
{
    // The size is pixels * zoom / 100 with the fraction dropped, but at least 1 for a size that is
    // not 0: 64 at 102% is 65.28 and gives 65, 3 at 33% is 0.99 and gives 1, and a hidden 0 stays
    // 0.
    const struct {
        int pixels;
        int zoom;
        int expected;
    } cases[] = {
        {64, 100, 64}, {64, 101, 64}, {64, 102, 65}, {64, 400, 256}, {17, 50, 8},
        {17, 10, 1},   {1, 10, 1},    {3, 33, 1},    {0, 400, 0},    {32767, 400, 131068},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.pixels) + " px at " + std::to_string(c.zoom) + "%");
        EXPECT_EQ(sheet::Host::Scaled(c.pixels, c.zoom), c.expected);
    }
    sheet::Host host;
    host.ActiveWindow().zoom = 150;
    // Without a zoom argument the active window's zoom applies: 17 * 150 / 100 = 25.5, cut to 25.
    EXPECT_EQ(host.Scaled(17), 25);
}

// Rows 0 to count - 1, of heights even and odd by turns.
std::map<uint16_t, int> Alternating(int count, int even, int odd)
{
    std::map<uint16_t, int> heights;
    for (int row = 0; row < count; row++) {
        heights[static_cast<uint16_t>(row)] = row % 2 == 0 ? even : odd;
    }
    return heights;
}

TEST(Geometry, FitZoomIsTheLargestAtWhichTheAreaFits)
{
    struct Case {
        const char *name;
        int width;
        int height;
        Area area;
        std::map<uint8_t, int> columnWidths;
        std::map<uint16_t, int> rowHeights;
        int16_t expected;
    };
    // Since each column keeps one pixel, 256 of them take at least 256 px at any zoom. A window of
    // 255 px can never hold them, and the floor is answered.
    std::map<uint8_t, int> thin;
    // The counter is an int because a uint8_t would wrap to 0 before it reached 256.
    for (int column = 0; column < 256; column++) {
        thin[static_cast<uint8_t>(column)] = 3;
    }
    // Columns and rows are scaled one by one and then added up. Ten columns of 64 px take 640 px
    // at 101%, where 64.64 is cut to 64, but 650 at 102%. A hundred rows in 400 px may have 4 px
    // each: 17 px gives 4.93 at 29% and 5.1 at 30%. For the columns of several widths, 218% gives
    // 21 + 21 + 71 + 71 + 0 + 15 = 199 of 200 px, while 219% gives 201.
    const Case cases[] = {
        {"one cell grows to the ceiling", 640, 400, Rows(0, 0, 0, 0), {}, {}, 400},
        {"the whole sheet shrinks to the floor", 640, 400, Rows(0, 16383, 0, 255), {}, {}, 10},
        {"ten columns just fill the width", 640, 400, Rows(0, 19, 0, 9), {}, {}, 101},
        {"a hundred rows bound it by height", 640, 400, Rows(0, 99, 0, 0), {}, {}, 29},
        {"a small window", 100, 100, Rows(0, 2, 0, 2), {}, {}, 53},
        {"a wide window", 1000, 300, Rows(0, 9, 0, 11), {}, {}, 131},
        {"wide columns", 640, 400, Rows(0, 1, 0, 1), {{0, 200}, {1, 120}}, {}, 200},
        {"tall rows", 640, 400, Rows(0, 1, 0, 0), {}, {{0, 100}, {1, 100}}, 200},
        {"a hidden column takes no room", 640, 400, Rows(0, 0, 0, 10), {{1, 0}}, {}, 101},
        {"a column keeps one pixel however small", 255, 400, Rows(0, 0, 0, 255), thin, {}, 10},
        {"a window too small for anything", 5, 5, Rows(0, 0, 0, 0), {}, {}, 10},
        {"away from the corner", 640, 400, Rows(1, 29, 1, 7), {}, {}, 82},
        {"sizes outside the area take no room",
         640,
         400,
         Rows(1, 1, 1, 10),
         {{0, 500}, {11, 500}},
         {{0, 1000}, {2, 1000}},
         101},
        {"the last column and row",
         640,
         400,
         Rows(16383, 16383, 255, 255),
         {{254, 32767}, {255, 300}},
         {{16382, 32767}, {16383, 200}},
         200},
        {"columns of several widths",
         200,
         400,
         Rows(0, 0, 0, 5),
         {{0, 10}, {1, 10}, {2, 33}, {3, 33}, {4, 0}, {5, 7}},
         {},
         218},
        {"rows of two heights, each kept to a pixel",
         640,
         400,
         Rows(0, 199, 0, 0),
         {},
         Alternating(200, 3, 1),
         133},
        {"rows of two heights", 640, 400, Rows(0, 99, 0, 0), {}, Alternating(100, 5, 2), 139},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Host host;
        host.ActiveWindow().width = c.width;
        host.ActiveWindow().height = c.height;
        for (const auto &[column, pixels] : c.columnWidths) {
            host.ActiveSheet().SetColumnWidth(column, pixels);
        }
        for (const auto &[row, pixels] : c.rowHeights) {
            host.ActiveSheet().SetRowHeight(row, pixels);
        }
        EXPECT_EQ(host.FitZoom(c.area), c.expected);
    }
}

// The headings scale with the zoom too, so they take their share of the
// window at every candidate; without them the same areas would fit at 164
// and 111.
TEST(Geometry, FitZoomLeavesRoomForTheHeadingsAtTheirScaledSize)
{
    // At 101% the heading takes 40 px and the column 64, together 104; at 102% the column grows to
    // 65 and no longer fits. Likewise the heading and ten rows, 17 px each, fill 187 at 105%,
    // where 17.85 is cut to 17, and would need 198 at 106%.
    const struct {
        const char *name;
        int width;
        int height;
        Area area;
        int16_t expected;
    } cases[] = {
        {"one column and its row heading just fill the width", 104, 1000, Rows(0, 0, 0, 0), 101},
        {"ten rows and the column headings just fill the height", 1000, 187, Rows(0, 9, 0, 0), 105},
        {"headings that leave no room give the floor", 3, 3, Rows(0, 0, 0, 0), 10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        sheet::Host host;
        sheet::Window &window = host.ActiveWindow();
        window.width = c.width;
        window.height = c.height;
        window.headingWidth = 40;
        window.headingHeight = 17;
        EXPECT_EQ(host.FitZoom(c.area), c.expected);
    }
}

// FitZoom agrees with the zoom found the long way, every zoom from the
// ceiling down, each column and row scaled on its own, over areas and sizes
// that vary inside and outside them.
TEST(Geometry, FitZoomAgreesWithTheLongWay)
{
    // 0 hides a column or row, and the smallest sizes are where rounding and the one-pixel minimum
    // weigh most.
    const int sizes[] = {0, 1, 2, 3, 7, 17, 33, 64, 100, 255, 1000};
    std::mt19937 random(7907);
    // Both ends are included. The lower end must not be above the upper one, or the remainder
    // would be taken by zero or by a wrapped number.
    auto pick = [&](int from, int to) {
        return from + static_cast<int>(random() % (to - from + 1));
    };
    for (int round = 0; round < 200; round++) {
        sheet::Host host;
        sheet::Window &window = host.ActiveWindow();
        window.width = pick(5, 1500);
        window.height = pick(5, 1000);
        sheet::Sheet &sheet = host.ActiveSheet();
        for (int i = pick(0, 40); i > 0; i--) {
            sheet.SetColumnWidth(static_cast<uint8_t>(pick(0, 40)), sizes[pick(0, 10)]);
        }
        for (int i = pick(0, 120); i > 0; i--) {
            sheet.SetRowHeight(static_cast<uint16_t>(pick(0, 150)), sizes[pick(0, 10)]);
        }
        // The first row and column are drawn ahead of the last ones, whose range starts from them,
        // so the area is never backwards.
        const int firstRow = pick(0, 150);
        const int firstColumn = pick(0, 40);
        const Area area =
            Rows(static_cast<uint16_t>(firstRow), static_cast<uint16_t>(pick(firstRow, 150)),
                 static_cast<uint8_t>(firstColumn), static_cast<uint8_t>(pick(firstColumn, 40)));
        // The floor needs no trial: FitZoom gives it even where the area does not fit, so the loop
        // stops one above it.
        int16_t expected = sheet::kZoomMin;
        for (int zoom = sheet::kZoomMax; zoom > sheet::kZoomMin; zoom--) {
            long long width = 0;
            for (int column = area.firstColumn; column <= area.lastColumn; column++) {
                width += sheet::Host::Scaled(sheet.ColumnWidth(static_cast<uint8_t>(column)), zoom);
            }
            long long height = 0;
            for (int row = area.firstRow; row <= area.lastRow; row++) {
                height += sheet::Host::Scaled(sheet.RowHeight(static_cast<uint16_t>(row)), zoom);
            }
            if (width <= window.width && height <= window.height) {
                expected = static_cast<int16_t>(zoom);
                break;
            }
        }
        ASSERT_EQ(host.FitZoom(area), expected)
            << "round " << round << ": rows " << area.firstRow << ".." << area.lastRow
            << ", columns " << int{area.firstColumn} << ".." << int{area.lastColumn} << " in "
            << window.width << " x " << window.height;
    }
}

TEST(Geometry, ACellShowsWhenItFitsWholeFromTheScrollPosition)
{
    // 640 x 400 at 100%: columns A to J (0 to 9) and rows 1 to 23 (0 to 22) show whole.
    const struct {
        Cell scroll;
        Cell cell;
        bool visible;
    } cases[] = {
        {{0, 0}, {0, 0}, true},    {{0, 0}, {22, 9}, true},    {{0, 0}, {23, 0}, false},
        {{0, 0}, {0, 10}, false},  {{10, 5}, {9, 5}, false},   {{10, 5}, {10, 4}, false},
        {{10, 5}, {32, 14}, true}, {{10, 5}, {33, 14}, false},
    };
    sheet::Host host;
    for (const auto &c : cases) {
        SCOPED_TRACE("scroll " + CellText(c.scroll) + ", cell " + CellText(c.cell));
        host.ActiveWindow().scroll = c.scroll;
        // 10 columns of 64 px fill the 640, and 23 rows of 17 px take 391 of the 400. From a
        // scroll position of {10, 5} that reaches row 32 and column 14; row 33 would be cut off,
        // and cells above or left of the scroll position do not show.
        EXPECT_EQ(host.IsVisible(c.cell), c.visible);
    }
    // A cell larger than the window shows when it is the first one shown.
    host.ActiveSheet().SetColumnWidth(3, 1000);
    host.ActiveWindow().scroll = {0, 3};
    // Column 3 is 1000 px wide in a window of 640, so it could never show if it had to fit whole.
    EXPECT_TRUE(host.IsVisible({0, 3}));
    host.ActiveWindow().zoom = 50;
    host.ActiveWindow().scroll = {0, 0};
    EXPECT_TRUE(host.IsVisible({45, 2})); // 8 px rows at 50%
    EXPECT_FALSE(host.IsVisible({50, 2}));
}

TEST(CallEntries, ReachTheCurrentHostAndScopesNest)
{
    sheet::Host outer;
    sheet::Host inner;
    ValueRecord result = Fresh();
    Values values;
    {
        // A Scope makes its host current and, on leaving the block, gives back the one before, so
        // the braces decide which host the next Excel4 call reaches.
        sheet::Host::Scope outerScope(outer);
        EXPECT_EQ(sheet::Host::Current(), &outer);
        {
            sheet::Host::Scope innerScope(inner);
            EXPECT_EQ(sheet::Host::Current(), &inner);
            EXPECT_EQ(Excel4(kCmdZoom, &result, 1, values.Int(150)), kRetSuccess);
        }
        EXPECT_EQ(sheet::Host::Current(), &outer);
        EXPECT_EQ(Excel4(kCmdZoom, &result, 1, values.Int(75)), kRetSuccess);
    }
    EXPECT_EQ(sheet::Host::Current(), nullptr);
    EXPECT_EQ(inner.ActiveWindow().zoom, 150);
    EXPECT_EQ(outer.ActiveWindow().zoom, 75);
    EXPECT_EQ(inner.Log().size(), 1u);
    EXPECT_EQ(outer.Log().size(), 1u);
}

TEST(CallEntries, WithNoCurrentHostTheCallFails)
{
    ASSERT_EQ(sheet::Host::Current(), nullptr);
    ValueRecord result = Fresh();
    // Even a failed call fills in the result, so the caller finds an error value there and not
    // what it held before. A null result is accepted too.
    EXPECT_EQ(Excel4(kFnGetWindow, &result, 0), sheet::kRetFailed);
    EXPECT_EQ(result.type, kTypeErr);
    EXPECT_EQ(result.value.error, sheet::kErrValue);
    EXPECT_EQ(Excel4v(kFnGetWindow, nullptr, 0, nullptr), sheet::kRetFailed);
}

TEST(CallEntries, AHostGoneIsCurrentNoLonger)
{
    // The host lives on the heap so that it can be destroyed while the Scope on it is still open.
    // It must stop being current at that moment, or the next call would reach freed memory.
    auto host = std::make_unique<sheet::Host>();
    sheet::Host::Scope scope(*host);
    host.reset();
    EXPECT_EQ(sheet::Host::Current(), nullptr);
    EXPECT_EQ(Excel4(kFnSelection, nullptr, 0), sheet::kRetFailed);
}

// HostTest supplies host and values and has that host current, as Excel4 needs one.
class VariadicEntry : public HostTest {};

TEST_F(VariadicEntry, PassesTheOperandsInOrder)
{
    ValueRecord result = Fresh();
    EXPECT_EQ(Excel4(kCmdMessage, &result, 2, values.Bool(1), values.Str("Ready?")), kRetSuccess);
    EXPECT_EQ(host.StatusMessage(), "Ready?");
    ASSERT_EQ(host.Log().size(), 1u);
    EXPECT_EQ(host.Log()[0].operands, (std::vector<std::string>{"Bool(TRUE)", "Str(\"Ready?\")"}));
}

TEST_F(VariadicEntry, ACountBeyondTheLimitIsAnsweredUnread)
{
    // 30 is the limit, so 31 is the first count too many; the negative counts would slip past a
    // check against the upper limit alone.
    for (int16_t count : {int16_t{-1}, int16_t{31}, int16_t{-32768}}) {
        SCOPED_TRACE(count);
        ValueRecord result = Fresh();
        // No operands follow: reading any would go past the call's arguments.
        EXPECT_EQ(Excel4(kCmdZoom, &result, count), sheet::kRetInvalidCount);
        EXPECT_EQ(result.type, kTypeErr);
        EXPECT_TRUE(host.Log().back().operands.empty());
    }
    EXPECT_EQ(host.ActiveWindow().zoom, 100);
}

TEST_F(VariadicEntry, ThirtyOperandsAreTheMost)
{
    // Eight operands come first and are filled up to exactly 30, which is still accepted. The 31st
    // makes the call fail before it registers anything, so one registration remains.
    std::vector<ValueRecord *> operands;
    for (const char *text : {"C:\\TAVIXL.XLL", "Entry", "A", "Entry", "", "2", "", ""}) {
        operands.push_back(values.Str(text));
    }
    while (operands.size() < 30) {
        operands.push_back(values.Str("help"));
    }
    ValueRecord result = Fresh();
    EXPECT_EQ(Call(kFnRegister, &result, operands), kRetSuccess) << LastLine();
    operands.push_back(values.Str("one too many"));
    EXPECT_EQ(Call(kFnRegister, &result, operands), sheet::kRetInvalidCount);
    EXPECT_EQ(host.Registrations().size(), 1u);
}

} // namespace
} // namespace sheet_test
