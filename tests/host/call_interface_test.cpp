// The add-in's declarations of the host's interface held against the
// host's own: every code the add-in uses is the host's code for the same
// thing, and the two value records agree byte for byte. Either side alone
// going wrong fails here.
#include "host/xlcall.h"
#include "sheet/call_interface.h"
#include "sheet/functions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace {

struct CodePair {
    const char *name;
    long addin;
    long host;
};

void ExpectSameCodes(const CodePair *pairs, size_t count)
{
    for (size_t i = 0; i < count; i++) {
        EXPECT_EQ(pairs[i].addin, pairs[i].host) << pairs[i].name;
    }
}

// The add-in's function codes by the names its header gives them.
struct AddinFunction {
    std::string_view name;
    long code;
};
#define ADDIN_FUNCTION(name) AddinFunction(#name, name)
constexpr AddinFunction kAddinFunctions[] = {
    ADDIN_FUNCTION(xlFree),        ADDIN_FUNCTION(xlCoerce),          ADDIN_FUNCTION(xlSheetId),
    ADDIN_FUNCTION(xlGetHwnd),     ADDIN_FUNCTION(xlGetName),         ADDIN_FUNCTION(xlfSetName),
    ADDIN_FUNCTION(xlfActiveCell), ADDIN_FUNCTION(xlfSelection),      ADDIN_FUNCTION(xlfRegister),
    ADDIN_FUNCTION(xlfGetWindow),  ADDIN_FUNCTION(xlcSelectLastCell), ADDIN_FUNCTION(xlcSelect),
    ADDIN_FUNCTION(xlcMessage),    ADDIN_FUNCTION(xlcZoom),
};
#undef ADDIN_FUNCTION

// Each function the host serves is one the add-in declares under the name
// the host's log gives it, with the host's code; and the add-in declares no
// function the host does not serve.
TEST(CallInterface, FunctionCodesAreTheHosts)
{
    const auto declared = [](std::string_view name) {
        return std::find_if(std::begin(kAddinFunctions), std::end(kAddinFunctions),
                            [name](const AddinFunction &addin) { return addin.name == name; });
    };
    for (const sheet::HostFunction &function : sheet::kFunctions) {
        SCOPED_TRACE(function.name);
        auto addin = declared(function.name);
        ASSERT_NE(addin, std::end(kAddinFunctions)) << "the add-in declares no such function";
        EXPECT_EQ(addin->code, function.code);
    }
    for (const AddinFunction &addin : kAddinFunctions) {
        SCOPED_TRACE(addin.name);
        bool served = std::any_of(
            sheet::kFunctions.begin(), sheet::kFunctions.end(),
            [&](const sheet::HostFunction &function) { return function.name == addin.name; });
        EXPECT_TRUE(served) << "the host serves no function of that name";
    }
}

TEST(CallInterface, TypeReturnAndErrorCodesAreTheHosts)
{
    const CodePair pairs[] = {
        {"xltypeNum", xltypeNum, sheet::kTypeNum},
        {"xltypeStr", xltypeStr, sheet::kTypeStr},
        {"xltypeBool", xltypeBool, sheet::kTypeBool},
        {"xltypeRef", xltypeRef, sheet::kTypeRef},
        {"xltypeErr", xltypeErr, sheet::kTypeErr},
        {"xltypeMissing", xltypeMissing, sheet::kTypeMissing},
        {"xltypeNil", xltypeNil, sheet::kTypeNil},
        {"xltypeSRef", xltypeSRef, sheet::kTypeSRef},
        {"xltypeInt", xltypeInt, sheet::kTypeInt},
        {"xlretSuccess", xlretSuccess, sheet::kRetSuccess},
        {"xlretAbort", xlretAbort, sheet::kRetAbort},
        {"xlretInvXlfn", xlretInvXlfn, sheet::kRetInvalidFunction},
        {"xlretInvCount", xlretInvCount, sheet::kRetInvalidCount},
        {"xlretInvXloper", xlretInvXloper, sheet::kRetInvalidOperand},
        {"xlretFailed", xlretFailed, sheet::kRetFailed},
        {"xlerrValue", xlerrValue, sheet::kErrValue},
        {"XL_LAST_ROW", XL_LAST_ROW, sheet::kLastRow},
        {"XL_LAST_COLUMN", XL_LAST_COLUMN, sheet::kLastColumn},
    };
    ExpectSameCodes(pairs, std::size(pairs));
}

// Sizes and offsets of both records, side by side; in the 32-bit build
// both headers also assert the historic 10 bytes.
TEST(CallInterface, ValueRecordsHaveOneLayout)
{
    const struct {
        const char *what;
        size_t addin;
        size_t host;
    } pairs[] = {
        {"record size", sizeof(XLOPER), sizeof(sheet::ValueRecord)},
        {"record alignment", alignof(XLOPER), alignof(sheet::ValueRecord)},
        {"type", offsetof(XLOPER, type), offsetof(sheet::ValueRecord, type)},
        {"value", offsetof(XLOPER, value), offsetof(sheet::ValueRecord, value)},
        {"value size", sizeof(XLOPER::value), sizeof(sheet::ValueRecord::value)},
        {"text", offsetof(XLOPER, value.text), offsetof(sheet::ValueRecord, value.text)},
        {"integer", offsetof(XLOPER, value.integer), offsetof(sheet::ValueRecord, value.integer)},
        {"local count", offsetof(XLOPER, value.localRef.count),
         offsetof(sheet::ValueRecord, value.localRef.count)},
        {"local area", offsetof(XLOPER, value.localRef.area),
         offsetof(sheet::ValueRecord, value.localRef.area)},
        {"sheet areas", offsetof(XLOPER, value.sheetRef.areas),
         offsetof(sheet::ValueRecord, value.sheetRef.areas)},
        {"sheet id", offsetof(XLOPER, value.sheetRef.sheetId),
         offsetof(sheet::ValueRecord, value.sheetRef.sheetId)},
        {"area size", sizeof(XLAREA), sizeof(sheet::RecordArea)},
        {"area last row", offsetof(XLAREA, lastRow), offsetof(sheet::RecordArea, lastRow)},
        {"area first column", offsetof(XLAREA, firstColumn),
         offsetof(sheet::RecordArea, firstColumn)},
        {"area last column", offsetof(XLAREA, lastColumn), offsetof(sheet::RecordArea, lastColumn)},
        {"list size", sizeof(XLAREALIST), sizeof(sheet::RecordAreaList)},
        {"list areas", offsetof(XLAREALIST, areas), offsetof(sheet::RecordAreaList, areas)},
    };
    for (const auto &pair : pairs) {
        EXPECT_EQ(pair.addin, pair.host) << pair.what;
    }
}

} // namespace
