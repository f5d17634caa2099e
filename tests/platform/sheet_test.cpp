// The host's workbook and window model: sheets and their used area, cell
// sizes at a zoom, the zoom that fits an area, which cells show, and which
// host the call entries reach.
#include "sheet_test_support.h"

#include <stdexcept>
#include <string>

namespace sheet_test {
namespace {

// Tests the workbook model mostly without host calls: sheets and hosts are built on the spot,
// changed through their own methods and asked for the result. The geometry tests build on each
// other, since the fit and the visibility of a cell both rest on sizes scaled to whole pixels. The
// later tests turn to the call entries, where the innermost living scope decides which host
// answers, and to the limits on the operand count. Cells are counted from 0 in the code but
// printed from 1 by this helper, so row 2, column 3 reads R3C4.
std::string CellText(Cell cell)
{
    return "R" + std::to_string(cell.row + 1) + "C" + std::to_string(cell.column + 1);
}

// The last row and the last column are found independently. Values at row 4, column 2 and at row
// 9, column 0 give row 9, column 2, although that cell is empty. An empty sheet answers its first
// cell.
TEST(Sheet, LastCellIsWhereTheLastUsedRowAndColumnMeet)
{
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
        // The variable may share the namespace's name: before a :: the compiler looks only for
        // namespaces and types, so sheet::Sheet still resolves in the rest of the block.
        sheet::Sheet sheet("Sheet1", 1);
        for (Cell cell : c.filled) {
            sheet.SetValue(cell, "x");
        }
        EXPECT_EQ(CellText(sheet.LastCell()), CellText(c.last));
    }
}

// While both cells are filled the last cell is row 7, column 3. Clearing the lower one removes its
// entry, so the used area has to follow the values still held and not the furthest cell ever
// written.
TEST(Sheet, ClearingACellShrinksTheUsedArea)
{
    sheet::Sheet sheet("Sheet1", 1);
    sheet.SetValue({2, 3}, "12");
    sheet.SetValue({7, 1}, "text");
    EXPECT_EQ(sheet.Value({2, 3}), "12");
    sheet.SetValue({7, 1}, "");
    EXPECT_EQ(sheet.Value({7, 1}), "");
    EXPECT_EQ(sheet.Values().size(), 1u);
    EXPECT_EQ(CellText(sheet.LastCell()), "R3C4");
}

TEST(Sheet, SizesDefaultToTheHostsAndCanBeChanged)
{
    sheet::Sheet sheet("Sheet1", 1);
    EXPECT_EQ(sheet.ColumnWidth(0), 64);
    EXPECT_EQ(sheet.ColumnWidth(255), 64);
    EXPECT_EQ(sheet.RowHeight(16383), 17);
    sheet.SetColumnWidth(3, 100);
    // A height of 0 is a valid size and must not be mistaken for "not set", which would bring back
    // the default of 17.
    sheet.SetRowHeight(5, 0); // hidden
    EXPECT_EQ(sheet.ColumnWidth(3), 100);
    EXPECT_EQ(sheet.ColumnWidth(4), 64);
    EXPECT_EQ(sheet.RowHeight(5), 0);
    sheet.SetColumnWidth(3, 64);
    EXPECT_EQ(sheet.ColumnWidth(3), 64);
}

// Rows end at 16383 and sizes run from 0 to 32767, so each case is just past a limit. Reading
// beyond the sheet throws as well as writing, and the checks at the end show that a refused change
// stores nothing.
TEST(Sheet, RefusesPlacesAndSizesBeyondTheSheet)
{
    sheet::Sheet sheet("Sheet1", 1);
    EXPECT_THROW(sheet.SetValue({16384, 0}, "x"), std::out_of_range);
    EXPECT_THROW(sheet.RowHeight(16384), std::out_of_range);
    EXPECT_THROW(sheet.SetRowHeight(16384, 20), std::out_of_range);
    EXPECT_THROW(sheet.SetColumnWidth(0, -1), std::out_of_range);
    EXPECT_THROW(sheet.SetColumnWidth(0, 32768), std::out_of_range);
    EXPECT_TRUE(sheet.Values().empty());
    EXPECT_EQ(sheet.ColumnWidth(0), 64);
}

TEST(Workbook, SheetsHaveTheirOwnIdsAndNames)
{
    sheet::Host host;
    ASSERT_EQ(host.Sheets().size(), 1u);
    // This reference is used again after two more sheets are added, so the host must keep its
    // sheets where adding does not move them.
    sheet::Sheet &first = host.ActiveSheet();
    EXPECT_EQ(first.Name(), "Sheet1");
    sheet::Sheet &second = host.AddSheet("Sheet2");
    host.AddSheet("Sheet3");
    EXPECT_NE(second.Id(), first.Id());
    EXPECT_NE(host.Sheets()[2].Id(), second.Id());
    // A sheet stays where it is as others are added.
    first.SetValue({0, 0}, "still here");
    EXPECT_EQ(host.Sheets()[0].Value({0, 0}), "still here");

    // Names are compared without regard to case, so this one clashes with Sheet2. The count
    // afterwards shows that the refused sheet was not added.
    EXPECT_THROW(host.AddSheet("sheet2"), std::invalid_argument);
    EXPECT_EQ(host.Sheets().size(), 3u);

    host.ActivateSheet(1);
    EXPECT_EQ(host.ActiveSheet().Id(), second.Id());
    // With three sheets the valid positions are 0 to 2. A refused position leaves the active sheet
    // as it was.
    EXPECT_THROW(host.ActivateSheet(3), std::out_of_range);
    EXPECT_EQ(host.ActiveSheet().Id(), second.Id());
}

// A size is pixels times zoom over 100 with the fraction cut: 64 at 102% is 65.28, so 65. What
// would come to 0 is raised to 1, as with 3 pixels at 33%, unless the size was 0 to begin with.
// The largest case gives 131068, so neither the product nor the result fits in 16 bits.
TEST(Geometry, ScaledSizesAreWholePixelsButNeverVanish)
{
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
    // The member form takes the zoom from the active window: 17 at 150% is 25.5, cut to 25.
    EXPECT_EQ(host.Scaled(17), 25);
}

// Each column and row is scaled and cut by itself before the sizes are added, so the fit can be
// larger than a plain division suggests. Ten columns of 64 fill 640 at 100%, but at 101% each is
// still 64; at 102% each is 65 and the ten need 650.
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
    // At 10% each of these 256 columns still takes one pixel, one more than the window's 255, so
    // the fit ends at the floor. If columns could shrink to nothing, 33% would be enough.
    std::map<uint8_t, int> thin;
    for (int column = 0; column < 256; column++) {
        thin[static_cast<uint8_t>(column)] = 3;
    }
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Sizes stay with a sheet once set, so each case starts from a new host.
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

// Counting starts at the scroll position: from row 10 and column 5 the last whole row is 10 + 22 =
// 32 and the last whole column 5 + 9 = 14. Cells before that position do not show, however near
// they are.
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
        EXPECT_EQ(host.IsVisible(c.cell), c.visible);
    }
    // A cell larger than the window shows when it is the first one shown.
    host.ActiveSheet().SetColumnWidth(3, 1000);
    host.ActiveWindow().scroll = {0, 3};
    EXPECT_TRUE(host.IsVisible({0, 3}));
    // Fifty rows of 8 pixels fill the 400, so row 49 is the last to show whole and row 50 is the
    // first that does not. Column 2 lies before the widened column 3 and is not affected by it.
    host.ActiveWindow().zoom = 50;
    host.ActiveWindow().scroll = {0, 0};
    EXPECT_TRUE(host.IsVisible({45, 2})); // 8 px rows at 50%
    EXPECT_FALSE(host.IsVisible({50, 2}));
}

// Each host gets one call with a zoom of its own, so the zooms and the logs at the end show which
// host answered. Closing the inner scope makes the outer host current again, not none.
TEST(CallEntries, ReachTheCurrentHostAndScopesNest)
{
    sheet::Host outer;
    sheet::Host inner;
    ValueRecord result = Fresh();
    Values values;
    {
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
    // Holds only if no scope is left open by a test that ran before.
    ASSERT_EQ(sheet::Host::Current(), nullptr);
    ValueRecord result = Fresh();
    EXPECT_EQ(Excel4(kFnGetWindow, &result, 0), sheet::kRetFailed);
    EXPECT_EQ(result.type, kTypeErr);
    EXPECT_EQ(result.value.error, sheet::kErrValue);
    // The result may be null even when the call fails, and so may the operand array when the count
    // is 0.
    EXPECT_EQ(Excel4v(kFnGetWindow, nullptr, 0, nullptr), sheet::kRetFailed);
}

TEST(CallEntries, AHostGoneIsCurrentNoLonger)
{
    auto host = std::make_unique<sheet::Host>();
    sheet::Host::Scope scope(*host);
    // The host goes while its scope is still open. The scope ends only at the close of the test,
    // so its end must not depend on the host being there.
    host.reset();
    EXPECT_EQ(sheet::Host::Current(), nullptr);
    EXPECT_EQ(Excel4(kFnSelection, nullptr, 0), sheet::kRetFailed);
}

// A suite name of its own, because Google Test wants all tests of a suite to use the same fixture
// class and CallEntries uses none.
class VariadicEntry : public HostTest {};

TEST_F(VariadicEntry, PassesTheOperandsInOrder)
{
    ValueRecord result = Fresh();
    EXPECT_EQ(Excel4(kCmdMessage, &result, 2, values.Bool(1), values.Str("Ready?")), kRetSuccess);
    EXPECT_EQ(host.StatusMessage(), "Ready?");
    ASSERT_EQ(host.Log().size(), 1u);
    EXPECT_EQ(host.Log()[0].operands, (std::vector<std::string>{"Bool(TRUE)", "Str(\"Ready?\")"}));
}

// The count has to be checked before any operand is fetched, since a variadic function cannot tell
// how many arguments it was really given. The call is still logged, with no operands, and the
// result record still gets an error.
TEST_F(VariadicEntry, ACountBeyondTheLimitIsAnsweredUnread)
{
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
    std::vector<ValueRecord *> operands;
    for (const char *text : {"C:\\TAVIXL.XLL", "Entry", "A", "Entry", "", "2", "", ""}) {
        operands.push_back(values.Str(text));
    }
    // The eight texts above are filled up with 22 more, which makes exactly the 30 allowed.
    while (operands.size() < 30) {
        operands.push_back(values.Str("help"));
    }
    ValueRecord result = Fresh();
    EXPECT_EQ(Call(kFnRegister, &result, operands), kRetSuccess) << LastLine();
    operands.push_back(values.Str("one too many"));
    EXPECT_EQ(Call(kFnRegister, &result, operands), sheet::kRetInvalidCount);
    // Still one registration: the call with 31 operands was refused before it could register
    // anything.
    EXPECT_EQ(host.Registrations().size(), 1u);
}

} // namespace
} // namespace sheet_test
