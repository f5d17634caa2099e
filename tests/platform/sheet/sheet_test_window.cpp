// The calls on the active window and the status bar, as the add-in makes
// them: GET.WINDOW, ZOOM, SELECTION, ACTIVE.CELL, SELECT, SELECT.LAST.CELL
// and MESSAGE, and the add-in's fit-used-area sequence from end to end.
#include "sheet_test_support.h"

#include <cmath>
#include <limits>
#include <string>

namespace sheet_test {
namespace {

// Exercises the window and status bar calls through the same entries the add-in uses, mostly as
// tables of operands with the outcome each should have. A test sets up the active window directly,
// makes a call on the current host, then compares the return code, the answer record and the
// window's state. The fixture's host is the current one unless a test opens an inner scope.
// Answers that carry an area list belong to the host until they are freed, so tests that receive
// one give it back and check the host's count. The last test chains the calls into one sequence.
class WindowCalls : public HostTest {
protected:
    sheet::Window &window() { return host.ActiveWindow(); }
    uint32_t sheetId() { return host.ActiveSheet().Id(); }

    // The areas of a reference answer.
    static std::vector<Area> AreasOf(const ValueRecord &answer)
    {
        // Turns the answer's area list into the host's own Area type, so that whole lists can be
        // compared in order. The answer has to be a reference with a list, which is not checked
        // here, and must be read before Free, since freeing sets the list pointer to null.
        std::vector<Area> areas;
        const RecordAreaList *list = answer.value.sheetRef.areas;
        const RecordArea *given = list->areas;
        for (uint16_t i = 0; i < list->count; i++) {
            areas.push_back(
                {given[i].firstRow, given[i].lastRow, given[i].firstColumn, given[i].lastColumn});
        }
        return areas;
    }
};

// A type number the host does not answer, or a window it does not have, is no failure of the call:
// the return code is still success and the error is in the answer. ZOOM, by contrast, returns a
// failure code along with its error.
TEST_F(WindowCalls, GetWindowAnswersTheZoomAsANumber)
{
    // The operand records belong to the fixture's builder, so the pointers in the table hold until
    // the test ends. The expected answer is a text that includes the type, so an Int(120) would
    // not pass for Num(120). The title is matched without regard to case, and 25.9 counts as 25.
    const struct {
        const char *name;
        std::vector<ValueRecord *> operands;
        std::string answer;
    } cases[] = {
        {"the magnification", {values.Int(25)}, "Num(120)"},
        {"its type number as a number", {values.Num(25)}, "Num(120)"},
        {"a fraction is cut off", {values.Num(25.9)}, "Num(120)"},
        {"the active window by its title", {values.Int(25), values.Str("book1")}, "Num(120)"},
        {"a window text that is missing", {values.Int(25), values.Missing()}, "Num(120)"},
        {"another type number", {values.Int(5)}, "Err(15)"},
        {"no type number at all", {values.Int(0)}, "Err(15)"},
        {"a window the host does not have", {values.Int(25), values.Str("Book2")}, "Err(15)"},
    };
    window().zoom = 120;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so that an answer left by the case before cannot pass for
        // this one.
        ValueRecord result = Fresh();
        EXPECT_EQ(Call(kFnGetWindow, &result, c.operands), kRetSuccess);
        EXPECT_EQ(sheet::FormatValue(&result), c.answer);
    }
    EXPECT_EQ(window().zoom, 120);
}

TEST_F(WindowCalls, GetWindowAnswers100UntilAZoomIsSet)
{
    ValueRecord result = Fresh();
    ASSERT_EQ(Call(kFnGetWindow, &result, {values.Int(25)}), kRetSuccess);
    // The type is checked as well as the value, since number means something only in an answer of
    // type Num.
    EXPECT_EQ(result.type, kTypeNum);
    EXPECT_EQ(result.value.number, 100);
}

TEST_F(WindowCalls, ZoomTakesAPercentageFrom10To400)
{
    // NaN is neither below 10 nor above 400, so a range check made only of those two comparisons
    // would let it through. The huge number guards the conversion: a double beyond the range of
    // the integer type must be refused before it is converted.
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // The fraction is cut before the range is checked, which decides the cases near the limits:
    // 400.5 becomes 400 and is accepted, while 9.99 becomes 9 and is refused.
    const struct {
        const char *name;
        ValueRecord *percent;
        int16_t code;
        int16_t zoom; // afterwards; 77 is where it started
    } cases[] = {
        {"9", values.Int(9), sheet::kRetFailed, 77},
        {"10", values.Int(10), kRetSuccess, 10},
        {"400", values.Int(400), kRetSuccess, 400},
        {"401", values.Int(401), sheet::kRetFailed, 77},
        {"0", values.Int(0), sheet::kRetFailed, 77},
        {"-4", values.Int(-4), sheet::kRetFailed, 77},
        {"150 as a number", values.Num(150), kRetSuccess, 150},
        {"150.7 is cut to 150", values.Num(150.7), kRetSuccess, 150},
        {"400.5 is cut to 400", values.Num(400.5), kRetSuccess, 400},
        {"9.99 is cut to 9", values.Num(9.99), sheet::kRetFailed, 77},
        {"not a number", values.Num(notANumber), sheet::kRetFailed, 77},
        {"a huge number", values.Num(1e300), sheet::kRetFailed, 77},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts at 77, which no accepted case asks for and which is not the normal
        // zoom either, so a refused call that still set something would show.
        window().zoom = 77;
        ValueRecord result = Fresh();
        EXPECT_EQ(Call(kCmdZoom, &result, {c.percent}), c.code);
        EXPECT_EQ(window().zoom, c.zoom);
        EXPECT_EQ(sheet::FormatValue(&result), c.code == kRetSuccess ? "Bool(TRUE)" : "Err(15)");
    }
}

// FALSE is not read as the number 0, which the table above shows to be refused. It sets 100
// whatever the zoom was before.
TEST_F(WindowCalls, ZoomFalseGoesBackToNormal)
{
    window().zoom = 250;
    ValueRecord result = Fresh();
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Bool(0)}), kRetSuccess);
    EXPECT_EQ(window().zoom, 100);
}

// The fit uses the smallest box around all areas. The two distant cells span rows 1 to 29 and
// columns 1 to 7: 29 rows in 400 pixels leave 13 each, and a 17 pixel row is 13 at 82% but 14 at
// 83%, which would need 406. Height therefore decides, and the window scrolls to the box's corner,
// row 1 and column 1.
TEST_F(WindowCalls, ZoomTrueFitsTheSelectionsBoundingBoxAndScrollsToIt)
{
    const struct {
        const char *name;
        std::vector<Area> selection;
        int16_t zoom;
        Cell scroll;
    } cases[] = {
        {"one cell", {Rows(0, 0, 0, 0)}, 400, {0, 0}},
        {"a block away from the corner", {Rows(4, 8, 2, 3)}, 400, {4, 2}},
        {"ten columns", {Rows(0, 19, 0, 9)}, 101, {0, 0}},
        {"the whole sheet", {Rows(0, 16383, 0, 255)}, 10, {0, 0}},
        {"two cells far apart", {Rows(1, 1, 1, 1), Rows(29, 29, 7, 7)}, 82, {1, 1}},
        {"areas given bottom first", {Rows(9, 9, 4, 4), Rows(0, 0, 0, 0)}, 201, {0, 0}},
        {"C3:E12", {Rows(2, 11, 2, 4)}, 241, {2, 2}},
    };
    // From beyond every selection and from A1, before every one of them.
    for (Cell from : {Cell{300, 30}, Cell{0, 0}}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.name) + " from row " + std::to_string(from.row));
            window().zoom = 100;
            window().scroll = from;
            window().selection = c.selection;
            // The active cell is the first area's corner, not the box's. With the areas given
            // bottom first it is row 9, column 4, yet the expected scroll is row 0, column 0, so
            // the scroll has to come from the box.
            window().active = c.selection.front().TopLeft();
            ValueRecord result = Fresh();
            EXPECT_EQ(Call(kCmdZoom, &result, {values.Bool(1)}), kRetSuccess);
            EXPECT_EQ(window().zoom, c.zoom);
            EXPECT_EQ(window().scroll, c.scroll);
            EXPECT_EQ(window().selection, c.selection); // fitting selects nothing
        }
    }
}

// Leaving the operand out, passing a missing or empty record and passing a null pointer all mean
// the same as TRUE. A hundred rows in 400 pixels get 4 each: 17 pixels are 4 at 29% and 5 at 30%,
// so the fit gives 29.
TEST_F(WindowCalls, ZoomFitsWhenTheOperandIsLeftOut)
{
    const struct {
        const char *name;
        std::vector<ValueRecord *> operands;
    } cases[] = {
        {"no operand", {}},
        {"a missing operand", {values.Missing()}},
        {"an empty operand", {values.Nil()}},
        {"a null operand", {nullptr}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window().zoom = 100;
        window().selection = {Rows(0, 99, 0, 0)};
        ValueRecord result = Fresh();
        EXPECT_EQ(Call(kCmdZoom, &result, c.operands), kRetSuccess);
        EXPECT_EQ(window().zoom, 29);
    }
}

// The two columns take 200 + 120 = 320 pixels, which fill the 640 of the window exactly at 200%.
// With the default width of 64 the same selection could grow to the ceiling of 400, so 200 proves
// that the sheet's own widths are used.
TEST_F(WindowCalls, FitHonoursTheSheetsColumnWidths)
{
    host.ActiveSheet().SetColumnWidth(0, 200);
    host.ActiveSheet().SetColumnWidth(1, 120);
    window().selection = {Rows(0, 1, 0, 1)};
    ValueRecord result = Fresh();
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Bool(1)}), kRetSuccess);
    EXPECT_EQ(window().zoom, 200);
}

// The areas come back in the order they were selected, and the active cell is no part of the
// answer. That is why putting a selection back from such an answer cannot restore an active cell
// that was elsewhere in it.
TEST_F(WindowCalls, SelectionAnswersAnExternalReferenceToEveryArea)
{
    std::vector<Area> selection{Rows(2, 4, 1, 3), Rows(10, 10, 5, 5), Rows(0, 16383, 7, 7)};
    window().selection = selection;
    window().active = {3, 2};
    ValueRecord answer = Fresh();
    ASSERT_EQ(Call(kFnSelection, &answer), kRetSuccess);
    ASSERT_EQ(answer.type, kTypeRef);
    EXPECT_EQ(answer.value.sheetRef.sheetId, sheetId());
    ASSERT_NE(answer.value.sheetRef.areas, nullptr);
    EXPECT_EQ(AreasOf(answer), selection);
    // The list counts as live until it is given back, and the host names the call it came from,
    // which helps to find an answer that a caller forgot to free.
    EXPECT_EQ(host.LiveAnswers(), 1u);
    EXPECT_EQ(host.DescribeLiveAnswers(),
              (std::vector<std::string>{"Ref area list from xlfSelection"}));
    Free(answer);
    // Freeing clears the pointer in the caller's own record too, so the areas must be copied out
    // beforehand if they are still needed.
    EXPECT_EQ(answer.value.sheetRef.areas, nullptr);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    EXPECT_TRUE(host.FreeErrors().empty());
}

// The active cell lies inside a larger selection, so the answer shows that only the one cell is
// given. Even a single cell comes as an external reference with a list, and so has to be freed
// like the answer to SELECTION.
TEST_F(WindowCalls, ActiveCellAnswersAnExternalReferenceToOneCell)
{
    window().selection = {Rows(2, 4, 1, 3)};
    window().active = {3, 2};
    ValueRecord answer = Fresh();
    ASSERT_EQ(Call(kFnActiveCell, &answer), kRetSuccess);
    ASSERT_EQ(answer.type, kTypeRef);
    EXPECT_EQ(answer.value.sheetRef.sheetId, sheetId());
    EXPECT_EQ(AreasOf(answer), std::vector<Area>{Rows(3, 3, 2, 2)});
    EXPECT_EQ(host.DescribeLiveAnswers(),
              (std::vector<std::string>{"Ref area list from xlfActiveCell"}));
    Free(answer);
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(WindowCalls, AnswersGoToTheActiveSheet)
{
    sheet::Sheet &second = host.AddSheet("Sheet2");
    // Sheets are counted from 0, so 1 is the sheet just added. Adding a sheet does not by itself
    // make it active.
    host.ActivateSheet(1);
    ValueRecord answer = Fresh();
    ASSERT_EQ(Call(kFnActiveCell, &answer), kRetSuccess);
    EXPECT_EQ(answer.value.sheetRef.sheetId, second.Id());
    Free(answer);
}

// The first operand is the new selection and the second the active cell. Without the second, the
// active cell goes to the upper left of the first area given, even if a later area lies further
// up. Without the first, the selection stays and only the active cell can move, within it.
TEST_F(WindowCalls, SelectTakesAReferenceOnTheActiveSheet)
{
    const struct {
        const char *name;
        std::vector<ValueRecord *> operands;
        std::vector<Area> selection;
        Cell active;
    } cases[] = {
        {"a local reference", {values.SRef(Rows(4, 8, 2, 3))}, {Rows(4, 8, 2, 3)}, {4, 2}},
        {"an external one with two areas",
         {values.Ref(1, {Rows(6, 7, 1, 2), Rows(0, 0, 0, 0)})},
         {Rows(6, 7, 1, 2), Rows(0, 0, 0, 0)},
         {6, 1}},
        {"an active cell inside the first area",
         {values.SRef(Rows(4, 8, 2, 3)), values.SRef(Rows(8, 8, 3, 3))},
         {Rows(4, 8, 2, 3)},
         {8, 3}},
        {"an active cell in the second area",
         {values.Ref(1, {Rows(6, 7, 1, 2), Rows(0, 0, 0, 0)}), values.Ref(1, {Rows(0, 0, 0, 0)})},
         {Rows(6, 7, 1, 2), Rows(0, 0, 0, 0)},
         {0, 0}},
        {"a missing active cell",
         {values.SRef(Rows(4, 8, 2, 3)), values.Missing()},
         {Rows(4, 8, 2, 3)},
         {4, 2}},
        {"the selection kept, the active cell moved",
         {values.Missing(), values.SRef(Rows(12, 12, 9, 9))},
         {Rows(10, 20, 5, 10)},
         {12, 9}},
        {"the selection kept by a null operand", {nullptr}, {Rows(10, 20, 5, 10)}, {15, 6}},
        {"nothing given", {}, {Rows(10, 20, 5, 10)}, {15, 6}},
    };
    // The external references in the table carry the sheet id 1 as a literal, so the cases mean
    // what they say only if the active sheet has that id.
    ASSERT_EQ(sheetId(), 1u);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window().selection = {Rows(10, 20, 5, 10)};
        // The active cell starts inside the selection but not at its corner, row 10 and column 5.
        // A call that should keep it can thus be told from one that puts it back to the corner.
        window().active = {15, 6};
        ValueRecord result = Fresh();
        EXPECT_EQ(Call(kCmdSelect, &result, c.operands), kRetSuccess);
        EXPECT_EQ(sheet::FormatValue(&result), "Bool(TRUE)");
        EXPECT_EQ(window().selection, c.selection);
        EXPECT_EQ(window().active, c.active);
    }
}

// Two kinds of refusal are kept apart: a proper reference that cannot be selected gives
// kRetFailed, while an operand of the wrong type gives kRetInvalidOperand. Text that spells a
// reference counts as the wrong type. In both kinds the answer is the same error value.
TEST_F(WindowCalls, SelectRefusesWhatItCannotSelect)
{
    uint32_t other = host.AddSheet("Sheet2").Id();
    const struct {
        const char *name;
        std::vector<ValueRecord *> operands;
        int16_t code;
    } cases[] = {
        {"another sheet", {values.Ref(other, {Rows(0, 0, 0, 0)})}, sheet::kRetFailed},
        {"an active cell outside the selection",
         {values.SRef(Rows(4, 8, 2, 3)), values.SRef(Rows(9, 9, 2, 2))},
         sheet::kRetFailed},
        {"an active cell of more than one cell",
         {values.SRef(Rows(4, 8, 2, 3)), values.SRef(Rows(4, 5, 2, 2))},
         sheet::kRetFailed},
        {"an active cell on another sheet",
         {values.SRef(Rows(4, 8, 2, 3)), values.Ref(other, {Rows(4, 4, 2, 2)})},
         sheet::kRetFailed},
        {"an active cell outside the kept selection",
         {values.Missing(), values.SRef(Rows(0, 0, 0, 0))},
         sheet::kRetFailed},
        {"a number", {values.Num(1)}, sheet::kRetInvalidOperand},
        {"text", {values.Str("R1C1")}, sheet::kRetInvalidOperand},
        {"an active cell as text",
         {values.SRef(Rows(4, 8, 2, 3)), values.Str("R5C3")},
         sheet::kRetInvalidOperand},
    };
    window().selection = {Rows(10, 20, 5, 10)};
    window().active = {15, 6};
    window().scroll = {3, 1};
    // One snapshot serves all cases, because a refused call must leave everything in it as it was.
    // It includes the scroll position, so scrolling before the check of the active cell would be
    // noticed as well.
    const std::string before = Snapshot(host);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ValueRecord result = Fresh();
        EXPECT_EQ(Call(kCmdSelect, &result, c.operands), c.code);
        EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
        EXPECT_EQ(Snapshot(host), before);
    }
}

// The window scrolls no further than needed, and rows and columns are treated apart. For row 100
// the first row becomes 78, as 78 to 100 are the 23 that show whole. A cell above or to the left
// becomes the first one shown, while column 25 already shows from column 20, so the column stays.
TEST_F(WindowCalls, SelectScrollsTheActiveCellIntoView)
{
    // 640 x 400 at 100%: ten columns and 23 rows show whole.
    const struct {
        const char *name;
        Cell scroll;
        Cell active;
        Cell after;
    } cases[] = {
        {"already showing", {0, 0}, {22, 9}, {0, 0}},
        {"one row below", {0, 0}, {23, 0}, {1, 0}},
        {"far below and right", {0, 0}, {100, 40}, {78, 31}},
        {"above and left", {50, 20}, {10, 3}, {10, 3}},
        {"above, in a column showing", {50, 20}, {10, 25}, {10, 20}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window().scroll = c.scroll;
        ValueRecord result = Fresh();
        Area cell = Area::Of(c.active);
        EXPECT_EQ(Call(kCmdSelect, &result, {values.SRef(cell)}), kRetSuccess);
        EXPECT_EQ(window().scroll, c.after);
        EXPECT_TRUE(host.IsVisible(c.active));
    }
}

TEST_F(WindowCalls, SelectLastCellSelectsTheUsedAreasLastCell)
{
    const struct {
        const char *name;
        std::vector<Cell> filled;
        Cell last;
    } cases[] = {
        {"an empty sheet", {}, {0, 0}},
        {"a filled sheet", {{4, 2}, {9, 0}}, {9, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a sheet without earlier values, so it gets its own host. The inner scope
        // makes that host current, and Call reaches it rather than the fixture's host, because the
        // entry goes by the current host. The scope is declared after the host and so ends before
        // it.
        sheet::Host fresh;
        sheet::Host::Scope inner(fresh);
        for (Cell cell : c.filled) {
            fresh.ActiveSheet().SetValue(cell, "1");
        }
        // The selection starts away from the first cell, so that even on an empty sheet, where the
        // answer is row 0 and column 0, the call has something to change.
        fresh.ActiveWindow().selection = {Rows(1, 2, 1, 2)};
        fresh.ActiveWindow().active = {2, 2};
        ValueRecord result = Fresh();
        EXPECT_EQ(Call(kCmdSelectLastCell, &result), kRetSuccess);
        EXPECT_EQ(sheet::FormatValue(&result), "Bool(TRUE)");
        EXPECT_EQ(fresh.ActiveWindow().selection, std::vector<Area>{Area::Of(c.last)});
        EXPECT_EQ(fresh.ActiveWindow().active, c.last);
        EXPECT_EQ(fresh.LiveAnswers(), 0u);
    }
}

// Only visibility and the fact that the window moved are checked here. The exact scroll position
// is the matter of SelectScrollsTheActiveCellIntoView.
TEST_F(WindowCalls, SelectLastCellScrollsFarCellsIntoView)
{
    host.ActiveSheet().SetValue({200, 30}, "far");
    ValueRecord result = Fresh();
    EXPECT_EQ(Call(kCmdSelectLastCell, &result), kRetSuccess);
    EXPECT_TRUE(host.IsVisible({200, 30}));
    EXPECT_NE(window().scroll, (Cell{0, 0}));
}

// The steps run in order on one host, with no reset between them: a step that clears needs the
// text shown by the step before. No message is an absent value, not an empty text.
TEST_F(WindowCalls, MessageShowsTextUntilItIsCleared)
{
    const struct {
        const char *name;
        std::vector<ValueRecord *> operands;
        std::optional<std::string> status;
    } steps[] = {
        {"shown", {values.Bool(1), values.Str("Enter a number")}, "Enter a number"},
        {"replaced", {values.Bool(1), values.Str("Out of range")}, "Out of range"},
        {"cleared by an empty text", {values.Bool(1), values.Str("")}, std::nullopt},
        {"shown again", {values.Bool(1), values.Str("Again")}, "Again"},
        {"cleared by FALSE", {values.Bool(0)}, std::nullopt},
        {"FALSE with a text shows nothing", {values.Bool(0), values.Str("ignored")}, std::nullopt},
        {"TRUE alone shows nothing", {values.Bool(1)}, std::nullopt},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        ValueRecord result = Fresh();
        EXPECT_EQ(Call(kCmdMessage, &result, step.operands), kRetSuccess);
        EXPECT_EQ(host.StatusMessage(), step.status);
        EXPECT_EQ(sheet::FormatValue(&result), "Bool(TRUE)");
    }
}

TEST_F(WindowCalls, MessageKeepsEveryCharacterOfALongText)
{
    std::string text(254, 'm');
    // A different first character makes a shift by one visible, such as the length byte being
    // taken for part of the text. The length of 254 is close to the 255 that one length byte can
    // hold.
    text[0] = 'A';
    ValueRecord result = Fresh();
    EXPECT_EQ(Call(kCmdMessage, &result, {values.Bool(1), values.Str(text)}), kRetSuccess);
    EXPECT_EQ(host.StatusMessage(), text);
}

// The add-in fits the used area by selecting it, fitting the selection and
// selecting what the user had selected again, in nine calls.
TEST_F(WindowCalls, TheFitUsedAreaSequenceLeavesTheUsersSelection)
{
    host.ActiveSheet().SetValue({39, 0}, "bottom");
    host.ActiveSheet().SetValue({5, 19}, "right");
    window().selection = {Rows(2, 3, 2, 3)};
    window().active = {3, 3};

    // Three records with separate lives: saved keeps its area list across the whole sequence,
    // temporary is freed after each use, and holder takes only the plain TRUE answers, which leave
    // nothing live.
    ValueRecord saved = Fresh();
    ValueRecord temporary = Fresh();
    ValueRecord holder = Fresh();
    ASSERT_EQ(Excel4(kFnSelection, &saved, 0), kRetSuccess);
    ASSERT_EQ(Excel4(kCmdSelectLastCell, &temporary, 0), kRetSuccess);
    // The answer to SELECT.LAST.CELL is a Bool without a list, yet giving it back is allowed and
    // adds no free error.
    ASSERT_EQ(Excel4(kFnFree, nullptr, 1, &temporary), kRetSuccess);
    ASSERT_EQ(Excel4(kFnActiveCell, &temporary, 0), kRetSuccess);
    // Copied by value, because the next free takes away the list it is read from.
    const RecordArea last = temporary.value.sheetRef.areas->areas[0];
    ASSERT_EQ(Excel4(kFnFree, nullptr, 1, &temporary), kRetSuccess);
    ValueRecord *usedArea = values.SRef(Rows(0, last.firstRow, 0, last.firstColumn));
    ASSERT_EQ(Excel4(kCmdSelect, &holder, 1, usedArea), kRetSuccess);
    ASSERT_EQ(Excel4(kCmdZoom, &holder, 1, values.Bool(1)), kRetSuccess);
    // The saved answer goes back in as an operand, so it may be freed only after this call.
    ASSERT_EQ(Excel4(kCmdSelect, &holder, 1, &saved), kRetSuccess);
    ASSERT_EQ(Excel4(kFnFree, nullptr, 1, &saved), kRetSuccess);

    EXPECT_EQ(last.firstRow, 39);
    EXPECT_EQ(last.firstColumn, 19);
    EXPECT_EQ(window().zoom, 51); // twenty columns and forty rows in 640 x 400
    EXPECT_EQ(window().selection, std::vector<Area>{Rows(2, 3, 2, 3)});
    // The user's active cell was row 3, column 3, but the saved reference holds only areas, so
    // SELECT puts it at the corner.
    EXPECT_EQ(window().active, (Cell{2, 2})); // the upper left of the selection
    EXPECT_EQ(window().scroll, (Cell{0, 0}));
    EXPECT_EQ(host.LiveAnswers(), 0u);
    EXPECT_TRUE(host.FreeErrors().empty());
    EXPECT_EQ(host.Log().size(), 9u);
}

} // namespace
} // namespace sheet_test
