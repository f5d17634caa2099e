// The log of calls and the text form in which it shows calls and values.
#include "sheet_test_support.h"

#include "sheet/functions.h"

#include <cctype>
#include <limits>
#include <string>
#include <string_view>

namespace sheet_test {
namespace {

// Pins the exact text of FormatValue. The tests below compare whole log lines, so a change in one
// of these forms breaks them as well.
TEST(CallLog, ValuesReadWithTheirTypes)
{
    Values values;
    // A logical other than 0 or 1 is shown by its number, so a record with 2 in it can't pass for
    // TRUE.
    ValueRecord *oddBool = values.Bool(2);
    // The reference has a sheet but no list of areas. Its text "Ref(3, null)" must stay distinct
    // from "Ref(1, empty)", which stands for a list that is there but holds no area.
    ValueRecord *nullRef = values.Raw(kTypeRef);
    nullRef->value.sheetRef.sheetId = 3;
    // Numbers take as many digits as they need to be told apart: 0.1 + 0.2 shows all 17, while
    // 99.9 stays short. Rows takes first row, last row, first column, last column, counted from 0,
    // and the text counts from 1: Rows(0, 2, 0, 1) reads R1C1:R3C2, and a single cell drops the
    // part after the colon. Quotes and backslashes in text are escaped and a newline becomes \x0A,
    // which keeps a logged call on one line.
    const struct {
        ValueRecord *value;
        std::string text;
    } cases[] = {
        {values.Num(99.9), "Num(99.9)"},
        {values.Num(100), "Num(100)"},
        {values.Num(-0.5), "Num(-0.5)"},
        {values.Num(0.1 + 0.2), "Num(0.30000000000000004)"},
        {values.Num(1e20), "Num(1e+20)"},
        {values.Num(std::numeric_limits<double>::infinity()), "Num(inf)"},
        {values.Str("text"), "Str(\"text\")"},
        {values.Str(""), "Str(\"\")"},
        {values.Str("say \"hi\"\\now\n"), "Str(\"say \\\"hi\\\"\\\\now\\x0A\")"},
        {values.Raw(kTypeStr), "Str(null)"},
        {values.Bool(1), "Bool(TRUE)"},
        {values.Bool(0), "Bool(FALSE)"},
        {oddBool, "Bool(2)"},
        {values.Err(15), "Err(15)"},
        {values.Int(25), "Int(25)"},
        {values.Int(-32768), "Int(-32768)"},
        {values.Missing(), "Missing"},
        {values.Nil(), "Nil"},
        {values.SRef(Rows(0, 2, 0, 1)), "SRef(R1C1:R3C2)"},
        {values.SRef(Rows(4, 4, 0, 0)), "SRef(R5C1)"},
        {values.SRef(Rows(0, 0, 0, 0), 2), "SRef[2](R1C1)"},
        {values.Ref(1, {Rows(0, 2, 0, 1), Rows(4, 4, 0, 0)}), "Ref(1, R1C1:R3C2 R5C1)"},
        {values.Ref(7, {Rows(16383, 16383, 255, 255)}), "Ref(7, R16384C256)"},
        {values.Ref(1, {}), "Ref(1, empty)"},
        {nullRef, "Ref(3, null)"},
        {values.Raw(0x1234), "Type(0x1234)"},
        {nullptr, "null"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sheet::FormatValue(c.value), c.text);
    }
}

TEST(CallLog, FunctionsGoByTheirNames)
{
    // Walks the host's own table, so a function added there is checked without a change here.
    for (const HostFunction &function : sheet::kFunctions) {
        SCOPED_TRACE(function.name);
        EXPECT_EQ(sheet::FunctionName(function.code), function.name);
    }
    // A code the host does not serve goes by its number.
    const struct {
        uint16_t function;
        const char *name;
    } unserved[] = {
        {0x4001, "0x4001"},
        {0, "0x0000"},
        {0xFFFF, "0xFFFF"},
    };
    for (const auto &c : unserved) {
        SCOPED_TRACE(c.name);
        // Guards the premise of the case: if the host came to serve this code, FunctionName would
        // rightly give a name, and the comparison below would mislead.
        ASSERT_EQ(sheet::FindFunction(c.function), nullptr);
        EXPECT_EQ(sheet::FunctionName(c.function), c.name);
    }
}

// A script finds a function by its name without regard to case, so no two
// may differ in case alone; and no two may share a code.
TEST(CallLog, EachFunctionHasACodeAndANameOfItsOwn)
{
    const auto lower = [](std::string_view name) {
        std::string text(name);
        for (char &c : text) {
            // The cast to unsigned char is needed because tolower is undefined for a negative char
            // other than EOF.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return text;
    };
    for (size_t i = 0; i < sheet::kFunctions.size(); i++) {
        const HostFunction &one = sheet::kFunctions[i];
        SCOPED_TRACE(one.name);
        EXPECT_FALSE(one.name.empty());
        // The operand bounds must nest: 0 <= fewest <= most <= kMaxOperands. With fewest above
        // most, no count of operands could satisfy both.
        EXPECT_LE(0, one.fewestOperands);
        EXPECT_LE(one.fewestOperands, one.mostOperands);
        EXPECT_LE(one.mostOperands, sheet::kMaxOperands);
        // Starting at i + 1 compares each pair once and keeps a function from being compared with
        // itself.
        for (size_t j = i + 1; j < sheet::kFunctions.size(); j++) {
            const HostFunction &other = sheet::kFunctions[j];
            EXPECT_NE(one.code, other.code) << other.name;
            EXPECT_NE(lower(one.name), lower(other.name)) << other.name;
        }
    }
}

// The record already holds operands and answer as text, so FormatCall has only to join them. An
// empty answer text leaves out the arrow, as in the xlFree case; the number after "=" is the
// return code.
TEST(CallLog, ACallIsOneLine)
{
    const struct {
        sheet::CallRecord call;
        const char *line;
    } cases[] = {
        {{kCmdZoom, {"Int(400)"}, "Bool(TRUE)", 0, {}}, "xlcZoom(Int(400)) -> Bool(TRUE) = 0"},
        {{kCmdMessage, {"Bool(TRUE)", "Str(\"x\")"}, "Bool(TRUE)", 0, {}},
         "xlcMessage(Bool(TRUE), Str(\"x\")) -> Bool(TRUE) = 0"},
        {{kFnSelection, {}, "Ref(1, R1C1)", 0, {}}, "xlfSelection() -> Ref(1, R1C1) = 0"},
        {{kFnFree, {"Ref(1, R1C1)"}, "", 0, {}}, "xlFree(Ref(1, R1C1)) = 0"},
        {{0x4001, {}, "Err(15)", 2, {}}, "0x4001() -> Err(15) = 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(sheet::FormatCall(c.call), c.line);
    }
}

class Logging : public HostTest {};

TEST_F(Logging, EveryCallIsLoggedInOrderAsItWasMade)
{
    ValueRecord result = Fresh();
    ValueRecord selection = Fresh();
    Call(kCmdZoom, &result, {values.Int(150)});
    // A zoom of 9 is refused with code 32. The Num(150) that the window call answers next shows
    // that the refused call left the earlier zoom in place.
    Call(kCmdZoom, &result, {values.Int(9)});
    Call(kFnGetWindow, &result, {values.Int(25)});
    // The selection gets a record of its own because Free needs it intact, while result is
    // overwritten by call after call.
    Call(kFnSelection, &selection);
    Free(selection);
    // Without a result record there is no answer to show, so this line is logged without an arrow
    // although the call succeeds.
    Call(kCmdMessage, nullptr, {values.Bool(1), values.Str("Hi")});
    Call(0x1234, &result);
    std::vector<std::string> lines;
    for (const sheet::CallRecord &call : host.Log()) {
        lines.push_back(sheet::FormatCall(call));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "xlcZoom(Int(150)) -> Bool(TRUE) = 0",
                         "xlcZoom(Int(9)) -> Err(15) = 32",
                         "xlfGetWindow(Int(25)) -> Num(150) = 0",
                         "xlfSelection() -> Ref(1, R1C1) = 0",
                         // The operand as it was given, before the host emptied it.
                         "xlFree(Ref(1, R1C1)) = 0",
                         "xlcMessage(Bool(TRUE), Str(\"Hi\")) = 0",
                         "0x1234() -> Err(15) = 2",
                     }));
    host.ClearLog();
    EXPECT_TRUE(host.Log().empty());
    Call(kFnSheetId, &result);
    EXPECT_EQ(LastLine(), "xlSheetId() -> Ref(1, null) = 0");
}

TEST_F(Logging, WhatFreeIsGivenIsReadOnlyWhenTheHostHasItOut)
{
    ValueRecord answer = Fresh();
    ASSERT_EQ(Call(kFnActiveCell, &answer), kRetSuccess);
    // A plain copy of the record shares the list with answer. After the first Free the copy still
    // points at memory the host has taken back, so the log must not read through it.
    ValueRecord copy = answer;
    Free(answer);
    EXPECT_EQ(LastLine(), "xlFree(Ref(1, R1C1)) = 0");
    Free(copy); // its list is gone
    EXPECT_EQ(LastLine(), "xlFree(Ref(1, unknown memory)) = 0");
    // The text belongs to the test, not to the host, so it is logged as unknown memory. A number
    // points at nothing and can be shown by its value.
    Call(kFnFree, nullptr, {values.Str("mine"), values.Num(2)});
    EXPECT_EQ(LastLine(), "xlFree(Str(unknown memory), Num(2)) = 0");
    // Two errors match the two operands logged as unknown memory; the number adds none.
    EXPECT_EQ(host.FreeErrors().size(), 2u);
}

TEST_F(Logging, RefusedAndMalformedCallsAreLoggedToo)
{
    host.RefuseNext(kFnActiveCell);
    ValueRecord result = Fresh();
    Call(kFnActiveCell, &result);
    EXPECT_EQ(LastLine(), "xlfActiveCell() -> Err(15) = 32");
    // A text record without text and a null operand pointer must both be logged without being read
    // through.
    Call(kCmdSelect, &result, {values.Raw(kTypeStr), nullptr});
    EXPECT_EQ(LastLine(), "xlcSelect(Str(null), null) -> Err(15) = 8");
    // Calls Excel4v directly to pair a count of 40 with a null array. The logged line shows no
    // operands, so the count must be refused before it is used to read the array.
    Excel4v(kCmdZoom, &result, 40, nullptr);
    EXPECT_EQ(LastLine(), "xlcZoom() -> Err(15) = 4");
}

TEST_F(Logging, TheLogKeepsTheLastCallsAndCountsTheOnesItLetGo)
{
    ValueRecord result = Fresh();
    const size_t calls = Host::kLogLimit + 3;
    for (size_t i = 0; i < calls; i++) {
        // The operand runs from 10 to 309 and then starts over, which keeps the zoom acceptable
        // and makes neighbouring entries tell apart. The first three calls, with 10, 11 and 12,
        // are the ones dropped.
        Call(kCmdZoom, &result, {values.Int(static_cast<int16_t>(10 + i % 300))});
    }
    ASSERT_EQ(host.Log().size(), Host::kLogLimit);
    EXPECT_EQ(host.CallsDropped(), 3u);
    EXPECT_EQ(host.CallCount(), calls);
    EXPECT_EQ(host.Log().front().operands, std::vector<std::string>{"Int(13)"}); // the fourth call
    EXPECT_EQ(LastLine(),
              "xlcZoom(Int(" + std::to_string(10 + (calls - 1) % 300) + ")) -> Bool(TRUE) = 0");
    // Clearing resets the count of dropped calls together with the log, but not the total.
    host.ClearLog();
    EXPECT_EQ(host.CallsDropped(), 0u);
    EXPECT_EQ(host.CallCount(), calls); // the count goes on
}

} // namespace
} // namespace sheet_test
