// The window zoom and status-bar operations, as the host stand-in sees
// them: which calls they make, in which order, with which operands, and
// what they leave behind.
#include "host/window_zoom.h"

#include "host/scratch_values.h"
#include "settings/zoom_settings.h"
#include "sheet/host.h"
#include "support/host_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using sheet::Area;
using sheet::Cell;

// Runs the zoom and status-bar operations against a host object and compares the logged calls, the
// window and the status text with what is expected. A test first prepares the host, by setting its
// window or by queueing an answer or a refusal, then runs the operation and takes the log.
// ExpectCleanHost adds what the log alone does not show: that the shared scratch pool is empty and
// that answers were freed. The longest path, fitting the used area, saves the selection, finds the
// last cell, selects and zooms, then selects the old areas again.
class WindowZoom : public ::testing::Test {
protected:
    void SetUp() override { ScratchReset(); }

    // Taking the calls also clears them, so each use sees only what was logged since the one
    // before. The loops below depend on this.
    std::vector<std::string> Calls() { return TakeHostCalls(host); }

    // Checks what every operation must leave: an empty pool, nothing the
    // host handed out still held, and nothing freed wrongly.
    void ExpectCleanHost()
    {
        EXPECT_EQ(scratchUsed, 0);
        EXPECT_EQ(host.LiveAnswers(), 0u);
        // front() is evaluated only when the check fails, so it is not called on an empty list.
        EXPECT_TRUE(host.FreeErrors().empty()) << host.FreeErrors().front();
    }

    // An answer the host gives back, in the host's record.
    static sheet::ValueRecord Number(double value)
    {
        sheet::ValueRecord answer{};
        answer.type = sheet::kTypeNum;
        answer.value.number = value;
        return answer;
    }

    sheet::Host host;
    sheet::Host::Scope scope{host};
};

TEST_F(WindowZoom, ReadsTheZoomTruncatedTowardZero)
{
    const struct {
        sheet::ValueRecord answer;
        int16_t expected;
    } cases[] = {
        {Number(99.9), 99},
        {Number(100), 100},
        {Number(-0.5), 0},
        {Number(1e9), 32767}, // held to the 16-bit range
        {Number(-1e9), -32768},
        {Number(std::numeric_limits<double>::quiet_NaN()), 100},
        {Number(std::numeric_limits<double>::infinity()), 32767},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.value.number);
        host.AnswerNext(sheet::kFnGetWindow, c.answer);
        EXPECT_EQ(GetWindowZoom(), c.expected);
        EXPECT_EQ(Calls(), std::vector<std::string>{"xlfGetWindow(Int(25))"});
        ExpectCleanHost();
    }
}

TEST_F(WindowZoom, ReadsTheHostsOwnZoom)
{
    host.ActiveWindow().zoom = 150;
    EXPECT_EQ(GetWindowZoom(), 150);
}

TEST_F(WindowZoom, ZoomIsNormalWhenTheHostAnswersNoNumber)
{
    sheet::ValueRecord error{};
    error.type = sheet::kTypeErr;
    // The error code sits in the same union as a number would, so the type has to be looked at
    // before the value.
    error.value.error = sheet::kErrValue;
    host.AnswerNext(sheet::kFnGetWindow, error);
    EXPECT_EQ(GetWindowZoom(), ZOOM_NORMAL);

    // With the window at 250, a result of ZOOM_NORMAL cannot have come from the window.
    host.ActiveWindow().zoom = 250;
    host.RefuseNext(sheet::kFnGetWindow);
    EXPECT_EQ(GetWindowZoom(), ZOOM_NORMAL);
    ExpectCleanHost();
}

TEST_F(WindowZoom, ValuesBelowOneOtherThanTheFitCodesAskForNothing)
{
    for (int16_t zoom : {0, -1, -2, -3, -6, -32768}) {
        SCOPED_TRACE(zoom);
        // The value comes back unchanged although nothing was asked of the host.
        EXPECT_EQ(ApplyZoom(zoom), zoom);
        EXPECT_TRUE(Calls().empty());
        EXPECT_EQ(host.ActiveWindow().zoom, 100);
    }
}

TEST_F(WindowZoom, PercentageAndFitSelectionAreOneZoomCall)
{
    EXPECT_EQ(ApplyZoom(400), 400);
    EXPECT_EQ(Calls(), std::vector<std::string>{"xlcZoom(Int(400))"});
    EXPECT_EQ(host.ActiveWindow().zoom, 400);
    ExpectCleanHost();

    host.ActiveWindow().selection = {Area{0, 39, 0, 19}};
    EXPECT_EQ(ApplyZoom(ZOOM_FIT_SELECTION), ZOOM_FIT_SELECTION);
    // Fitting sends TRUE in place of a number, and the host works out the percentage from the
    // selection.
    EXPECT_EQ(Calls(), std::vector<std::string>{"xlcZoom(Bool(TRUE))"});
    EXPECT_EQ(host.ActiveWindow().zoom, host.FitZoom(Area{0, 39, 0, 19}));
    ExpectCleanHost();
}

TEST_F(WindowZoom, FitUsedAreaSelectsItFitsItAndGivesTheSelectionBack)
{
    // Cells count from 0 here and from 1 in the log, so row 29, column 11 appears as R30C12. The
    // second value lies inside that area and must not change it.
    host.ActiveSheet().SetValue(Cell{29, 11}, "last");
    host.ActiveSheet().SetValue(Cell{3, 2}, "inside");
    // Two areas, so that restoring only the first would be noticed.
    host.ActiveWindow().selection = {Area{2, 4, 1, 1}, Area{8, 8, 6, 7}};
    host.ActiveWindow().active = Cell{3, 1};
    const std::string sheetId = std::to_string(host.ActiveSheet().Id());

    EXPECT_EQ(ApplyZoom(ZOOM_FIT_USED_AREA), ZOOM_FIT_USED_AREA);
    // The selection is asked for first because selecting the last cell replaces it. Its answer is
    // freed last, since the final xlcSelect still passes it as an operand. The active cell's
    // answer can go as soon as its row and column are read.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "xlfSelection()",
                           "xlcSelectLastCell()",
                           "xlFree(Bool(TRUE))",
                           "xlfActiveCell()",
                           "xlFree(Ref(" + sheetId + ", R30C12))",
                           "xlcSelect(SRef(R1C1:R30C12))",
                           "xlcZoom(Bool(TRUE))",
                           "xlcSelect(Ref(" + sheetId + ", R3C2:R5C2 R9C7:R9C8))",
                           "xlFree(Ref(" + sheetId + ", R3C2:R5C2 R9C7:R9C8))",
                       }));
    EXPECT_EQ(host.ActiveWindow().zoom, host.FitZoom(Area{0, 29, 0, 11}));
    EXPECT_EQ(host.ActiveWindow().selection, (std::vector<Area>{{2, 4, 1, 1}, {8, 8, 6, 7}}));
    ExpectCleanHost();
}

TEST_F(WindowZoom, FitUsedAreaOfOneCellCoversThatCell)
{
    EXPECT_EQ(ApplyZoom(ZOOM_FIT_USED_AREA), ZOOM_FIT_USED_AREA);
    std::vector<std::string> calls = Calls();
    // Stops the test before the index below could run past the end. Entry 5 is the select that
    // follows two queries, one command and two frees.
    ASSERT_EQ(calls.size(), 9u);
    EXPECT_EQ(calls[5], "xlcSelect(SRef(R1C1))");
    // A single cell would fit at a far larger zoom, so the host's upper limit decides.
    EXPECT_EQ(host.ActiveWindow().zoom, sheet::kZoomMax);
    ExpectCleanHost();
}

TEST_F(WindowZoom, FitUsedAreaReadsALocalActiveCellAnswerToo)
{
    sheet::ValueRecord local{};
    local.type = sheet::kTypeSRef;
    local.value.localRef.count = 1;
    // An SRef holds its area in the record itself, where a Ref points to a list. Row 6, column 4
    // is R7C5.
    local.value.localRef.area = sheet::RecordArea{6, 6, 4, 4};
    host.AnswerNext(sheet::kFnActiveCell, local);
    ApplyZoom(ZOOM_FIT_USED_AREA);
    EXPECT_EQ(Calls()[5], "xlcSelect(SRef(R1C1:R7C5))");
    ExpectCleanHost();
}

TEST_F(WindowZoom, FitUsedAreaGoesOnThroughRefusalsAndFreesOnlyRealAnswers)
{
    host.ActiveSheet().SetValue(Cell{9, 3}, "x");
    const struct {
        uint16_t refused;
        const char *selectUsedArea;
    } cases[] = {
        {sheet::kFnSelection, "xlcSelect(SRef(R1C1:R10C4))"},
        {sheet::kCmdSelectLastCell, "xlcSelect(SRef(R1C1:R3C3))"}, // what ACTIVE.CELL then says
        {sheet::kFnActiveCell, "xlcSelect(SRef(R1C1))"},           // nothing read: the first cell
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(sheet::FunctionName(c.refused));
        // Set afresh for each case, because a pass with a refusal may leave another selection. The
        // second case reads this cell back as R3C3.
        host.ActiveWindow().selection = {Area{2, 2, 2, 2}};
        host.ActiveWindow().active = Cell{2, 2};
        host.RefuseNext(c.refused);
        EXPECT_EQ(ApplyZoom(ZOOM_FIT_USED_AREA), ZOOM_FIT_USED_AREA);
        std::vector<std::string> calls = Calls();
        EXPECT_EQ(calls.size(), 8u); // the refused query's answer is not freed
        // Searched for rather than indexed: its place is 5 when the selection is refused, but 4 in
        // the other two cases, where a free before it is missing.
        EXPECT_NE(std::find(calls.begin(), calls.end(), c.selectUsedArea), calls.end());
        ExpectCleanHost();
    }

    host.RefuseEverything();
    EXPECT_EQ(ApplyZoom(ZOOM_FIT_USED_AREA), ZOOM_FIT_USED_AREA);
    // Three queries, the select, the zoom and the restoring select are still tried, so a refusal
    // stops none of them.
    EXPECT_EQ(Calls().size(), 6u); // no answer to free
    ExpectCleanHost();
}

TEST_F(WindowZoom, StatusTextIsShownAndTakenAway)
{
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        {"", ""},
        {"Minimum must be at least 10%", "Minimum must be at least 10%"},
        {std::string(254, 'a'), std::string(254, 'a')},
        {std::string(300, 'b'), std::string(254, 'b')}, // a longer text shows its first 254
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.size());
        host.ClearLog();
        ShowStatusText(c.text.c_str());
        ASSERT_EQ(host.Log().size(), 1u);
        EXPECT_EQ(host.Log()[0].function, xlcMessage);
        EXPECT_EQ(host.Log()[0].operands,
                  (std::vector<std::string>{"Bool(TRUE)", "Str(\"" + c.shown + "\")"}));
        // An empty text still makes the call with TRUE, but the host then reports no message,
        // which "(normal)" stands for on both sides.
        EXPECT_EQ(host.StatusMessage().value_or("(normal)"),
                  c.shown.empty() ? "(normal)" : c.shown);
        ExpectCleanHost();
    }

    host.ClearLog();
    ClearStatusText();
    // Taking the text away passes FALSE alone, without a text operand.
    EXPECT_EQ(Calls(), std::vector<std::string>{"xlcMessage(Bool(FALSE))"});
    EXPECT_FALSE(host.StatusMessage().has_value());
    ClearStatusText(); // also with nothing showing
    EXPECT_EQ(Calls(), std::vector<std::string>{"xlcMessage(Bool(FALSE))"});
    ExpectCleanHost();
}

TEST_F(WindowZoom, RefusedStatusCallsLeaveTheBarAndThePoolAlone)
{
    // Shown before the refusals begin, so that there is a text that could be lost.
    ShowStatusText("kept");
    host.RefuseEverything();
    ShowStatusText("not shown");
    EXPECT_EQ(host.StatusMessage(), "kept");
    ClearStatusText();
    EXPECT_EQ(host.StatusMessage(), "kept");
    ExpectCleanHost();
}

// Every operation starts on an empty pool: one that finds values left
// behind by an earlier call stops there.
using WindowZoomDeathTest = WindowZoom;

TEST_F(WindowZoomDeathTest, AnOperationOnAPoolLeftInUseIsCaught)
{
    const struct {
        const char *name;
        void (*run)();
    } operations[] = {
        {"GetWindowZoom", [] { GetWindowZoom(); }},
        {"ApplyZoom with a percentage", [] { ApplyZoom(150); }},
        {"ApplyZoom fitting the used area", [] { ApplyZoom(ZOOM_FIT_USED_AREA); }},
        {"ShowStatusText", [] { ShowStatusText("left"); }},
        {"ClearStatusText", [] { ClearStatusText(); }},
    };
    // Each operation dies in a child process, so the record left in the pool here is still there
    // afterwards. The reset at the top of the loop keeps the cases apart.
    for (const auto &operation : operations) {
        SCOPED_TRACE(operation.name);
        ScratchReset();
        ASSERT_NE(MakeMissingValue(), nullptr);
        EXPECT_DEATH(operation.run(), "scratchUsed == 0");
    }
    // The fixture empties the pool only before a test, so what the last case left is removed here.
    ScratchReset();
}

} // namespace
