// The add-in's entries as the host calls them: opening, the add-in
// manager's question, the command's in-use guard, closing and unloading.
#include "support/addin_fixture.h"

#include "resources/resource_ids.h"
#include "support/host_records.h"

#include <win16/scripted_input.h>

#include <algorithm>
#include <iterator>

namespace {

using Lifecycle = AddIn;

// The whole call list is compared, so the order counts as well as the texts. The module path comes
// from the host, has to stay alive while xlfRegister uses it, and goes back through xlFree exactly
// once afterwards. The eight texts include the empty ones, which hold the places of arguments the
// add-in leaves blank.
TEST_F(Lifecycle, OpeningRegistersTheCommandWithEightTexts)
{
    host.SetCallingModule("/opt/addins/tavixl.xll");
    EXPECT_EQ(XLAUTOOPEN(), 1);
    EXPECT_EQ(HostCalls(),
              (std::vector<std::string>{
                  "xlGetName()",
                  "xlfRegister(Str(\"/opt/addins/tavixl.xll\"), Str(\"KORVIVistelXLL\"), "
                  "Str(\"A\"), Str(\"KORVIVistelXLL\"), Str(\"\"), Str(\"1\"), "
                  "Str(\"\"), Str(\"\"))",
                  "xlFree(Str(\"/opt/addins/tavixl.xll\"))",
              }));
    ASSERT_EQ(host.Registrations().size(), 1u);
    EXPECT_EQ(host.Registrations()[0].procedure, "KORVIVistelXLL");
    EXPECT_EQ(host.Registrations()[0].macroType, "1");
    EXPECT_TRUE(host.HasName("KORVIVistelXLL"));
    ExpectNothingLeft();
}

// Naming the command without giving a definition is how the host is told to delete the name, so
// xlfSetName carries one argument only.
TEST_F(Lifecycle, ClosingDeletesTheRegisteredName)
{
    host.SetCallingModule("tavixl.xll");
    XLAUTOOPEN();
    // Takes the opening's calls out of the log, so that the comparison below sees closing's single
    // call.
    HostCalls();
    EXPECT_EQ(XLAUTOCLOSE(), 1);
    EXPECT_EQ(HostCalls(), std::vector<std::string>{"xlfSetName(Str(\"KORVIVistelXLL\"))"});
    EXPECT_FALSE(host.HasName("KORVIVistelXLL"));
    ExpectNothingLeft();
}

// The empty registration list proves that the refusal took effect: the answer 1 from XLAUTOOPEN
// does not mean that the command was registered.
TEST_F(Lifecycle, OpeningAndClosingAnswerOneWhateverTheHostSays)
{
    host.RefuseEverything();
    EXPECT_EQ(XLAUTOOPEN(), 1);
    EXPECT_EQ(XLAUTOCLOSE(), 1);
    EXPECT_TRUE(host.Registrations().empty());
    ExpectNothingLeft();
}

// The action counts by its value, not by its type: 1 is recognised as an integer and as a
// floating-point number. Any other action, or a missing one, gets error 15, the host's #VALUE!.
TEST_F(Lifecycle, AddInManagerGetsTheNameForActionOneOnly)
{
    const struct {
        XLOPER action;
        bool name;
    } cases[] = {
        {[] {
             XLOPER v{};
             v.type = xltypeInt;
             v.value.integer = 1;
             return v;
         }(),
         true},
        {[] {
             XLOPER v{};
             v.type = xltypeNum;
             v.value.number = 1.0;
             return v;
         }(),
         true},
        {[] {
             XLOPER v{};
             v.type = xltypeInt;
             v.value.integer = 2;
             return v;
         }(),
         false},
        {[] {
             XLOPER v{};
             v.type = xltypeNum;
             v.value.number = 0.0;
             return v;
         }(),
         false},
        {[] {
             // A missing argument carries no number, so its type has to be tested before its value
             // is read.
             XLOPER v{};
             v.type = xltypeMissing;
             return v;
         }(),
         false},
    };
    XLOPER *first = nullptr;
    // Each case is copied, because the table is const and the entry takes a pointer to a writable
    // record.
    for (auto c : cases) {
        SCOPED_TRACE(sheet::FormatValue(HostView(&c.action)));
        XLOPER *answer = XLADDINMANAGERINFO(&c.action);
        if (first == nullptr) {
            first = answer;
        }
        EXPECT_EQ(answer, first); // one static record, rewritten in place
        if (c.name) {
            EXPECT_EQ(sheet::FormatValue(HostView(answer)), "Str(\"KORVI Vistel for Excel 5\")");
            // The length byte counts the 24 characters of the name without itself, as host strings
            // have no need of a terminator.
            EXPECT_EQ(answer->value.text[0], 24);
        } else {
            EXPECT_EQ(sheet::FormatValue(HostView(answer)), "Err(15)");
        }
        ExpectNothingLeft();
    }
}

// The guard is looked at from inside the running dialog and again after the command returns. It
// must be back at 0 on each way out, or the next round's command would find the add-in in use.
TEST_F(Lifecycle, CommandRunsTheDialogAndGivesTheGuardBack)
{
    for (int16_t closer : {IDOK, IDCANCEL, IDC_FIT_SELECTION}) {
        SCOPED_TRACE(closer);
        script.Run([&] { EXPECT_EQ(activeInstance, instance); }).Click(closer);
        EXPECT_EQ(KORVIVISTELXLL(), TRUE);
        EXPECT_EQ(activeInstance, 0);
        // Steps left over would mean that the dialog did not play the script, and then the check
        // inside it might never have run.
        EXPECT_TRUE(script.Finished());
    }
    ExpectNothingLeft();
}

TEST_F(Lifecycle, ZoomDialogHasTheThreeDLookWhileItRunsAndOnlyThen)
{
    for (int16_t closer : {IDOK, IDCANCEL, IDC_FIT_USED_AREA}) {
        SCOPED_TRACE(closer);
        script
            .Run([&] {
                win16::Snapshot screen = win16::TakeSnapshot();
                // A failed ASSERT leaves only this lambda, but that is enough to keep back() off
                // an empty list.
                ASSERT_FALSE(screen.windows.empty());
                EXPECT_EQ(screen.windows.back().handle, Dialog());
                EXPECT_TRUE(screen.windows.back().threeD);
                EXPECT_TRUE(win16::HasThreeDLook(instance));
            })
            .Click(closer);
        RunCommand();
        // Checked in each round, so a closer that skips the clean-up is named by its trace.
        EXPECT_FALSE(win16::HasThreeDLook(instance));
    }
}

// Each host call as the add-in makes it on the whole road, from opening
// through both dialogs and every way of zooming to closing: commands answer
// into a fresh missing value, queries into a record of the add-in's, and
// registration, naming and frees into none.
TEST_F(Lifecycle, EveryHostCallGetsTheResultRecordOfItsKind)
{
    enum class Holder { None, FreshMissing, Record };
    const struct {
        uint16_t function;
        Holder holder;
    } kinds[] = {
        {sheet::kFnGetName, Holder::Record},     {sheet::kFnRegister, Holder::None},
        {sheet::kFnFree, Holder::None},          {sheet::kFnCoerce, Holder::Record},
        {sheet::kFnGetHwnd, Holder::Record},     {sheet::kFnGetWindow, Holder::Record},
        {sheet::kFnSelection, Holder::Record},   {sheet::kCmdSelectLastCell, Holder::Record},
        {sheet::kFnActiveCell, Holder::Record},  {sheet::kCmdSelect, Holder::FreshMissing},
        {sheet::kCmdZoom, Holder::FreshMissing}, {sheet::kCmdMessage, Holder::FreshMissing},
        {sheet::kFnSetName, Holder::None},
    };
    // Gives the sheet some content, so that fitting to the used area has a last cell to find.
    host.ActiveSheet().SetValue(sheet::Cell{4, 2}, "x");
    XLAUTOOPEN();
    XLOPER action{};
    action.type = xltypeInt;
    action.value.integer = 1;
    XLADDINMANAGERINFO(&action);
    // The typed 5 is below ZOOM_LIMIT_MIN (10), so leaving the field is what triggers the message.
    // Cancel then drops the draft, and the zoom dialog underneath is closed by the fit.
    script.Click(IDC_CUSTOMIZE)
        .Click(IDC_MIN_EDIT)
        .Type("5")
        .Click(IDC_MAX_EDIT) // the minimum's message in the status bar
        .Click(IDCANCEL)
        .Click(IDC_FIT_USED_AREA);
    RunCommand();
    // Home and Shift+End select the whole text, so 150 replaces the old zoom instead of being
    // added to it.
    script.Click(IDC_ZOOM_EDIT).Key(VK_HOME).Key(VK_END, {.shift = true}).Type("150").Click(IDOK);
    RunCommand();
    script.Click(IDC_FIT_SELECTION);
    RunCommand();
    XLAUTOCLOSE();

    std::vector<uint16_t> seen;
    for (const sheet::CallRecord &call : host.Log()) {
        SCOPED_TRACE(sheet::FormatCall(call));
        const auto *kind = std::find_if(std::begin(kinds), std::end(kinds),
                                        [&](const auto &k) { return k.function == call.function; });
        // A host call of a kind not in the table stops the test, so a new call needs a row here
        // with its kind of result.
        ASSERT_NE(kind, std::end(kinds));
        seen.push_back(call.function);
        switch (kind->holder) {
        case Holder::None:
            EXPECT_FALSE(call.resultGiven.has_value());
            break;
        case Holder::FreshMissing:
            // The type is the one the record had when the call was made, before any answer was
            // written to it.
            EXPECT_EQ(call.resultGiven, sheet::kTypeMissing);
            break;
        case Holder::Record:
            EXPECT_TRUE(call.resultGiven.has_value());
            break;
        }
    }
    // The other direction: a row whose call the road above never reaches would otherwise pass
    // without being tested.
    for (const auto &kind : kinds) {
        EXPECT_NE(std::count(seen.begin(), seen.end(), kind.function), 0)
            << sheet::FunctionName(kind.function) << " was never called";
    }
    // Three commands ran, so the sum is 1 + 1 + 3.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), sheet::kCmdMessage), 5)
        << "the customize dialog clearing the bar as it opens, its message, and each zoom "
           "dialog clearing it as it closes";
    ExpectNothingLeft();
}

// The guard is set by hand, as if the library were unloaded while a dialog still held it.
TEST_F(Lifecycle, UnloadClearsTheGuard)
{
    activeInstance = instance;
    EXPECT_EQ(WEP(0), 1);
    EXPECT_EQ(activeInstance, 0);
}

} // namespace
