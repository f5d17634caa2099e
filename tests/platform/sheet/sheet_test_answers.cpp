// What the host allocates for its answers and takes back through xlFree,
// the faults a test can inject, and operands the host turns away without
// changing anything.
#include "sheet_test_support.h"

#include "sheet/functions.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace sheet_test {
namespace {

// Drives a spreadsheet host through calls made by function code and checks the return code, the
// result record and the host's own state after each step. An answer holding a text or an area list
// counts as live in the host until kFnFree gets a record with the same pointer, so tests free what
// they ask for and then read LiveAnswers and FreeErrors. Answers covers that bookkeeping. Refusals
// first fills the host with state that calls could change, then queues refusals or ready-made
// answers, and BadOperands reuses that state for malformed calls. Where a call must change
// nothing, a Snapshot taken beforehand is compared with one taken afterwards.
class Answers : public HostTest {
protected:
    void SetUp() override { host.SetCallingModule("C:\\TAVIXL.XLL"); }
};

TEST_F(Answers, AnAnswerIsLiveUntilFreed)
{
    // The description pairs the kind of memory with the function that handed it out, so a coerced
    // reference and a selection read differently although both hold an area list. The coerced
    // cases show that the target type decides the kind: a local reference turned into kTypeRef
    // gains a list, and the number 5 turned into kTypeStr gains a text.
    const struct {
        const char *name;
        uint16_t function;
        std::vector<ValueRecord *> operands;
        std::string description;
    } cases[] = {
        {"the selection", kFnSelection, {}, "Ref area list from xlfSelection"},
        {"the active cell", kFnActiveCell, {}, "Ref area list from xlfActiveCell"},
        {"the module name", kFnGetName, {}, "Str from xlGetName"},
        {"a reference coerced",
         kFnCoerce,
         {values.SRef(Rows(0, 0, 0, 0)), values.Int(kTypeRef)},
         "Ref area list from xlCoerce"},
        {"a number as text", kFnCoerce, {values.Num(5), values.Int(kTypeStr)}, "Str from xlCoerce"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ValueRecord answer = Fresh();
        ASSERT_EQ(Call(c.function, &answer, c.operands), kRetSuccess);
        // Exactly one, not one more than before: each turn has to free its answer before the next
        // case asks for another.
        EXPECT_EQ(host.LiveAnswers(), 1u);
        EXPECT_EQ(host.DescribeLiveAnswers(), std::vector<std::string>{c.description});
        Free(answer);
        EXPECT_EQ(host.LiveAnswers(), 0u);
        // Freeing clears the pointer in the caller's record but keeps the type, which is why the
        // type can still choose the union member to read here. The cast gives both branches of the
        // conditional a common pointer type.
        EXPECT_EQ(answer.type == kTypeStr ? static_cast<const void *>(answer.value.text)
                                          : answer.value.sheetRef.areas,
                  nullptr);
    }
    EXPECT_TRUE(host.FreeErrors().empty());
}

TEST_F(Answers, OneFreeTakesSeveralAnswersAndLeavesTheRestOfEachRecord)
{
    ValueRecord selection = Fresh();
    ValueRecord active = Fresh();
    ValueRecord name = Fresh();
    ASSERT_EQ(Call(kFnSelection, &selection), kRetSuccess);
    ASSERT_EQ(Call(kFnActiveCell, &active), kRetSuccess);
    ASSERT_EQ(Call(kFnGetName, &name), kRetSuccess);
    EXPECT_EQ(host.DescribeLiveAnswers(),
              (std::vector<std::string>{"Ref area list from xlfSelection",
                                        "Ref area list from xlfActiveCell", "Str from xlGetName"}));
    // Five operands in one call, three of them answers. The number and the null pointer stand
    // between them to show that an operand with nothing to free is passed over and does not stop
    // the ones after it.
    EXPECT_EQ(Call(kFnFree, nullptr, {&selection, values.Num(1), nullptr, &active, &name}),
              kRetSuccess);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    EXPECT_EQ(selection.value.sheetRef.areas, nullptr);
    EXPECT_EQ(active.value.sheetRef.areas, nullptr);
    EXPECT_EQ(name.value.text, nullptr);
    // Only the pointer is cleared. Type and sheet id stay, so a caller may still read which sheet
    // a freed reference named.
    EXPECT_EQ(selection.type, kTypeRef);
    EXPECT_EQ(selection.value.sheetRef.sheetId, host.ActiveSheet().Id());
    EXPECT_TRUE(host.FreeErrors().empty());
}

TEST_F(Answers, FreeingTheSameRecordTwiceIsSafe)
{
    ValueRecord answer = Fresh();
    ASSERT_EQ(Call(kFnSelection, &answer), kRetSuccess);
    Free(answer);
    // The first free left a null area list in this record, so the second finds nothing to give
    // back and reports no error. This holds for the same record, not for a copy made earlier.
    Free(answer);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    EXPECT_TRUE(host.FreeErrors().empty());
}

TEST_F(Answers, ASecondFreeThroughACopyIsReportedAndFreesNothing)
{
    ValueRecord answer = Fresh();
    ValueRecord other = Fresh();
    ASSERT_EQ(Call(kFnSelection, &answer), kRetSuccess);
    ASSERT_EQ(Call(kFnGetName, &other), kRetSuccess);
    // A plain record copy shares the area list and is taken before the free. Freeing the original
    // clears the pointer in that record alone, so the copy still carries the old address.
    ValueRecord copy = answer;
    Free(answer);
    Free(copy);
    // The host remembers what it has taken back: the message names the kind and the source of the
    // freed list, and counts operands from 1.
    ASSERT_EQ(host.FreeErrors().size(), 1u);
    EXPECT_EQ(host.FreeErrors()[0],
              "xlFree operand 1: the Ref area list from xlfSelection was freed already");
    EXPECT_NE(copy.value.sheetRef.areas, nullptr); // left as it was
    // The second answer is still live, which shows that the stale pointer did not cost another
    // answer its memory.
    EXPECT_EQ(host.DescribeLiveAnswers(), std::vector<std::string>{"Str from xlGetName"});
    Free(other);
}

TEST_F(Answers, FreeingWhatTheHostNeverGaveOutIsReported)
{
    ValueRecord selection = Fresh();
    ASSERT_EQ(Call(kFnSelection, &selection), kRetSuccess);
    // A text that points at the selection's area list, whose count of 1
    // reads as a length byte of 1.
    ValueRecord *posing = values.Raw(kTypeStr);
    // The list still belongs to the selection, which must stay live through the loop: FormatValue
    // reads through this pointer, both before and after the rejected free.
    posing->value.text = reinterpret_cast<uint8_t *>(selection.value.sheetRef.areas);
    const struct {
        const char *name;
        ValueRecord *operand;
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
        // The operand is formatted before and after, since a rejected free must leave the record
        // as it was, pointer included.
        const std::string before = sheet::FormatValue(c.operand);
        // Errors pile up in the host from case to case, so the test compares against the count so
        // far and looks at the last entry.
        size_t errors = host.FreeErrors().size();
        // kFnFree answers success even when it rejects an operand. The complaint appears in
        // FreeErrors and nowhere in the return code.
        EXPECT_EQ(Call(kFnFree, nullptr, {c.operand}), kRetSuccess);
        ASSERT_EQ(host.FreeErrors().size(), errors + 1);
        EXPECT_EQ(host.FreeErrors().back(), c.error);
        EXPECT_EQ(sheet::FormatValue(c.operand), before);
        EXPECT_EQ(host.LiveAnswers(), 1u);
    }
    Free(selection);
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(Answers, FreeingWhatOwnsNothingIsHarmless)
{
    ValueRecord sheetOnly = Fresh();
    // This answer is a reference with a sheet id and a null area list. Nothing was allocated for
    // it, so it is not counted as live and LiveAnswers is 0 at the end without a free.
    ASSERT_EQ(Call(kFnSheetId, &sheetOnly), kRetSuccess);
    ValueRecord *emptied = values.Raw(kTypeStr); // a text already given back
    const struct {
        const char *name;
        ValueRecord *operand;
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
        EXPECT_EQ(Call(kFnFree, nullptr, {c.operand}), kRetSuccess);
    }
    // No operands at all is also a valid free.
    EXPECT_EQ(Call(kFnFree, nullptr), kRetSuccess);
    EXPECT_TRUE(host.FreeErrors().empty());
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(Answers, ACallThatFailsOrWantsNoResultAllocatesNothing)
{
    // The refusal is used up by the first selection call below, so the later one with a null
    // result is served and succeeds.
    host.RefuseNext(kFnSelection);
    ValueRecord answer = Fresh();
    EXPECT_EQ(Call(kFnSelection, &answer), sheet::kRetFailed);
    // A failed call still writes the result record, with an error value that owns no memory.
    EXPECT_EQ(sheet::FormatValue(&answer), "Err(15)");
    // Without a result record there would be no pointer for the caller to give back, so the host
    // must not allocate an answer.
    EXPECT_EQ(Call(kFnSelection, nullptr), kRetSuccess);
    EXPECT_EQ(Call(kFnGetName, nullptr), kRetSuccess);
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(Answers, TwoHostsKeepTheirAnswersApart)
{
    sheet::Host other;
    ValueRecord answer = Fresh();
    {
        // While this scope lasts, calls reach the other host; at the closing brace they go back to
        // the fixture's host. The answer outlives the scope and still belongs to the host that
        // made it.
        sheet::Host::Scope inner(other);
        ASSERT_EQ(Call(kFnSelection, &answer), kRetSuccess);
    }
    EXPECT_EQ(other.LiveAnswers(), 1u);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    // This host never gave it out.
    ValueRecord copy = answer;
    // A copy is offered to the wrong host so that the original record keeps its pointer for the
    // proper free below, whatever this call does to its operand.
    Free(copy);
    EXPECT_EQ(host.FreeErrors().size(), 1u);
    // The owner has to be the current host again before its answer can be freed. This scope runs
    // to the end of the test and is destroyed before the host it refers to.
    sheet::Host::Scope inner(other);
    Free(answer);
    EXPECT_EQ(other.LiveAnswers(), 0u);
    EXPECT_TRUE(other.FreeErrors().empty());
}

// A host with something of everything that a call could change.
class Refusals : public HostTest {
protected:
    // The values are chosen to differ from what EveryCall would leave behind: zoom 150 against 60,
    // a status message against none, a defined name against a deleted one, and a selection away
    // from both the last cell and row 40. If they matched, a call that wrongly took effect would
    // not show in the snapshot. The log is cleared last, so that the setup calls are not in it.
    void SetUp() override
    {
        host.SetCallingModule("C:\\TAVIXL.XLL");
        host.ActiveSheet().SetValue({30, 12}, "last");
        host.ActiveWindow().zoom = 150;
        host.ActiveWindow().selection = {Rows(2, 5, 1, 3)};
        host.ActiveWindow().active = {3, 2};
        ValueRecord result = Fresh();
        ASSERT_EQ(Call(kCmdMessage, &result, {values.Bool(1), values.Str("Busy")}), kRetSuccess);
        ASSERT_EQ(Call(kFnSetName, &result, {values.Str("Kept"), values.Num(1)}), kRetSuccess);
        host.ClearLog();
    }

    // One call of each function the host serves, each of which would change
    // something or answer something.
    std::vector<std::pair<uint16_t, std::vector<ValueRecord *>>> EveryCall()
    {
        // The records are made anew on each use and belong to the fixture's values. A name without
        // a value deletes it, and a false flag clears the message. kFnFree is left out because it
        // is exempt from RefuseEverything. The code 0x1234 is in no table entry; it shows that a
        // refusal also covers functions the host does not know.
        return {
            {kFnCoerce, {values.Num(1), values.Int(kTypeStr)}},
            {kFnSheetId, {}},
            {kFnGetHwnd, {}},
            {kFnGetName, {}},
            {kFnSetName, {values.Str("Kept")}},
            {kFnActiveCell, {}},
            {kFnSelection, {}},
            {kFnRegister,
             {values.Str("A.XLL"), values.Str("E"), values.Str("A"), values.Str("E"),
              values.Str(""), values.Str("1"), values.Str(""), values.Str("")}},
            {kFnGetWindow, {values.Int(25)}},
            {kCmdSelectLastCell, {}},
            {kCmdSelect, {values.SRef(Rows(40, 40, 0, 0))}},
            {kCmdMessage, {values.Bool(0)}},
            {kCmdZoom, {values.Int(60)}},
            {0x1234, {}},
        };
    }
};

TEST_F(Refusals, RefuseNextRefusesTheNextCallOfThatFunctionOnly)
{
    host.RefuseNext(kCmdZoom);
    ValueRecord result = Fresh();
    // A call of another function passes and does not use up the refusal waiting for the zoom.
    EXPECT_EQ(Call(kFnGetWindow, &result, {values.Int(25)}), kRetSuccess);
    const std::string before = Snapshot(host);
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), sheet::kRetFailed);
    EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
    EXPECT_EQ(Snapshot(host), before);
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), kRetSuccess);
    EXPECT_EQ(host.ActiveWindow().zoom, 60);
}

TEST_F(Refusals, RefuseNextAskedTwiceRefusesTwiceWithItsCodes)
{
    // Refusals of one function queue in the order asked: the first call gets the abort code, the
    // second the default failure code, and the third is served.
    host.RefuseNext(kCmdZoom, sheet::kRetAbort);
    host.RefuseNext(kCmdZoom);
    ValueRecord result = Fresh();
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), sheet::kRetAbort);
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), sheet::kRetFailed);
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), kRetSuccess);
}

TEST_F(Refusals, RefuseAlwaysRefusesUntilStopped)
{
    // The code is simply the one to return. The host does serve this function, as the call after
    // StopRefusing shows.
    host.RefuseAlways(kCmdMessage, sheet::kRetInvalidFunction);
    ValueRecord result = Fresh();
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Call(kCmdMessage, &result, {values.Bool(0)}), sheet::kRetInvalidFunction);
        EXPECT_EQ(host.StatusMessage(), "Busy");
    }
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), kRetSuccess);
    host.StopRefusing();
    EXPECT_EQ(Call(kCmdMessage, &result, {values.Bool(0)}), kRetSuccess);
    EXPECT_EQ(host.StatusMessage(), std::nullopt);
}

TEST_F(Refusals, RefuseEverythingRefusesAllButFreeAndChangesNothing)
{
    // All: a call of each function the host serves but xlFree.
    const auto calls = EveryCall();
    // Keeps EveryCall in step with the host's table: a function added to the table without a call
    // in the list fails here, as would a listed kFnFree.
    for (const HostFunction &function : sheet::kFunctions) {
        bool called = std::any_of(calls.begin(), calls.end(),
                                  [&](const auto &call) { return call.first == function.code; });
        EXPECT_EQ(called, function.code != kFnFree) << function.name;
    }
    ValueRecord held = Fresh();
    // The answer must be fetched before the refusals start, since afterwards no selection is
    // handed out. It is freed while they are still in force, to prove that kFnFree gets through.
    ASSERT_EQ(Call(kFnSelection, &held), kRetSuccess);
    host.RefuseEverything();
    // Taken after the held answer was made, so the comparisons in the loop see only what the
    // refused calls do.
    const std::string before = Snapshot(host);
    for (auto &[function, operands] : EveryCall()) {
        SCOPED_TRACE(sheet::FunctionName(function));
        ValueRecord result = Fresh();
        EXPECT_EQ(Call(function, &result, operands), sheet::kRetFailed);
        EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
        EXPECT_EQ(Snapshot(host), before);
    }
    Free(held);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    host.StopRefusing();
    ValueRecord result = Fresh();
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), kRetSuccess);
}

TEST_F(Refusals, EveryCallIsServedWhenNothingIsRefused)
{
    // The same calls as above, to show that each would have changed or
    // answered something.
    for (auto &[function, operands] : EveryCall()) {
        SCOPED_TRACE(sheet::FunctionName(function));
        ValueRecord result = Fresh();
        int16_t code = Call(function, &result, operands);
        EXPECT_EQ(code, function == 0x1234 ? sheet::kRetInvalidFunction : kRetSuccess);
        // Of the result types, these two can own memory. The sheet id comes back as a reference
        // without a list and passes through Free with no effect.
        if (result.type == kTypeStr || result.type == kTypeRef) {
            Free(result);
        }
    }
    EXPECT_EQ(host.ActiveWindow().zoom, 60);
    EXPECT_EQ(host.StatusMessage(), std::nullopt);
    // Setup defined this name, and the call with the name alone removed it.
    EXPECT_FALSE(host.HasName("Kept"));
    EXPECT_EQ(host.Registrations().size(), 1u);
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(Refusals, ARefusalNeedsAFailureCode)
{
    // A refusal that returned success would look like a served call, so the host throws on such a
    // request.
    EXPECT_THROW(host.RefuseNext(kCmdZoom, kRetSuccess), std::invalid_argument);
    EXPECT_THROW(host.RefuseAlways(kCmdZoom, kRetSuccess), std::invalid_argument);
    EXPECT_THROW(host.RefuseEverything(kRetSuccess), std::invalid_argument);
    ValueRecord result = Fresh();
    // The rejected requests left nothing behind: the very next zoom is served.
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), kRetSuccess);
}

TEST_F(Refusals, AnswerNextAnswersInsteadOfServing)
{
    ValueRecord given = Fresh();
    given.type = kTypeNum;
    given.value.number = 99.9;
    // Serves a single call. The second question below gets the window's real zoom of 150 from
    // setup.
    host.AnswerNext(kFnGetWindow, given);
    ValueRecord result = Fresh();
    EXPECT_EQ(Call(kFnGetWindow, &result, {values.Int(25)}), kRetSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "Num(99.9)");
    EXPECT_EQ(Call(kFnGetWindow, &result, {values.Int(25)}), kRetSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "Num(150)");

    ValueRecord local = Fresh();
    local.type = kTypeSRef;
    local.value.localRef.count = 1;
    // First row, last row, first column, last column, counted from zero. Row 6 and column 4 are
    // therefore printed as R7C5.
    local.value.localRef.area = {6, 6, 4, 4};
    host.AnswerNext(kFnActiveCell, local);
    host.AnswerNext(kCmdZoom, *values.Bool(0));
    const std::string before = Snapshot(host);
    EXPECT_EQ(Call(kFnActiveCell, &result), kRetSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "SRef(R7C5)");
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), kRetSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "Bool(FALSE)");
    // The zoom call returned success with the given FALSE, yet the window is still at 150: a given
    // answer replaces the work of the call as well as its result.
    EXPECT_EQ(Snapshot(host), before);
}

TEST_F(Refusals, AnAnswerGivenOwnsMemoryOfItsOwn)
{
    {
        // Owns the text and the area list used below and is destroyed at the end of the block. The
        // calls after it pass only if the host copied the contents and not just the records.
        Values gone;
        host.AnswerNext(kFnGetName, *gone.Str("D:\\OTHER.XLL"));
        // Rows 1 to 2 and columns 3 to 4 come back as R2C4:R3C5, and the single cell at 5, 5 as
        // R6C6. Two areas show that the whole list is copied, not just its first entry.
        host.AnswerNext(kFnSelection, *gone.Ref(9, {Rows(1, 2, 3, 4), Rows(5, 5, 5, 5)}));
        ValueRecord sheetOnly = Fresh();
        sheetOnly.type = kTypeRef;
        sheetOnly.value.sheetRef.sheetId = 7;
        host.AnswerNext(kFnSheetId, sheetOnly);
    } // the records and what they pointed at are gone
    ValueRecord name = Fresh();
    ValueRecord selection = Fresh();
    ValueRecord id = Fresh();
    ASSERT_EQ(Call(kFnGetName, &name), kRetSuccess);
    ASSERT_EQ(Call(kFnSelection, &selection), kRetSuccess);
    ASSERT_EQ(Call(kFnSheetId, &id), kRetSuccess);
    EXPECT_EQ(sheet::FormatValue(&name), "Str(\"D:\\\\OTHER.XLL\")");
    EXPECT_EQ(sheet::FormatValue(&selection), "Ref(9, R2C4:R3C5 R6C6)");
    EXPECT_EQ(sheet::FormatValue(&id), "Ref(7, null)");
    // Two, although three answers were fetched: the sheet id has no area list, so there is nothing
    // to count.
    EXPECT_EQ(host.LiveAnswers(), 2u);
    Free(name);
    Free(selection);
    Free(id);
    EXPECT_EQ(host.LiveAnswers(), 0u);
    EXPECT_TRUE(host.FreeErrors().empty());
}

TEST_F(Refusals, AnAnswerGivenWaitsForACallThatPassesTheChecks)
{
    // Both wait for the same function, and the refusal goes first whatever the order of the
    // requests. After it the operand count and then the operand itself are checked, and the given
    // answer survives all three failures until a valid call takes it.
    host.RefuseNext(kCmdZoom);
    host.AnswerNext(kCmdZoom, *values.Bool(0));
    ValueRecord result = Fresh();
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), sheet::kRetFailed);
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60), values.Int(60)}), sheet::kRetInvalidCount);
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Raw(kTypeStr)}), sheet::kRetInvalidOperand);
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), kRetSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "Bool(FALSE)");
    // That call took the given answer, so the zoom of 60 it asked for was not applied. The next
    // one finds no answer waiting and is served.
    EXPECT_EQ(host.ActiveWindow().zoom, 150);
    EXPECT_EQ(Call(kCmdZoom, &result, {values.Int(60)}), kRetSuccess);
    EXPECT_EQ(host.ActiveWindow().zoom, 60);
}

TEST_F(Refusals, AnAnswerGivenMustBeOneTheHostCouldGive)
{
    // The first two requests fail because of the function: kFnFree gives no answers, and 0x1234 is
    // unknown. The others fail because of the record: a text without a pointer, a reference to a
    // list of no areas, and a type the host does not know.
    EXPECT_THROW(host.AnswerNext(kFnFree, *values.Num(1)), std::invalid_argument);
    EXPECT_THROW(host.AnswerNext(0x1234, *values.Num(1)), std::invalid_argument);
    EXPECT_THROW(host.AnswerNext(kFnGetName, *values.Raw(kTypeStr)), std::invalid_argument);
    EXPECT_THROW(host.AnswerNext(kFnSelection, *values.Ref(1, {})), std::invalid_argument);
    EXPECT_THROW(host.AnswerNext(kFnSelection, *values.Raw(0x7777)), std::invalid_argument);
    ValueRecord result = Fresh();
    EXPECT_EQ(Call(kFnGetWindow, &result, {values.Int(25)}), kRetSuccess);
    EXPECT_EQ(sheet::FormatValue(&result), "Num(150)");
}

// Inherits the filled host, so that a rejected call which still changed something would show in
// the snapshot.
class BadOperands : public Refusals {};

TEST_F(BadOperands, AWrongCountAnswersInvalidCount)
{
    // Mixes counts just outside a function's own range with ones no function accepts: negative
    // ones and 31, which is too many even for kFnFree. The last, -32768, is the lowest int16_t and
    // has no positive counterpart in that type.
    const struct {
        uint16_t function;
        int16_t count;
    } cases[] = {
        {kCmdZoom, 2},           {kFnGetWindow, 0},  {kFnGetWindow, 3}, {kFnRegister, 7},
        {kFnSelection, 1},       {kFnActiveCell, 1}, {kCmdSelect, 3},   {kCmdMessage, 0},
        {kCmdMessage, 3},        {kFnSetName, 0},    {kFnSetName, 3},   {kFnCoerce, 0},
        {kFnCoerce, 3},          {kFnSheetId, 2},    {kFnGetHwnd, 1},   {kFnGetName, 1},
        {kCmdSelectLastCell, 1}, {kCmdZoom, -1},     {kCmdZoom, 31},    {kFnFree, 31},
        {kFnSelection, -32768},
    };
    const std::string before = Snapshot(host);
    for (const auto &c : cases) {
        SCOPED_TRACE(sheet::FunctionName(c.function) + " with " + std::to_string(c.count));
        // A negative count would become a huge size if converted directly, so it gets an empty
        // array. The host must reject the count before it reads any operand.
        std::vector<ValueRecord *> operands(c.count > 0 ? c.count : 0);
        for (ValueRecord *&operand : operands) {
            operand = values.Int(25);
        }
        ValueRecord result = Fresh();
        // Goes to Excel4v directly because the count has to be free to disagree with the array.
        EXPECT_EQ(Excel4v(c.function, &result, c.count, operands.data()), sheet::kRetInvalidCount);
        EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
        EXPECT_EQ(Snapshot(host), before);
    }
}

// Every function in the table is served, and held to the operand counts its
// entry gives: at the fewest and the most the count is never what is wrong.
TEST_F(BadOperands, EachFunctionTakesTheCountsItsTableEntryGives)
{
    for (const HostFunction &function : sheet::kFunctions) {
        SCOPED_TRACE(function.name);
        // Integers are the wrong type for some functions, so a call may well fail on its operands.
        // The checks below therefore rule out two codes and do not ask for success. The null
        // result keeps the calls from leaving live answers.
        const auto callWith = [&](int16_t count) {
            std::vector<ValueRecord *> operands(static_cast<size_t>(count));
            for (ValueRecord *&operand : operands) {
                operand = values.Int(1);
            }
            return Excel4v(function.code, nullptr, count, operands.data());
        };
        // For kFnGetWindow, which takes one or two operands, the counts 1 and 2 are tried here,
        // then 0 and 3 below, both of which must be rejected.
        for (int16_t count : {function.fewestOperands, function.mostOperands}) {
            int16_t code = callWith(count);
            EXPECT_NE(code, sheet::kRetInvalidFunction) << "with " << count;
            EXPECT_NE(code, sheet::kRetInvalidCount) << "with " << count;
        }
        // With a minimum of 0 there is no smaller count to try; 0 - 1 would test a negative count
        // instead.
        if (function.fewestOperands > 0) {
            EXPECT_EQ(callWith(static_cast<int16_t>(function.fewestOperands - 1)),
                      sheet::kRetInvalidCount);
        }
        EXPECT_EQ(callWith(static_cast<int16_t>(function.mostOperands + 1)),
                  sheet::kRetInvalidCount);
    }
}

TEST_F(BadOperands, AWrongTypeAnswersInvalidOperand)
{
    // Types are matched strictly: a message flag must be a logical, so the integer 1 is rejected.
    // A null pointer counts as a missing operand, which fails here because the flag and the window
    // question are required.
    const struct {
        const char *name;
        uint16_t function;
        std::vector<ValueRecord *> operands;
    } cases[] = {
        {"zoom by text", kCmdZoom, {values.Str("150")}},
        {"zoom by an error value", kCmdZoom, {values.Err(15)}},
        {"zoom by a reference", kCmdZoom, {values.SRef(Rows(0, 0, 0, 0))}},
        {"a window question as text", kFnGetWindow, {values.Str("25")}},
        {"a window question left out", kFnGetWindow, {values.Missing()}},
        {"a window named by a number", kFnGetWindow, {values.Int(25), values.Num(1)}},
        {"select a number", kCmdSelect, {values.Num(3)}},
        {"a message flag as a number", kCmdMessage, {values.Int(1), values.Str("x")}},
        {"a message flag left out", kCmdMessage, {nullptr, values.Str("x")}},
        {"a message as a number", kCmdMessage, {values.Bool(1), values.Num(5)}},
        {"a name as a number", kFnSetName, {values.Num(5)}},
        {"a sheet named by a number", kFnSheetId, {values.Int(1)}},
    };
    const std::string before = Snapshot(host);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ValueRecord result = Fresh();
        EXPECT_EQ(Call(c.function, &result, c.operands), sheet::kRetInvalidOperand);
        EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
        EXPECT_EQ(Snapshot(host), before);
    }
}

TEST_F(BadOperands, AMalformedRecordAnswersInvalidOperandWhereverItGoes)
{
    // Its first area is valid and its second ends at row 16384, one past the last zero-based row.
    // A host that checked areas while selecting them would have acted on the first before it met
    // the second.
    ValueRecord *mixed = values.Ref(1, {Rows(0, 0, 0, 0), Rows(0, 16384, 0, 0)});
    // A local reference has room for one area, so counts of 0 and 2 are both malformed. A type
    // must be exactly one known value: two types combined, a number with an extra flag bit, and 0
    // are all turned away.
    const struct {
        const char *name;
        ValueRecord *operand;
    } cases[] = {
        {"text without its pointer", values.Raw(kTypeStr)},
        {"a reference without its list", values.Raw(kTypeRef)},
        {"a list without areas", values.Ref(1, {})},
        {"a row beyond the sheet", values.Ref(1, {Rows(0, 16384, 0, 0)})},
        {"a bad area after a good one", mixed},
        {"rows the wrong way round", values.Ref(1, {Rows(5, 4, 0, 0)})},
        {"columns the wrong way round", values.Ref(1, {Rows(0, 0, 5, 4)})},
        {"a local reference counting no area", values.SRef(Rows(0, 0, 0, 0), 0)},
        {"a local reference counting two", values.SRef(Rows(0, 0, 0, 0), 2)},
        {"a local reference beyond the sheet", values.SRef(Rows(65535, 65535, 0, 0))},
        {"a type the host does not know", values.Raw(0x7777)},
        {"two types at once", values.Raw(kTypeNum | kTypeStr)},
        {"a type with a memory flag", values.Raw(0x1000 | kTypeNum)},
        {"no type", values.Raw(0)},
    };
    const std::string before = Snapshot(host);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Places the malformed record first, second and eighth, behind operands that are valid.
        // Setting a name or registering must therefore check every operand before it acts on the
        // earlier ones.
        const std::vector<std::pair<uint16_t, std::vector<ValueRecord *>>> calls = {
            {kCmdSelect, {c.operand}},
            {kCmdSelect, {values.SRef(Rows(2, 5, 1, 3)), c.operand}},
            {kCmdZoom, {c.operand}},
            {kFnCoerce, {c.operand}},
            {kFnSetName, {values.Str("Kept"), c.operand}},
            {kFnRegister,
             {values.Str("A.XLL"), values.Str("E"), values.Str("A"), values.Str("E"),
              values.Str(""), values.Str("1"), values.Str(""), c.operand}},
        };
        for (const auto &[function, operands] : calls) {
            SCOPED_TRACE(sheet::FunctionName(function));
            ValueRecord result = Fresh();
            EXPECT_EQ(Call(function, &result, operands), sheet::kRetInvalidOperand);
            EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
            EXPECT_EQ(Snapshot(host), before);
        }
    }
}

TEST_F(BadOperands, NullPointersAreMissingOperandsAndResults)
{
    // With its operand missing, the zoom is worked out from the selection, so the 29 expected
    // below depends on these 100 rows in one column.
    host.ActiveWindow().selection = {Rows(0, 99, 0, 0)};
    // A null array of operands: each one is missing.
    EXPECT_EQ(Excel4v(kCmdZoom, nullptr, 1, nullptr), kRetSuccess);
    EXPECT_EQ(host.ActiveWindow().zoom, 29);
    ValueRecord result = Fresh();
    // Missing is not the same as acceptable: the message flag and the window question have no
    // default, while kFnFree skips what is missing.
    EXPECT_EQ(Excel4v(kCmdMessage, &result, 2, nullptr), sheet::kRetInvalidOperand);
    EXPECT_EQ(Excel4v(kFnGetWindow, &result, 1, nullptr), sheet::kRetInvalidOperand);
    EXPECT_EQ(Excel4v(kFnFree, &result, 3, nullptr), kRetSuccess);
    // Both operands missing means the selection stays as it is, and the call still succeeds.
    EXPECT_EQ(Excel4v(kCmdSelect, nullptr, 2, nullptr), kRetSuccess);
    EXPECT_EQ(host.ActiveWindow().selection, std::vector<Area>{Rows(0, 99, 0, 0)});
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(BadOperands, AnUnknownFunctionAnswersInvalidFunction)
{
    const std::string before = Snapshot(host);
    for (uint16_t function : {0x0000, 0x0001, 0x4001, 0x8000, 0xFFFF}) {
        SCOPED_TRACE(sheet::FunctionName(function));
        ValueRecord result = Fresh();
        EXPECT_EQ(Call(function, &result, {values.Int(1)}), sheet::kRetInvalidFunction);
        EXPECT_EQ(sheet::FormatValue(&result), "Err(15)");
        // Unknown functions are logged under the code that was passed. The snapshot still matches
        // although the log has grown, so the log is not part of what Snapshot compares.
        EXPECT_EQ(host.Log().back().function, function);
        EXPECT_EQ(Snapshot(host), before);
    }
}

} // namespace
} // namespace sheet_test
