// What the host allocates for its answers and takes back through xlFree,
// the faults a test can inject, and operands the host turns away without
// changing anything.
#include "sheet_test_support.h"

#include <stdexcept>
#include <string>

namespace sheet_test {
namespace {

class Answers : public HostTest {
protected:
    // The module path gives xlGetName a text to answer, which several tests below need as an
    // answer of another type than an area list.
    void SetUp() override { host.SetCallingModule("C:\\TAVIXL.XLL"); }
};

TEST_F(Answers, AnAnswerIsLiveUntilFreed)
{
    // The description is the host's own wording for a live answer: the kind of memory, then the
    // function that gave it. A coerced reference is booked under xlCoerce, not under the kind of
    // its operand.
    const struct {
        const char *name;
        uint16_t function;
        std::vector<XLOPER *> operands;
        std::string description;
    } cases[] = {
        {"the selection", xlfSelection, {}, "Ref area list from xlfSelection"},
        {"the active cell", xlfActiveCell, {}, "Ref area list from xlfActiveCell"},
        {"the module name", xlGetName, {}, "Str from xlGetName"},
        {"a reference coerced",
         xlCoerce,
         {values.SRef(Rows(0, 0, 0, 0)), values.Int(xltypeRef)},
         "Ref area list from xlCoerce"},
        {"a number as text", xlCoerce, {values.Num(5), values.Int(xltypeStr)}, "Str from xlCoerce"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        XLOPER answer = Fresh();
        ASSERT_EQ(Call(c.function, &answer, c.operands), xlretSuccess);
        // Exactly one, because each case frees its answer before the next case begins.
        EXPECT_EQ(host.LiveAnswers(), 1u);
        EXPECT_EQ(host.DescribeLiveAnswers(), std::vector<std::string>{c.description});
        Free(answer);
        EXPECT_EQ(host.LiveAnswers(), 0u);
        // Free clears the pointer in the caller's record. Which member holds it depends on the
        // type: the text for a Str, the area list for the others, which in this table are all
        // Refs.
        EXPECT_EQ(answer.type == xltypeStr ? static_cast<const void *>(answer.value.text)
                                           : answer.value.sheetRef.areas,
                  nullptr);
    }
    EXPECT_TRUE(host.FreeErrors().empty());
}

TEST_F(Answers, OneFreeTakesSeveralAnswersAndLeavesTheRestOfEachRecord)
{
    XLOPER selection = Fresh();
    XLOPER active = Fresh();
    XLOPER name = Fresh();
    ASSERT_EQ(Call(xlfSelection, &selection), xlretSuccess);
    ASSERT_EQ(Call(xlfActiveCell, &active), xlretSuccess);
    ASSERT_EQ(Call(xlGetName, &name), xlretSuccess);
    // The host lists live answers in the order in which it gave them out.
    EXPECT_EQ(host.DescribeLiveAnswers(),
              (std::vector<std::string>{"Ref area list from xlfSelection",
                                        "Ref area list from xlfActiveCell", "Str from xlGetName"}));
    // The number and the null pointer stand between real answers to show that xlFree passes over
    // them and goes on to the operands that follow.
    EXPECT_EQ(Call(xlFree, nullptr, {&selection, values.Num(1), nullptr, &active, &name}),
              xlretSuccess);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    EXPECT_EQ(selection.value.sheetRef.areas, nullptr);
    EXPECT_EQ(active.value.sheetRef.areas, nullptr);
    EXPECT_EQ(name.value.text, nullptr);
    // Only the pointer is cleared. The type and the sheet id survive, so a freed Ref still names
    // its sheet but has no areas.
    EXPECT_EQ(selection.type, xltypeRef);
    EXPECT_EQ(selection.value.sheetRef.sheetId, host.ActiveSheet().Id());
    EXPECT_TRUE(host.FreeErrors().empty());
}

TEST_F(Answers, FreeingTheSameRecordTwiceIsSafe)
{
    XLOPER answer = Fresh();
    ASSERT_EQ(Call(xlfSelection, &answer), xlretSuccess);
    Free(answer);
    // The first Free set the area pointer in this very record to null, so the second finds nothing
    // to give back and has no error to report.
    Free(answer);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    EXPECT_TRUE(host.FreeErrors().empty());
}

TEST_F(Answers, ASecondFreeThroughACopyIsReportedAndFreesNothing)
{
    XLOPER answer = Fresh();
    // A second live answer, so that the test can tell a free that does nothing from one that
    // releases the wrong memory.
    XLOPER other = Fresh();
    ASSERT_EQ(Call(xlfSelection, &answer), xlretSuccess);
    ASSERT_EQ(Call(xlGetName, &other), xlretSuccess);
    // The assignment copies the pointer, not the area list. Freeing answer clears the pointer in
    // answer alone, so copy still holds the old address and the host must recognise it as given
    // back.
    XLOPER copy = answer;
    Free(answer);
    Free(copy);
    // A wrong free is kept in FreeErrors with the operand's position, counted from 1.
    ASSERT_EQ(host.FreeErrors().size(), 1u);
    EXPECT_EQ(host.FreeErrors()[0],
              "xlFree operand 1: the Ref area list from xlfSelection was freed already");
    EXPECT_NE(copy.value.sheetRef.areas, nullptr); // left as it was
    EXPECT_EQ(host.DescribeLiveAnswers(), std::vector<std::string>{"Str from xlGetName"});
    Free(other);
}

TEST_F(Answers, FreeingWhatTheHostNeverGaveOutIsReported)
{
    // This answer stays live through all the cases, so a count other than 1 would show that a
    // wrong free had released it.
    XLOPER selection = Fresh();
    ASSERT_EQ(Call(xlfSelection, &selection), xlretSuccess);
    // A text that points at the selection's area list, whose count of 1
    // reads as a length byte of 1.
    XLOPER *posing = values.Raw(xltypeStr);
    // The address is one the host did give out, but for a Ref. The host therefore has to compare
    // the type as well as the address before it frees.
    posing->value.text = reinterpret_cast<uint8_t *>(selection.value.sheetRef.areas);
    const struct {
        const char *name;
        XLOPER *operand;
        std::string error;
    } cases[] = {
        {"the add-in's own text", values.Str("mine"),
         "xlFree operand 1: a Str whose text the host never gave out"},
        {"the add-in's own reference", values.Ref(1, {Rows(0, 0, 0, 0)}),
         "xlFree operand 1: a Ref whose area list the host never gave out"},
        {"an answer under another type", posing,
         "xlFree operand 1: a Str that points at the Ref area list from xlfSelection; nothing "
         "freed"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A real free sets the pointer to null, which would change this description. A rejected
        // operand must read the same afterwards.
        const std::string before = sheet::FormatValue(c.operand);
        // The host keeps its errors from case to case, so each case counts from what is already
        // there.
        size_t errors = host.FreeErrors().size();
        // xlFree succeeds even when it rejects the operand; the mistake shows only in FreeErrors.
        EXPECT_EQ(Call(xlFree, nullptr, {c.operand}), xlretSuccess);
        ASSERT_EQ(host.FreeErrors().size(), errors + 1);
        EXPECT_EQ(host.FreeErrors().back(), c.error);
        EXPECT_EQ(sheet::FormatValue(c.operand), before);
        EXPECT_EQ(host.LiveAnswers(), 1u);
    }
    // The genuine record still frees the list after the posing one was turned away.
    Free(selection);
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(Answers, FreeingWhatOwnsNothingIsHarmless)
{
    // xlSheetId answers a Ref that holds only a sheet id, with no area list, so there is nothing
    // to give back.
    XLOPER sheetOnly = Fresh();
    ASSERT_EQ(Call(xlSheetId, &sheetOnly), xlretSuccess);
    XLOPER *emptied = values.Raw(xltypeStr); // a text already given back
    const struct {
        const char *name;
        XLOPER *operand;
    } cases[] = {
        {"a number", values.Num(1)},
        {"an integer", values.Int(1)},
        {"a logical", values.Bool(1)},
        {"an error value", values.Err(15)},
        {"a missing value", values.Missing()},
        {"an empty value", values.Nil()},
        {"a local reference", values.SRef(Rows(0, 0, 0, 0))},
        {"a null pointer", nullptr},
        {"a text already freed", emptied},
        {"a sheet id without areas", &sheetOnly},
        {"a type the host does not know", values.Raw(0x7777)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // xlFree takes even the unknown type 0x7777, which other functions answer with
        // kRetInvalidOperand, as the malformed record test below shows.
        EXPECT_EQ(Call(xlFree, nullptr, {c.operand}), xlretSuccess);
    }
    // A call with no operands at all is accepted too.
    EXPECT_EQ(Call(xlFree, nullptr), xlretSuccess);
    EXPECT_TRUE(host.FreeErrors().empty());
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(Answers, ACallThatFailsOrWantsNoResultAllocatesNothing)
{
    host.RefuseNext(xlfSelection);
    XLOPER answer = Fresh();
    // A refused call still writes its result: the error value 15 replaces whatever the record
    // held, and no memory is handed out.
    EXPECT_EQ(Call(xlfSelection, &answer), sheet::kRetFailed);
    EXPECT_EQ(sheet::FormatValue(&answer), "Err(15)");
    // Without a result record the caller would never learn the address, so an allocation made here
    // could not be given back through xlFree.
    EXPECT_EQ(Call(xlfSelection, nullptr), xlretSuccess);
    EXPECT_EQ(Call(xlGetName, nullptr), xlretSuccess);
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(Answers, TwoHostsKeepTheirAnswersApart)
{
    sheet::Host other;
    XLOPER answer = Fresh();
    {
        // While this scope lasts, calls go to the other host. At the closing brace they go to the
        // fixture's host again.
        sheet::Host::Scope inner(other);
        ASSERT_EQ(Call(xlfSelection, &answer), xlretSuccess);
    }
    EXPECT_EQ(other.LiveAnswers(), 1u);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    // This host never gave it out.
    XLOPER copy = answer;
    // The scope has ended, so this free reaches the fixture's host. It does not know the address
    // and reports it, and the list in the other host stays live.
    Free(copy);
    EXPECT_EQ(host.FreeErrors().size(), 1u);
    // This scope lasts to the end of the test, so the free below reaches the host that gave the
    // answer. It is declared after other and so ends before other is destroyed.
    sheet::Host::Scope inner(other);
    Free(answer);
    EXPECT_EQ(other.LiveAnswers(), 0u);
    EXPECT_TRUE(other.FreeErrors().empty());
}

// A host with something of everything that a call could change.
class Refusals : public HostTest {
protected:
    void SetUp() override
    {
        host.SetCallingModule("C:\\TAVIXL.XLL");
        // A filled cell well away from the selection, so that selecting the last cell has
        // somewhere to move to.
        host.ActiveSheet().SetValue({30, 12}, "last");
        host.ActiveWindow().zoom = 150;
        // Rows takes first row, last row, first column, last column, all counted from 0. This
        // selection is rows 2 to 5 and columns 1 to 3, and the active cell {3, 2} lies inside it.
        host.ActiveWindow().selection = {Rows(2, 5, 1, 3)};
        host.ActiveWindow().active = {3, 2};
        XLOPER result = Fresh();
        // The status text and the name are put in place by calls, as an add-in would do it.
        // EveryCall takes both away again, so a call that slips past a refusal changes the
        // snapshot.
        ASSERT_EQ(Call(xlcMessage, &result, {values.Bool(1), values.Str("Busy")}), xlretSuccess);
        ASSERT_EQ(Call(xlfSetName, &result, {values.Str("Kept"), values.Num(1)}), xlretSuccess);
        // Drops the setup calls, so that each test starts with an empty log.
        host.ClearLog();
    }

    // One call of each function the host serves, each of which would change
    // something or answer something.
    std::vector<std::pair<uint16_t, std::vector<XLOPER *>>> EveryCall()
    {
        // The operands are well formed, so only a refusal can turn these calls away, apart from
        // 0x1234, which the host does not serve. xlfSetName with a name and no value deletes the
        // name, and xlcMessage with FALSE clears the status text. xlFree is left out because
        // RefuseEverything spares it.
        return {
            {xlCoerce, {values.Num(1), values.Int(xltypeStr)}},
            {xlSheetId, {}},
            {xlGetHwnd, {}},
            {xlGetName, {}},
            {xlfSetName, {values.Str("Kept")}},
            {xlfActiveCell, {}},
            {xlfSelection, {}},
            {xlfRegister,
             {values.Str("A.XLL"), values.Str("E"), values.Str("A"), values.Str("E"),
              values.Str(""), values.Str("1"), values.Str(""), values.Str("")}},
            {xlfGetWindow, {values.Int(25)}},
            {xlcSelectLastCell, {}},
            {xlcSelect, {values.SRef(Rows(40, 40, 0, 0))}},
            {xlcMessage, {values.Bool(0)}},
            {xlcZoom, {values.Int(60)}},
            {0x1234, {}},
        };
    }
};

TEST_F(Refusals, RefuseNextRefusesTheNextCallOfThatFunctionOnly)
{
    host.RefuseNext(xlcZoom);
    XLOPER result = Fresh();
    // A call of another function is served and does not use up the waiting refusal.
    EXPECT_EQ(Call(xlfGetWindow, &result, {values.Int(25)}), xlretSuccess);
    const std::string before = Snapshot(host);
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), sheet::kRetFailed);
    EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
    EXPECT_EQ(Snapshot(host), before);
    // The refusal was spent on the call before, so the same call now goes through.
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), xlretSuccess);
    EXPECT_EQ(host.ActiveWindow().zoom, 60);
}

TEST_F(Refusals, RefuseNextAskedTwiceRefusesTwiceWithItsCodes)
{
    // Refusals of one function queue up: the first call gets the first code, the second call the
    // second. Without a code, RefuseNext uses kRetFailed.
    host.RefuseNext(xlcZoom, sheet::kRetAbort);
    host.RefuseNext(xlcZoom);
    XLOPER result = Fresh();
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), sheet::kRetAbort);
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), sheet::kRetFailed);
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), xlretSuccess);
}

TEST_F(Refusals, RefuseAlwaysRefusesUntilStopped)
{
    host.RefuseAlways(xlcMessage, sheet::kRetInvalidFunction);
    XLOPER result = Fresh();
    // Three rounds show that this refusal is not used up, unlike one from RefuseNext.
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Call(xlcMessage, &result, {values.Bool(0)}), sheet::kRetInvalidFunction);
        EXPECT_EQ(host.StatusMessage(), "Busy");
    }
    // Only the named function is refused; others are served meanwhile.
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), xlretSuccess);
    host.StopRefusing();
    EXPECT_EQ(Call(xlcMessage, &result, {values.Bool(0)}), xlretSuccess);
    // No value means that no message is set, which differs from an empty one.
    EXPECT_EQ(host.StatusMessage(), std::nullopt);
}

TEST_F(Refusals, RefuseEverythingRefusesAllButFreeAndChangesNothing)
{
    // Taken before the refusals begin, since no answer could be had afterwards. It gives xlFree
    // something real to free while everything else is refused.
    XLOPER held = Fresh();
    ASSERT_EQ(Call(xlfSelection, &held), xlretSuccess);
    host.RefuseEverything();
    const std::string before = Snapshot(host);
    for (auto &[function, operands] : EveryCall()) {
        SCOPED_TRACE(sheet::FunctionName(function));
        XLOPER result = Fresh();
        // Even 0x1234 answers kRetFailed here and not kRetInvalidFunction, so the refusal is
        // decided before the host looks at whether it serves the function.
        EXPECT_EQ(Call(function, &result, operands), sheet::kRetFailed);
        EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
        EXPECT_EQ(Snapshot(host), before);
    }
    // Freeing still works under RefuseEverything, so memory already handed out can be given back.
    Free(held);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    host.StopRefusing();
    XLOPER result = Fresh();
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), xlretSuccess);
}

TEST_F(Refusals, EveryCallIsServedWhenNothingIsRefused)
{
    // The same calls as above, to show that each would have changed or
    // answered something.
    for (auto &[function, operands] : EveryCall()) {
        SCOPED_TRACE(sheet::FunctionName(function));
        XLOPER result = Fresh();
        int16_t code = Call(function, &result, operands);
        EXPECT_EQ(code, function == 0x1234 ? sheet::kRetInvalidFunction : xlretSuccess);
        // Only a Str or a Ref can carry memory from the host. The Ref from xlSheetId has no list,
        // and freeing it does nothing.
        if (result.type == xltypeStr || result.type == xltypeRef) {
            Free(result);
        }
    }
    // These values are the sum of the whole list: zoom went from 150 to 60, "Busy" is gone, "Kept"
    // is deleted and one function is registered.
    EXPECT_EQ(host.ActiveWindow().zoom, 60);
    EXPECT_EQ(host.StatusMessage(), std::nullopt);
    EXPECT_FALSE(host.HasName("Kept"));
    EXPECT_EQ(host.Registrations().size(), 1u);
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(Refusals, ARefusalNeedsAFailureCode)
{
    // A refusal that answered xlretSuccess would look like a served call, so all three ways of
    // refusing throw on it.
    EXPECT_THROW(host.RefuseNext(xlcZoom, xlretSuccess), std::invalid_argument);
    EXPECT_THROW(host.RefuseAlways(xlcZoom, xlretSuccess), std::invalid_argument);
    EXPECT_THROW(host.RefuseEverything(xlretSuccess), std::invalid_argument);
    XLOPER result = Fresh();
    // The rejected requests left no refusal behind, so the call is served.
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), xlretSuccess);
}

TEST_F(Refusals, AnswerNextAnswersInsteadOfServing)
{
    XLOPER given = Fresh();
    given.type = xltypeNum;
    given.value.number = 99.9;
    // The given value stands in for one call only. The second call reads the window again and
    // answers the zoom of 150 from SetUp.
    host.AnswerNext(xlfGetWindow, given);
    XLOPER result = Fresh();
    EXPECT_EQ(Call(xlfGetWindow, &result, {values.Int(25)}), xlretSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "Num(99.9)");
    EXPECT_EQ(Call(xlfGetWindow, &result, {values.Int(25)}), xlretSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "Num(150)");

    XLOPER local = Fresh();
    local.type = xltypeSRef;
    local.value.localRef.count = 1;
    // The area counts from 0 and the text from 1, so row 6 and column 4 read as R7C5. The host's
    // own answer to xlfActiveCell is a Ref, so an SRef can only be the given one.
    local.value.localRef.area = {6, 6, 4, 4};
    host.AnswerNext(xlfActiveCell, local);
    // With an answer waiting, a command does not do its work either: xlcZoom with 60 succeeds
    // below and the snapshot stays the same.
    host.AnswerNext(xlcZoom, *values.Bool(0));
    const std::string before = Snapshot(host);
    EXPECT_EQ(Call(xlfActiveCell, &result), xlretSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "SRef(R7C5)");
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), xlretSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "Bool(FALSE)");
    EXPECT_EQ(Snapshot(host), before);
}

TEST_F(Refusals, AnAnswerGivenOwnsMemoryOfItsOwn)
{
    {
        // Owns the records made through it and ends with this block. AnswerNext must therefore
        // copy the text and the area list, not just the record that points at them.
        Values gone;
        host.AnswerNext(xlGetName, *gone.Str("D:\\OTHER.XLL"));
        host.AnswerNext(xlfSelection, *gone.Ref(9, {Rows(1, 2, 3, 4), Rows(5, 5, 5, 5)}));
        // A Ref with a sheet id and no area list, the form that xlSheetId answers.
        XLOPER sheetOnly = Fresh();
        sheetOnly.type = xltypeRef;
        sheetOnly.value.sheetRef.sheetId = 7;
        host.AnswerNext(xlSheetId, sheetOnly);
    } // the records and what they pointed at are gone
    XLOPER name = Fresh();
    XLOPER selection = Fresh();
    XLOPER id = Fresh();
    ASSERT_EQ(Call(xlGetName, &name), xlretSuccess);
    ASSERT_EQ(Call(xlfSelection, &selection), xlretSuccess);
    ASSERT_EQ(Call(xlSheetId, &id), xlretSuccess);
    // FormatValue doubles each backslash, and the C++ literal doubles it once more, so one
    // backslash in the path is four here.
    EXPECT_EQ(sheet::FormatValue(&name), "Str(\"D:\\\\OTHER.XLL\")");
    // Rows(1, 2, 3, 4) is rows 2 to 3 and columns 4 to 5 when counted from 1. A single cell is
    // written without a colon.
    EXPECT_EQ(sheet::FormatValue(&selection), "Ref(9, R2C4:R3C5 R6C6)");
    EXPECT_EQ(sheet::FormatValue(&id), "Ref(7, null)");
    // Two and not three: the sheet id has no area list, so nothing was allocated for it.
    EXPECT_EQ(host.LiveAnswers(), 2u);
    Free(name);
    Free(selection);
    Free(id);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    EXPECT_TRUE(host.FreeErrors().empty());
}

TEST_F(Refusals, AnAnswerGivenWaitsForACallThatPassesTheChecks)
{
    // The order of checks decides who gets the answer. The refusal takes the first call, the count
    // check the second and the operand check the third, and none of them uses up the waiting
    // answer.
    host.RefuseNext(xlcZoom);
    host.AnswerNext(xlcZoom, *values.Bool(0));
    XLOPER result = Fresh();
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), sheet::kRetFailed);
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60), values.Int(60)}), sheet::kRetInvalidCount);
    EXPECT_EQ(Call(xlcZoom, &result, {values.Raw(xltypeStr)}), sheet::kRetInvalidOperand);
    // The first call to pass every check takes the answer, so the zoom is still 150 after it. Only
    // the next call really zooms to 60.
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), xlretSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "Bool(FALSE)");
    EXPECT_EQ(host.ActiveWindow().zoom, 150);
    EXPECT_EQ(Call(xlcZoom, &result, {values.Int(60)}), xlretSuccess);
    EXPECT_EQ(host.ActiveWindow().zoom, 60);
}

TEST_F(Refusals, AnAnswerGivenMustBeOneTheHostCouldGive)
{
    // Five reasons to throw, in order: xlFree has no answer, 0x1234 is not served, the text has no
    // pointer, the area list is empty and the type is unknown.
    EXPECT_THROW(host.AnswerNext(xlFree, *values.Num(1)), std::invalid_argument);
    EXPECT_THROW(host.AnswerNext(0x1234, *values.Num(1)), std::invalid_argument);
    EXPECT_THROW(host.AnswerNext(xlGetName, *values.Raw(xltypeStr)), std::invalid_argument);
    EXPECT_THROW(host.AnswerNext(xlfSelection, *values.Ref(1, {})), std::invalid_argument);
    EXPECT_THROW(host.AnswerNext(xlfSelection, *values.Raw(0x7777)), std::invalid_argument);
    XLOPER result = Fresh();
    // None of the rejected answers was queued, so the host answers for itself.
    EXPECT_EQ(Call(xlfGetWindow, &result, {values.Int(25)}), xlretSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "Num(150)");
}

// Inherits the filled host of Refusals, so a bad call that took partial effect would show in the
// snapshot.
class BadOperands : public Refusals {};

TEST_F(BadOperands, AWrongCountAnswersInvalidCount)
{
    // Most rows go just below the least or above the greatest count a function takes. Negative
    // counts fit no function, and 31 is too many even for xlFree, which takes several operands.
    const struct {
        uint16_t function;
        int16_t count;
    } cases[] = {
        {xlcZoom, 2},           {xlfGetWindow, 0},  {xlfGetWindow, 3}, {xlfRegister, 7},
        {xlfSelection, 1},      {xlfActiveCell, 1}, {xlcSelect, 3},    {xlcMessage, 0},
        {xlcMessage, 3},        {xlfSetName, 0},    {xlfSetName, 3},   {xlCoerce, 0},
        {xlCoerce, 3},          {xlSheetId, 2},     {xlGetHwnd, 1},    {xlGetName, 1},
        {xlcSelectLastCell, 1}, {xlcZoom, -1},      {xlcZoom, 31},     {xlFree, 31},
        {xlfSelection, -32768},
    };
    const std::string before = Snapshot(host);
    for (const auto &c : cases) {
        SCOPED_TRACE(sheet::FunctionName(c.function) + " with " + std::to_string(c.count));
        // A negative count gets an empty array, while the call below still passes the negative
        // number itself.
        std::vector<XLOPER *> operands(c.count > 0 ? c.count : 0);
        for (XLOPER *&operand : operands) {
            // An integer is a wrong flag for xlcMessage, yet three of them answer kRetInvalidCount
            // and not kRetInvalidOperand. The count is checked before the types.
            operand = values.Int(25);
        }
        XLOPER result = Fresh();
        // Excel4v is called directly because the count must be free to differ from the size of the
        // array.
        EXPECT_EQ(Excel4v(c.function, &result, c.count, operands.data()), sheet::kRetInvalidCount);
        EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
        EXPECT_EQ(Snapshot(host), before);
    }
}

TEST_F(BadOperands, AWrongTypeAnswersInvalidOperand)
{
    // Each record is well formed and only its type is wrong for the place. The host does not
    // convert: the text "150" is no zoom and the integer 1 is no flag. A null pointer counts as a
    // flag left out.
    const struct {
        const char *name;
        uint16_t function;
        std::vector<XLOPER *> operands;
    } cases[] = {
        {"zoom by text", xlcZoom, {values.Str("150")}},
        {"zoom by an error value", xlcZoom, {values.Err(15)}},
        {"zoom by a reference", xlcZoom, {values.SRef(Rows(0, 0, 0, 0))}},
        {"a window question as text", xlfGetWindow, {values.Str("25")}},
        {"a window question left out", xlfGetWindow, {values.Missing()}},
        {"a window named by a number", xlfGetWindow, {values.Int(25), values.Num(1)}},
        {"select a number", xlcSelect, {values.Num(3)}},
        {"a message flag as a number", xlcMessage, {values.Int(1), values.Str("x")}},
        {"a message flag left out", xlcMessage, {nullptr, values.Str("x")}},
        {"a message as a number", xlcMessage, {values.Bool(1), values.Num(5)}},
        {"a name as a number", xlfSetName, {values.Num(5)}},
        {"a sheet named by a number", xlSheetId, {values.Int(1)}},
    };
    const std::string before = Snapshot(host);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        XLOPER result = Fresh();
        EXPECT_EQ(Call(c.function, &result, c.operands), sheet::kRetInvalidOperand);
        EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
        EXPECT_EQ(Snapshot(host), before);
    }
}

TEST_F(BadOperands, AMalformedRecordAnswersInvalidOperandWhereverItGoes)
{
    // The first area is good and the second ends at row 16384, one past the last row, 16383. A
    // check that stopped after the first area would let this through.
    XLOPER *mixed = values.Ref(1, {Rows(0, 0, 0, 0), Rows(0, 16384, 0, 0)});
    // The second argument of SRef is the count the record claims, and only 1 is accepted. A type
    // must be exactly one known value, so combined types and added flags are turned away as well.
    const struct {
        const char *name;
        XLOPER *operand;
    } cases[] = {
        {"text without its pointer", values.Raw(xltypeStr)},
        {"a reference without its list", values.Raw(xltypeRef)},
        {"a list without areas", values.Ref(1, {})},
        {"a row beyond the sheet", values.Ref(1, {Rows(0, 16384, 0, 0)})},
        {"a bad area after a good one", mixed},
        {"rows the wrong way round", values.Ref(1, {Rows(5, 4, 0, 0)})},
        {"columns the wrong way round", values.Ref(1, {Rows(0, 0, 5, 4)})},
        {"a local reference counting no area", values.SRef(Rows(0, 0, 0, 0), 0)},
        {"a local reference counting two", values.SRef(Rows(0, 0, 0, 0), 2)},
        {"a local reference beyond the sheet", values.SRef(Rows(65535, 65535, 0, 0))},
        {"a type the host does not know", values.Raw(0x7777)},
        {"two types at once", values.Raw(xltypeNum | xltypeStr)},
        {"a type with a memory flag", values.Raw(0x1000 | xltypeNum)},
        {"no type", values.Raw(0)},
    };
    const std::string before = Snapshot(host);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The bad record goes in first, in second and in last place. After a good reference or the
        // name "Kept", a host that acted on operands as it read them would already have changed
        // the selection or the name.
        const std::vector<std::pair<uint16_t, std::vector<XLOPER *>>> calls = {
            {xlcSelect, {c.operand}},
            {xlcSelect, {values.SRef(Rows(2, 5, 1, 3)), c.operand}},
            {xlcZoom, {c.operand}},
            {xlCoerce, {c.operand}},
            {xlfSetName, {values.Str("Kept"), c.operand}},
            {xlfRegister,
             {values.Str("A.XLL"), values.Str("E"), values.Str("A"), values.Str("E"),
              values.Str(""), values.Str("1"), values.Str(""), c.operand}},
        };
        for (const auto &[function, operands] : calls) {
            SCOPED_TRACE(sheet::FunctionName(function));
            XLOPER result = Fresh();
            EXPECT_EQ(Call(function, &result, operands), sheet::kRetInvalidOperand);
            EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
            EXPECT_EQ(Snapshot(host), before);
        }
    }
}

TEST_F(BadOperands, NullPointersAreMissingOperandsAndResults)
{
    // xlcZoom without its operand works out the zoom from the selection. These 100 rows in one
    // column give the 29 expected below.
    host.ActiveWindow().selection = {Rows(0, 99, 0, 0)};
    // A null array of operands: each one is missing.
    EXPECT_EQ(Excel4v(xlcZoom, nullptr, 1, nullptr), xlretSuccess);
    EXPECT_EQ(host.ActiveWindow().zoom, 29);
    XLOPER result = Fresh();
    // A missing operand is an error only where the function needs it: the message flag and the
    // window question. xlFree and xlcSelect accept it.
    EXPECT_EQ(Excel4v(xlcMessage, &result, 2, nullptr), sheet::kRetInvalidOperand);
    EXPECT_EQ(Excel4v(xlfGetWindow, &result, 1, nullptr), sheet::kRetInvalidOperand);
    EXPECT_EQ(Excel4v(xlFree, &result, 3, nullptr), xlretSuccess);
    EXPECT_EQ(Excel4v(xlcSelect, nullptr, 2, nullptr), xlretSuccess);
    // With both operands missing, xlcSelect succeeds and leaves the selection alone.
    EXPECT_EQ(host.ActiveWindow().selection, std::vector<Area>{Rows(0, 99, 0, 0)});
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(BadOperands, AnUnknownFunctionAnswersInvalidFunction)
{
    const std::string before = Snapshot(host);
    for (uint16_t function : {0x0000, 0x0001, 0x4001, 0x8000, 0xFFFF}) {
        SCOPED_TRACE(sheet::FunctionName(function));
        XLOPER result = Fresh();
        EXPECT_EQ(Call(function, &result, {values.Int(1)}), sheet::kRetInvalidFunction);
        EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
        // Unknown calls are logged under the number they came with. The snapshot stays equal all
        // the same, so the log is not part of it.
        EXPECT_EQ(host.Log().back().function, function);
        EXPECT_EQ(Snapshot(host), before);
    }
}

} // namespace
} // namespace sheet_test
