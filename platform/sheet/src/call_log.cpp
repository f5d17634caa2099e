// The text form of calls and values in the host's log.
#include "sheet/call_log.h"

#include "sheet/call_interface.h"
#include "sheet/functions.h"
#include "values.h"

#include <charconv>
#include <cstdio>

namespace sheet {
namespace {

// Seven characters are the most this writes: "0x", four digits for a 16-bit number, and the
// terminator. 33 comes out as "0x0021".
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
    // to_chars writes no terminator, so the string is built from the start and the end it returns.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
    return error == std::errc() ? std::string(buffer, end) : "?";
}

// Byte 0 holds the length and the text runs from byte 1 up to it, with no terminator to look for.
// Quotes and backslashes are escaped so that the closing quote stays unambiguous, and control
// bytes become "\x0A" and the like; bytes from 0x80 up pass through unchanged. The pointer must
// not be null, which FormatValue checks first.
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

std::string AreaOf(const RecordArea &area)
{
    return AreaText({area.firstRow, area.lastRow, area.firstColumn, area.lastColumn});
}

std::string AreaListText(const RecordAreaList *list)
{
    if (list == nullptr) {
        return "null";
    }
    if (list->count == 0) {
        return "empty";
    }
    // The list runs on past the one area its declaration shows.
    const RecordArea *areas = list->areas;
    std::string text;
    for (uint16_t i = 0; i < list->count; i++) {
        text += (i == 0 ? "" : " ") + AreaOf(areas[i]);
    }
    return text;
}

} // namespace

std::string FunctionName(uint16_t function)
{
    const HostFunction *served = FindFunction(function);
    return served != nullptr ? std::string(served->name) : Hex(function);
}

// Reads only the union member that the type selects and follows its pointers, so the memory behind
// a string or reference must still be there. That is why Host::Call formats the operands of xlFree
// another way. A type with no case here shows as its hex number.
std::string FormatValue(const ValueRecord *value)
{
    if (value == nullptr) {
        return "null";
    }
    switch (value->type) {
    case kTypeNum:
        return "Num(" + ExactNumber(value->value.number) + ")";
    case kTypeStr:
        return "Str(" + (value->value.text ? QuotedText(value->value.text) : "null") + ")";
    case kTypeBool:
        // A boolean other than 0 or 1 keeps its number, as in "Bool(2)", since "TRUE" would hide
        // what the caller really passed.
        if (value->value.boolean > 1) {
            return "Bool(" + std::to_string(value->value.boolean) + ")";
        }
        return value->value.boolean ? "Bool(TRUE)" : "Bool(FALSE)";
    case kTypeErr:
        return "Err(" + std::to_string(value->value.error) + ")";
    case kTypeInt:
        return "Int(" + std::to_string(value->value.integer) + ")";
    case kTypeMissing:
        return "Missing";
    case kTypeNil:
        return "Nil";
    case kTypeSRef: {
        // A count other than 1 is shown in brackets, as in "SRef[2](...)", but just the single
        // area inside the record is printed.
        uint16_t count = value->value.localRef.count;
        std::string shown = count == 1 ? "" : "[" + std::to_string(count) + "]";
        return "SRef" + shown + "(" + AreaOf(value->value.localRef.area) + ")";
    }
    case kTypeRef:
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
    // The result stays empty when the caller gave no record or an xlFree succeeded; the arrow is
    // then left out and the return code follows the operands directly.
    if (!call.result.empty()) {
        text += " -> " + call.result;
    }
    return text + " = " + std::to_string(call.code);
}

} // namespace sheet
