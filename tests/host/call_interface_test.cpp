// The add-in's declarations of the host's interface held against the
// host's own: every code the add-in uses is the host's code for the same
// thing, and the two value records agree byte for byte. Either side alone
// going wrong fails here.
#include "host/xlcall.h"
#include "sheet/call_interface.h"

#include <gtest/gtest.h>

#include <cstddef>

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

TEST(CallInterface, FunctionCodesAreTheHosts)
{
    const CodePair pairs[] = {
        {"xlFree", xlFree, sheet::kFnFree},
        {"xlCoerce", xlCoerce, sheet::kFnCoerce},
        {"xlSheetId", xlSheetId, sheet::kFnSheetId},
        {"xlGetHwnd", xlGetHwnd, sheet::kFnGetHwnd},
        {"xlGetName", xlGetName, sheet::kFnGetName},
        {"xlfSetName", xlfSetName, sheet::kFnSetName},
        {"xlfActiveCell", xlfActiveCell, sheet::kFnActiveCell},
        {"xlfSelection", xlfSelection, sheet::kFnSelection},
        {"xlfRegister", xlfRegister, sheet::kFnRegister},
        {"xlfGetWindow", xlfGetWindow, sheet::kFnGetWindow},
        {"xlcSelectLastCell", xlcSelectLastCell, sheet::kCmdSelectLastCell},
        {"xlcSelect", xlcSelect, sheet::kCmdSelect},
        {"xlcMessage", xlcMessage, sheet::kCmdMessage},
        {"xlcZoom", xlcZoom, sheet::kCmdZoom},
    };
    ExpectSameCodes(pairs, std::size(pairs));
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
