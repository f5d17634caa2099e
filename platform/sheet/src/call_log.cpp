// The text form of calls and values in the host's log.
#include "sheet/call_log.h"

#include "sheet/codes.h"
#include "values.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace sheet {
namespace {

struct FunctionEntry {
    uint16_t code;
    const char *name;
};
constexpr std::array<FunctionEntry, 14> kFunctions{{
    {xlFree, "xlFree"},
    {xlCoerce, "xlCoerce"},
    {xlSheetId, "xlSheetId"},
    {xlGetHwnd, "xlGetHwnd"},
    {xlGetName, "xlGetName"},
    {xlfSetName, "xlfSetName"},
    {xlfActiveCell, "xlfActiveCell"},
    {xlfSelection, "xlfSelection"},
    {xlfRegister, "xlfRegister"},
    {xlfGetWindow, "xlfGetWindow"},
    {xlcSelectLastCell, "xlcSelectLastCell"},
    {xlcSelect, "xlcSelect"},
    {xlcMessage, "xlcMessage"},
    {xlcZoom, "xlcZoom"},
}};

std::string Hex(uint16_t number)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "0x%04X", number);
    return buffer;
}

// The shortest text that reads back as the same number, so that the log
// tells apart numbers that the host's own 15 digits would not.
std::string ExactNumber(double number)
{
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : "?";
}

std::string QuotedText(const uint8_t *text)
{
    std::string quoted = "\"";
    for (int i = 1; i <= text[0]; i++) {
        uint8_t c = text[i];
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            quoted += escape;
        } else {
            quoted += static_cast<char>(c);
        }
    }
    return quoted + "\"";
}

std::string AreaOf(const XLAREA &area)
{
    return AreaText({area.firstRow, area.lastRow, area.firstColumn, area.lastColumn});
}

std::string AreaListText(const XLAREALIST *list)
{
    if (list == nullptr) {
        return "null";
    }
    if (list->count == 0) {
        return "empty";
    }
    // The list runs on past the one area its declaration shows.
    const XLAREA *areas = list->areas;
    std::string text;
    for (uint16_t i = 0; i < list->count; i++) {
        text += (i == 0 ? "" : " ") + AreaOf(areas[i]);
    }
    return text;
}

} // namespace

std::string FunctionName(uint16_t function)
{
    for (const FunctionEntry &entry : kFunctions) {
        if (entry.code == function) {
            return entry.name;
        }
    }
    return Hex(function);
}

std::string FormatValue(const XLOPER *value)
{
    if (value == nullptr) {
        return "null";
    }
    switch (value->type) {
    case xltypeNum:
        return "Num(" + ExactNumber(value->value.number) + ")";
    case xltypeStr:
        return "Str(" + (value->value.text ? QuotedText(value->value.text) : "null") + ")";
    case xltypeBool:
        if (value->value.boolean > 1) {
            return "Bool(" + std::to_string(value->value.boolean) + ")";
        }
        return value->value.boolean ? "Bool(TRUE)" : "Bool(FALSE)";
    case xltypeErr:
        return "Err(" + std::to_string(value->value.error) + ")";
    case xltypeInt:
        return "Int(" + std::to_string(value->value.integer) + ")";
    case xltypeMissing:
        return "Missing";
    case kTypeNil:
        return "Nil";
    case xltypeSRef: {
        uint16_t count = value->value.localRef.count;
        std::string shown = count == 1 ? "" : "[" + std::to_string(count) + "]";
        return "SRef" + shown + "(" + AreaOf(value->value.localRef.area) + ")";
    }
    case xltypeRef:
        return "Ref(" + std::to_string(value->value.sheetRef.sheetId) + ", " +
               AreaListText(value->value.sheetRef.areas) + ")";
    default:
        return "Type(" + Hex(value->type) + ")";
    }
}

std::string FormatCall(const CallRecord &call)
{
    std::string text = FunctionName(call.function) + "(";
    for (size_t i = 0; i < call.operands.size(); i++) {
        text += (i == 0 ? "" : ", ") + call.operands[i];
    }
    text += ")";
    if (!call.result.empty()) {
        text += " -> " + call.result;
    }
    return text + " = " + std::to_string(call.code);
}

} // namespace sheet
