// Registered commands and defined names (REGISTER, SET.NAME), and the calls
// only an add-in makes: xlCoerce, xlSheetId, xlGetName and xlGetHwnd.
#include "sheet_test_support.h"

#include <cmath>
#include <limits>
#include <string>

namespace sheet_test {
namespace {

// Fixture for REGISTER and SET.NAME. The order of the operands matters to the tests that replace
// one by its index: module, procedure, type text, function text, argument text, macro type,
// category, shortcut.
class NameCalls : public HostTest {
protected:
    // The eight operands the add-in registers its command with.
    std::vector<ValueRecord *> Registration(const std::string &module, const std::string &name)
    {
        // The name goes in twice, as procedure and as function text, so the name the host defines
        // equals the procedure.
        return {values.Str(module), values.Str(name), values.Str("A"), values.Str(name),
                values.Str(""),     values.Str("1"),  values.Str(""),  values.Str("")};
    }
};

TEST_F(NameCalls, RegisterRecordsTheCommandAndNamesIt)
{
    ValueRecord answer = Fresh();
    ASSERT_EQ(Call(kFnRegister, &answer, Registration("C:\\XL\\TAVIXL.XLL", "ZoomEntry")),
              kRetSuccess);
    ASSERT_EQ(host.Registrations().size(), 1u);
    const sheet::Registration &entry = host.Registrations()[0];
    EXPECT_EQ(entry.module, "C:\\XL\\TAVIXL.XLL");
    EXPECT_EQ(entry.procedure, "ZoomEntry");
    EXPECT_EQ(entry.typeText, "A");
    EXPECT_EQ(entry.functionText, "ZoomEntry");
    EXPECT_EQ(entry.argumentText, "");
    EXPECT_EQ(entry.macroType, "1");
    EXPECT_EQ(entry.category, "");
    EXPECT_EQ(entry.shortcut, "");
    EXPECT_EQ(entry.uses, 1);
    ASSERT_EQ(answer.type, kTypeNum);
    // The caller gets the register id as a plain number, the same id the host keeps in its entry.
    EXPECT_EQ(answer.value.number, entry.id);
    // The hidden name stands for the register id, whatever its case.
    EXPECT_TRUE(host.HasName("ZoomEntry"));
    EXPECT_TRUE(host.HasName("ZOOMENTRY"));
    // Looks the name up in small letters though it was registered as "ZoomEntry": the map itself
    // compares without regard to case, not just HasName.
    ASSERT_EQ(host.Names().count("zoomentry"), 1u);
    // A name's value is kept as text. The cast to long matters because to_string of a double 1
    // would give "1.000000" and not "1".
    EXPECT_EQ(host.Names().find("zoomentry")->second, std::to_string(static_cast<long>(entry.id)));
    // A number holds no host memory, so the caller owes no xlFree for this answer.
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(NameCalls, RegisteringAgainCountsUpAndKeepsTheId)
{
    ValueRecord first = Fresh();
    ValueRecord second = Fresh();
    ValueRecord other = Fresh();
    ASSERT_EQ(Call(kFnRegister, &first, Registration("A.XLL", "Entry")), kRetSuccess);
    // The module differs from the first in case alone and the procedure is the same, so this
    // counts as the same command: its uses go to 2 and the first id is answered again. The next
    // call has the same module but another procedure, and gets an entry and an id of its own.
    ASSERT_EQ(Call(kFnRegister, &second, Registration("a.xll", "Entry")), kRetSuccess);
    ASSERT_EQ(Call(kFnRegister, &other, Registration("A.XLL", "Other")), kRetSuccess);
    ASSERT_EQ(host.Registrations().size(), 2u);
    EXPECT_EQ(host.Registrations()[0].uses, 2);
    EXPECT_EQ(second.value.number, first.value.number);
    EXPECT_NE(other.value.number, first.value.number);
}

TEST_F(NameCalls, RegisterTakesNumbersAndOmissionsWhereTheHostAllowsThem)
{
    // Ten operands with a gap or a number where text is usual. Missing and null both end up as
    // empty text, as functionText and shortcut show, and the numbers 2 and 14 are stored as the
    // texts "2" and "14". The help text and the number after the shortcut are accepted too. The
    // null result record shows that a caller may decline the id.
    ASSERT_EQ(Call(kFnRegister, nullptr,
                   {values.Str("A.XLL"), values.Str("Entry"), values.Str("A"), values.Missing(),
                    values.Missing(), values.Num(2), values.Int(14), nullptr, values.Str("help"),
                    values.Num(3)}),
              kRetSuccess)
        << LastLine();
    ASSERT_EQ(host.Registrations().size(), 1u);
    const sheet::Registration &entry = host.Registrations()[0];
    EXPECT_EQ(entry.functionText, "");
    EXPECT_EQ(entry.macroType, "2");
    EXPECT_EQ(entry.category, "14");
    EXPECT_EQ(entry.shortcut, "");
    EXPECT_TRUE(host.Names().empty()); // no function text, no name
}

TEST_F(NameCalls, RegisterRefusesOperandsItCannotRegister)
{
    // Replaces one operand in a registration that would otherwise succeed, so a refusal can be put
    // down to that operand.
    auto with = [this](size_t index, ValueRecord *operand) {
        std::vector<ValueRecord *> operands = Registration("A.XLL", "Entry");
        operands[index] = operand;
        return operands;
    };
    std::vector<ValueRecord *> seven = Registration("A.XLL", "Entry");
    seven.pop_back();
    // The codes tell three kinds of refusal apart: too few operands, an operand of a type the host
    // won't take in that place, and text of the right type that can't be used, such as an empty
    // module or a function text with a blank in it.
    const struct {
        const char *name;
        std::vector<ValueRecord *> operands;
        int16_t code;
    } cases[] = {
        {"seven operands", seven, sheet::kRetInvalidCount},
        {"a module that is a number", with(0, values.Int(1)), sheet::kRetInvalidOperand},
        {"a missing procedure", with(1, values.Missing()), sheet::kRetInvalidOperand},
        {"a missing type text", with(2, nullptr), sheet::kRetInvalidOperand},
        {"a macro type that is a logical", with(5, values.Bool(1)), sheet::kRetInvalidOperand},
        {"a function text that is a number", with(3, values.Num(1)), sheet::kRetInvalidOperand},
        {"a shortcut that is a reference", with(7, values.SRef(Rows(0, 0, 0, 0))),
         sheet::kRetInvalidOperand},
        {"an empty module", with(0, values.Str("")), sheet::kRetFailed},
        {"an empty procedure", with(1, values.Str("")), sheet::kRetFailed},
        {"a function text that is no name", with(3, values.Str("two words")), sheet::kRetFailed},
    };
    // Taken once, before the first case. Comparing with it after each case shows that a refused
    // registration leaves no trace, and that no case disturbs the next.
    const std::string before = Snapshot(host);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ValueRecord answer = Fresh();
        EXPECT_EQ(Call(kFnRegister, &answer, c.operands), c.code);
        EXPECT_EQ(sheet::FormatValue(&answer), "Err(15)");
        EXPECT_EQ(Snapshot(host), before);
    }
}

TEST_F(NameCalls, SetNameWithTheNameAloneDeletesIt)
{
    ASSERT_EQ(Call(kFnRegister, nullptr, Registration("A.XLL", "ZoomEntry")), kRetSuccess);
    // The steps run in this order on one host, and each starts from what the last one left.
    // Deleting a name that is already gone is no failed call: the code is still success, and the
    // logical FALSE reports it.
    const struct {
        const char *name;
        std::vector<ValueRecord *> operands;
        const char *answer;
        bool defined; // afterwards
    } steps[] = {
        {"deleting the registered name", {values.Str("ZoomEntry")}, "Bool(TRUE)", false},
        {"deleting it again", {values.Str("ZoomEntry")}, "Bool(FALSE)", false},
        {"defining it", {values.Str("ZoomEntry"), values.Num(7)}, "Bool(TRUE)", true},
        {"deleting it in other letters, value missing",
         {values.Str("zoomENTRY"), values.Missing()},
         "Bool(TRUE)",
         false},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.name);
        ValueRecord answer = Fresh();
        EXPECT_EQ(Call(kFnSetName, &answer, step.operands), kRetSuccess);
        EXPECT_EQ(sheet::FormatValue(&answer), step.answer);
        // Asks with the first spelling even after the delete in other letters, so that delete must
        // have found the same name.
        EXPECT_EQ(host.HasName("ZoomEntry"), step.defined);
    }
    EXPECT_EQ(host.Registrations().size(), 1u); // the command stays registered
}

TEST_F(NameCalls, SetNameDefinesANameWithItsValue)
{
    // The id comes from the host, so the external reference below names the new sheet whatever
    // number it was given.
    uint32_t second = host.AddSheet("Sheet2").Id();
    // A value is stored as the text of its content: a logical as TRUE, an error value as its cell
    // text. A local reference gains the name of the active sheet, Sheet1. With several areas the
    // sheet is written once, before the first, and a comma parts the areas: "Sheet2!R5C2,R1C1".
    const struct {
        const char *name;
        ValueRecord *value;
        const char *text;
    } cases[] = {
        {"a number", values.Num(99.5), "99.5"},
        {"an integer", values.Int(-3), "-3"},
        {"text", values.Str("hello"), "hello"},
        {"a logical", values.Bool(1), "TRUE"},
        {"an error value", values.Err(sheet::kErrNotAvailable), "#N/A"},
        {"a local reference, made absolute", values.SRef(Rows(0, 2, 0, 1)), "Sheet1!R1C1:R3C2"},
        {"a reference on another sheet", values.Ref(second, {Rows(4, 4, 1, 1), Rows(0, 0, 0, 0)}),
         "Sheet2!R5C2,R1C1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ValueRecord answer = Fresh();
        // The same name is set in each case, so from the second on the call redefines it. That is
        // why a single name is left at the end.
        EXPECT_EQ(Call(kFnSetName, &answer, {values.Str("Kept"), c.value}), kRetSuccess);
        EXPECT_EQ(sheet::FormatValue(&answer), "Bool(TRUE)");
        ASSERT_TRUE(host.HasName("kept"));
        // Set as "Kept", asked for as "kept" and found as "KEPT": the spelling plays no part in
        // finding a name.
        EXPECT_EQ(host.Names().find("KEPT")->second, c.text);
    }
    EXPECT_EQ(host.Names().size(), 1u);
}

TEST_F(NameCalls, SetNameAnswersFalseForWhatCannotBeDefined)
{
    // These operands have acceptable types but contents that can't be defined, so the call
    // succeeds and answers FALSE. A caller that checks the return code alone would miss the
    // failure.
    const struct {
        const char *name;
        std::vector<ValueRecord *> operands;
    } cases[] = {
        {"an empty name", {values.Str(""), values.Num(1)}},
        {"a name starting with a digit", {values.Str("1st"), values.Num(1)}},
        {"a name with a blank", {values.Str("my name"), values.Num(1)}},
        {"a reference to a sheet the workbook lacks",
         {values.Str("Far"), values.Ref(999, {Rows(0, 0, 0, 0)})}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ValueRecord answer = Fresh();
        EXPECT_EQ(Call(kFnSetName, &answer, c.operands), kRetSuccess);
        EXPECT_EQ(sheet::FormatValue(&answer), "Bool(FALSE)");
        EXPECT_TRUE(host.Names().empty());
    }
    ValueRecord answer = Fresh();
    // A name of the wrong type, or none, is a malformed call instead, and fails through the return
    // code.
    EXPECT_EQ(Call(kFnSetName, &answer, {values.Int(1)}), sheet::kRetInvalidOperand);
    EXPECT_EQ(Call(kFnSetName, &answer, {values.Missing(), values.Num(1)}),
              sheet::kRetInvalidOperand);
}

class AddinCalls : public HostTest {};

TEST_F(AddinCalls, CoerceConvertsToATypeTheMaskAccepts)
{
    // The new sheet doesn't become the active one, so the cells set next go to the first sheet.
    // The check of id 1 below holds this fast.
    sheet::Sheet &other = host.AddSheet("Data");
    // Cells are given as text, and the coerced value takes its type from what the text looks like:
    // "42" answers Num(42), "true" a logical, "#DIV/0!" Err(7), and "Total" stays text.
    host.ActiveSheet().SetValue({0, 0}, "42");
    host.ActiveSheet().SetValue({0, 1}, "Total");
    host.ActiveSheet().SetValue({0, 2}, "true");
    host.ActiveSheet().SetValue({0, 3}, "#DIV/0!");
    // At 256 characters the text is longer than a value can carry, so coercing this cell must fail
    // rather than cut it short.
    host.ActiveSheet().SetValue({0, 4}, std::string(256, 'w'));
    other.SetValue({3, 3}, "7.5");
    ASSERT_EQ(host.ActiveSheet().Id(), 1u); // as the references below name it
    const uint16_t kInt = kTypeInt;
    // A mark for the test loop, which then passes one operand. It has to differ from 0, which is a
    // real mask that allows no type and makes the call fail.
    const uint16_t kNoMask = 0xFFFF; // the second operand left out
    // NaN compares false with both limits of a range, so a check that merely looks for too large
    // or too small would let it through to an undefined conversion.
    const double notANumber = std::numeric_limits<double>::quiet_NaN();
    // Integers are cut toward zero before the range matters: 32767.9 fits as 32767, while 32768
    // fails. A type the mask already allows is kept, so Int(5) stays Int under Num and Int, but
    // the text "5" must convert and becomes Num, which is tried first. An empty cell gives Nil
    // without a mask and 0 as a number, whereas empty text as a number fails. Several cells fail
    // without a mask, yet with a mask for a number they give the top left cell.
    const struct {
        const char *name;
        ValueRecord *source;
        uint16_t mask;
        int16_t code;
        std::string answer;
    } cases[] = {
        {"an integer stays", values.Int(1), kInt, kRetSuccess, "Int(1)"},
        {"a number becomes an integer", values.Num(2), kInt, kRetSuccess, "Int(2)"},
        {"toward zero", values.Num(2.9), kInt, kRetSuccess, "Int(2)"},
        {"toward zero below it", values.Num(-2.9), kInt, kRetSuccess, "Int(-2)"},
        {"the largest integer", values.Num(32767.9), kInt, kRetSuccess, "Int(32767)"},
        {"the smallest integer", values.Num(-32768), kInt, kRetSuccess, "Int(-32768)"},
        {"beyond 16 bits", values.Num(32768), kInt, sheet::kRetFailed, "Err(15)"},
        {"below 16 bits", values.Num(-32769), kInt, sheet::kRetFailed, "Err(15)"},
        {"not a number", values.Num(notANumber), kInt, sheet::kRetFailed, "Err(15)"},
        {"a logical as an integer", values.Bool(1), kInt, kRetSuccess, "Int(1)"},
        {"digits as an integer", values.Str("12"), kInt, kRetSuccess, "Int(12)"},
        {"words as an integer", values.Str("abc"), kInt, sheet::kRetFailed, "Err(15)"},
        {"empty text as a number", values.Str(""), kTypeNum, sheet::kRetFailed, "Err(15)"},
        {"an integer as a number", values.Int(-7), kTypeNum, kRetSuccess, "Num(-7)"},
        {"a number as text", values.Num(99.5), kTypeStr, kRetSuccess, "Str(\"99.5\")"},
        {"a logical as text", values.Bool(0), kTypeStr, kRetSuccess, "Str(\"FALSE\")"},
        {"text as a logical", values.Str("True"), kTypeBool, kRetSuccess, "Bool(TRUE)"},
        {"a number as a logical", values.Num(0.5), kTypeBool, kRetSuccess, "Bool(TRUE)"},
        {"an error value converts to nothing", values.Err(15), kTypeNum, sheet::kRetFailed,
         "Err(15)"},
        {"an error value stays one", values.Err(42), kTypeErr, kRetSuccess, "Err(42)"},
        {"the first type the mask allows", values.Str("5"), kTypeNum | kTypeInt, kRetSuccess,
         "Num(5)"},
        {"a type already allowed stays", values.Int(5), kTypeNum | kTypeInt, kRetSuccess, "Int(5)"},
        {"a mask that allows nothing", values.Num(1), 0, sheet::kRetFailed, "Err(15)"},
        {"no mask keeps a value", values.Num(3.25), kNoMask, kRetSuccess, "Num(3.25)"},
        {"a cell's number", values.SRef(Rows(0, 0, 0, 0)), kNoMask, kRetSuccess, "Num(42)"},
        {"a cell's number as an integer", values.SRef(Rows(0, 0, 0, 0)), kInt, kRetSuccess,
         "Int(42)"},
        {"a cell's text", values.Ref(1, {Rows(0, 0, 1, 1)}), kNoMask, kRetSuccess,
         "Str(\"Total\")"},
        {"a cell's logical", values.SRef(Rows(0, 0, 2, 2)), kNoMask, kRetSuccess, "Bool(TRUE)"},
        {"a cell's error value", values.SRef(Rows(0, 0, 3, 3)), kNoMask, kRetSuccess, "Err(7)"},
        {"an empty cell", values.SRef(Rows(5, 5, 5, 5)), kNoMask, kRetSuccess, "Nil"},
        {"an empty cell as a number", values.SRef(Rows(5, 5, 5, 5)), kTypeNum, kRetSuccess,
         "Num(0)"},
        {"a cell on another sheet", values.Ref(other.Id(), {Rows(3, 3, 3, 3)}), kNoMask,
         kRetSuccess, "Num(7.5)"},
        {"a cell on a sheet that is not there", values.Ref(999, {Rows(0, 0, 0, 0)}), kNoMask,
         sheet::kRetFailed, "Err(15)"},
        {"a text too long for a value", values.SRef(Rows(0, 0, 4, 4)), kNoMask, sheet::kRetFailed,
         "Err(15)"},
        {"several cells make no single value", values.SRef(Rows(0, 1, 0, 1)), kNoMask,
         sheet::kRetFailed, "Err(15)"},
        {"several cells give the top left one", values.SRef(Rows(0, 1, 0, 1)), kTypeNum,
         kRetSuccess, "Num(42)"},
        {"a local reference stays one", values.SRef(Rows(0, 1, 0, 1)), kTypeSRef, kRetSuccess,
         "SRef(R1C1:R2C2)"},
        {"a local reference made external", values.SRef(Rows(0, 1, 0, 1)), kTypeRef, kRetSuccess,
         "Ref(1, R1C1:R2C2)"},
        {"an external reference made local", values.Ref(1, {Rows(2, 2, 0, 0)}), kTypeSRef,
         kRetSuccess, "SRef(R3C1)"},
        {"an empty value as text", values.Nil(), kTypeStr, kRetSuccess, "Str(\"\")"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ValueRecord answer = Fresh();
        std::vector<ValueRecord *> operands{c.source};
        if (c.mask != kNoMask) {
            // The mask travels as an integer value because the host refuses a number in this
            // place, as a later test shows.
            operands.push_back(values.Int(static_cast<int16_t>(c.mask)));
        }
        EXPECT_EQ(Call(kFnCoerce, &answer, operands), c.code);
        EXPECT_EQ(sheet::FormatValue(&answer), c.answer);
        // Text and external references point at memory the host allocated for the answer, so they
        // must be handed back before the next case. The other answers, a local reference among
        // them, fit in the record, and the zero count after the block proves that they leave
        // nothing behind.
        if (answer.type == kTypeStr || answer.type == kTypeRef) {
            EXPECT_EQ(host.LiveAnswers(), 1u);
            Free(answer);
        }
        EXPECT_EQ(host.LiveAnswers(), 0u);
    }
    EXPECT_TRUE(host.FreeErrors().empty());
}

TEST_F(AddinCalls, CoerceOfAnExternalReferenceAnswersAListOfItsOwn)
{
    ValueRecord *source = values.Ref(1, {Rows(0, 0, 0, 0), Rows(2, 3, 4, 5)});
    ValueRecord answer = Fresh();
    ASSERT_EQ(Call(kFnCoerce, &answer, {source, values.Int(kTypeRef)}), kRetSuccess);
    ASSERT_EQ(answer.type, kTypeRef);
    // The answer needs its own list: were it the source's, the Free below would hand the host
    // memory that belongs to the test.
    EXPECT_NE(answer.value.sheetRef.areas, source->value.sheetRef.areas);
    // Both areas come over, in their order; an external reference isn't cut down to its first
    // area.
    EXPECT_EQ(sheet::FormatValue(&answer), "Ref(1, R1C1 R3C5:R4C6)");
    EXPECT_EQ(host.LiveAnswers(), 1u);
    Free(answer);
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(AddinCalls, CoerceReadsTheAddInManagersAction)
{
    // The add-in manager passes its action as an integer or a number.
    const struct {
        ValueRecord *action;
        int16_t integer;
    } cases[] = {{values.Int(1), 1}, {values.Num(1), 1}, {values.Num(2), 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(sheet::FormatValue(c.action));
        ValueRecord coerced = Fresh();
        // Uses Excel4 itself, with the count written out, as an add-in would make the call. The 2
        // must match the operands that follow, since a variadic function can't check it.
        EXPECT_EQ(Excel4(kFnCoerce, &coerced, 2, c.action, values.Int(kTypeInt)), kRetSuccess);
        EXPECT_EQ(coerced.type, kTypeInt);
        EXPECT_EQ(coerced.value.integer, c.integer);
    }
}

TEST_F(AddinCalls, CoerceWantsASourceAndAnIntegerMask)
{
    ValueRecord answer = Fresh();
    // A source passed as Missing and one passed as a null pointer are refused alike; coerce has no
    // default to fall back on.
    EXPECT_EQ(Call(kFnCoerce, &answer, {values.Missing(), values.Int(kTypeInt)}),
              sheet::kRetInvalidOperand);
    EXPECT_EQ(Call(kFnCoerce, &answer, {nullptr}), sheet::kRetInvalidOperand);
    // The mask has the right amount but the wrong type: a Num is refused even where its value
    // equals kTypeInt.
    EXPECT_EQ(Call(kFnCoerce, &answer, {values.Num(1), values.Num(kTypeInt)}),
              sheet::kRetInvalidOperand);
    EXPECT_EQ(Call(kFnCoerce, &answer, {values.Num(1), values.Str("Int")}),
              sheet::kRetInvalidOperand);
    EXPECT_EQ(sheet::FormatValue(&answer), "Err(15)");
}

TEST_F(AddinCalls, SheetIdAnswersASheetWithoutAreas)
{
    uint32_t second = host.AddSheet("Sheet2").Id();
    // An operand left out and one passed as Missing both mean the active sheet. A name may carry
    // its book in brackets, and then the book must match too. The id is 0 in the failing cases,
    // where the loop doesn't compare it.
    const struct {
        const char *name;
        std::vector<ValueRecord *> operands;
        int16_t code;
        uint32_t id;
    } cases[] = {
        {"the active sheet", {}, kRetSuccess, 1},
        {"the active sheet, operand missing", {values.Missing()}, kRetSuccess, 1},
        {"a sheet by name", {values.Str("Sheet2")}, kRetSuccess, second},
        {"a sheet by its book and name", {values.Str("[Book1]Sheet2")}, kRetSuccess, second},
        {"in other letters", {values.Str("[BOOK1]sheet2")}, kRetSuccess, second},
        {"a sheet that is not there", {values.Str("Sheet9")}, sheet::kRetFailed, 0},
        {"another book", {values.Str("[Book2]Sheet2")}, sheet::kRetFailed, 0},
        {"a number", {values.Num(1)}, sheet::kRetInvalidOperand, 0},
    };
    ASSERT_EQ(host.ActiveSheet().Id(), 1u);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ValueRecord answer = Fresh();
        EXPECT_EQ(Call(kFnSheetId, &answer, c.operands), c.code);
        if (c.code == kRetSuccess) {
            ASSERT_EQ(answer.type, kTypeRef);
            EXPECT_EQ(answer.value.sheetRef.sheetId, c.id);
            // The answer is an external reference by type but has no list, so type alone doesn't
            // tell whether there is memory to hand back.
            EXPECT_EQ(answer.value.sheetRef.areas, nullptr);
            // Freeing it is allowed and must not count as a mistake, which the check of FreeErrors
            // at the end confirms.
            Free(answer); // optional, and harmless
        } else {
            EXPECT_EQ(sheet::FormatValue(&answer), "Err(15)");
        }
    }
    EXPECT_EQ(host.LiveAnswers(), 0u);
    EXPECT_TRUE(host.FreeErrors().empty());
}

TEST_F(AddinCalls, GetNameAnswersTheCallingModuleInTextOfItsOwn)
{
    host.SetCallingModule("C:\\SHEET\\LIBRARY\\TAVIXL.XLL");
    ValueRecord answer = Fresh();
    ASSERT_EQ(Call(kFnGetName, &answer), kRetSuccess);
    // Each backslash of the path is doubled by FormatValue and again by the C++ literal, so one in
    // the path is written as four here.
    EXPECT_EQ(sheet::FormatValue(&answer), "Str(\"C:\\\\SHEET\\\\LIBRARY\\\\TAVIXL.XLL\")");
    // Names the type and the call of an answer not yet freed, which lets a leak be traced to the
    // call that made it.
    EXPECT_EQ(host.DescribeLiveAnswers(), (std::vector<std::string>{"Str from xlGetName"}));
    Free(answer);
    // Free also clears the pointer in the caller's record, so a later read meets null and not
    // memory that is gone.
    EXPECT_EQ(answer.value.text, nullptr);
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(AddinCalls, GetNameFailsWhenNoAddInIsCalling)
{
    // No calling module is set here: the host starts without one, and then has no name to answer.
    ValueRecord answer = Fresh();
    EXPECT_EQ(Call(kFnGetName, &answer), sheet::kRetFailed);
    EXPECT_EQ(sheet::FormatValue(&answer), "Err(15)");
    EXPECT_EQ(host.LiveAnswers(), 0u);
}

TEST_F(AddinCalls, GetHwndAnswersThe16BitHandle)
{
    // The second handle has its top bit set. In a signed 16-bit integer 0xBEEF reads as -16657, so
    // the handle comes back whole only when the answer is cast to uint16_t, as the last check
    // does.
    for (uint16_t handle : {uint16_t{0x1234}, uint16_t{0xBEEF}}) {
        SCOPED_TRACE(handle);
        host.SetMainWindow(handle);
        ValueRecord answer = Fresh();
        ASSERT_EQ(Call(kFnGetHwnd, &answer), kRetSuccess);
        ASSERT_EQ(answer.type, kTypeInt);
        EXPECT_EQ(static_cast<uint16_t>(answer.value.integer), handle);
    }
}

} // namespace
} // namespace sheet_test
