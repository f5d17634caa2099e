// Reading operands, typed cell values, conversions between types, and the
// text a person reads for a value.
#include "values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace sheet {
namespace {

// Folds only a to z. Other bytes, accented letters included, pass unchanged whatever the locale,
// so a comparison built on this gives the same answer on each machine.
char UpperCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

struct ErrorEntry {
    uint16_t code;
    const char *name;
};
// Searched in both directions: CellValue goes from a typed name to its code, ErrorName from a code
// to its name. An entry added here serves both.
constexpr std::array<ErrorEntry, 7> kErrors{{{kErrNull, "#NULL!"},
                                             {kErrDivideByZero, "#DIV/0!"},
                                             {kErrValue, "#VALUE!"},
                                             {kErrReference, "#REF!"},
                                             {kErrName, "#NAME?"},
                                             {kErrNumber, "#NUM!"},
                                             {kErrNotAvailable, "#N/A"}}};

// A whole text that spells a finite decimal number.
std::optional<double> ParseNumber(const std::string &text)
{
    double number = 0;
    const char *end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    // Each test turns away a different text: stop != end refuses trailing characters as in
    // "12abc", the error code refuses "abc" and the overflowing "1e999", and isfinite refuses
    // "inf" and "nan", which from_chars accepts. Leading blanks and a plus sign are refused by
    // from_chars itself.
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(number)) {
        return std::nullopt;
    }
    return number;
}

std::optional<bool> ParseLogical(const std::string &text)
{
    if (SameTextNoCase(text, "TRUE")) {
        return true;
    }
    if (SameTextNoCase(text, "FALSE")) {
        return false;
    }
    return std::nullopt;
}

// The host shows at most 15 significant digits of a number.
std::string NumberText(double number)
{
    char buffer[32];
    // The longest result, such as -1.23456789012345E-308, takes 22 characters and the terminator,
    // so it fits the buffer. Rounding to 15 digits shows 0.1 + 0.2 as 0.3; from 1E+15 upwards the
    // exponent form is used.
    std::snprintf(buffer, sizeof buffer, "%.15G", number);
    return buffer;
}

// Errors, references and a missing operand have no number. The text "TRUE" has none either,
// although the logical TRUE counts as 1.
std::optional<double> ToNumber(const Value &value)
{
    switch (value.type) {
    case kTypeNum:
        return value.number;
    case kTypeInt:
        return value.integer;
    case kTypeBool:
        return value.boolean ? 1 : 0;
    case kTypeStr:
        return ParseNumber(value.text);
    case kTypeNil:
        return 0;
    default:
        return std::nullopt;
    }
}

std::optional<Value> ToInt(const Value &value)
{
    std::optional<double> number = ToNumber(value);
    if (!number) {
        return std::nullopt;
    }
    double whole = std::trunc(*number);
    // Truncation comes first, so 32767.9 still fits as 32767 while 32768 does not. The negated
    // test also refuses NaN, which fails both comparisons; the cast below is defined only for a
    // value in range.
    if (!(whole >= INT16_MIN && whole <= INT16_MAX)) {
        return std::nullopt;
    }
    return Value::Int(static_cast<int16_t>(whole));
}

std::optional<Value> ToBool(const Value &value)
{
    // Text is settled here and never reaches ToNumber, so "1" does not become a logical, while the
    // number 1 does.
    if (value.type == kTypeStr) {
        std::optional<bool> flag = ParseLogical(value.text);
        return flag ? std::optional<Value>(Value::Bool(*flag)) : std::nullopt;
    }
    std::optional<double> number = ToNumber(value);
    return number ? std::optional<Value>(Value::Bool(*number != 0)) : std::nullopt;
}

std::optional<Value> ToStr(const Value &value)
{
    switch (value.type) {
    case kTypeNum:
        // Infinity and NaN have no text that ParseNumber would read back, so they do not convert.
        // DisplayText makes no such check.
        if (!std::isfinite(value.number)) {
            return std::nullopt;
        }
        return Value::Str(NumberText(value.number));
    case kTypeInt:
        return Value::Str(std::to_string(value.integer));
    case kTypeBool:
        return Value::Str(value.boolean ? "TRUE" : "FALSE");
    case kTypeNil:
        return Value::Str("");
    default:
        return std::nullopt;
    }
}

std::optional<Area> ReadArea(const RecordArea &area)
{
    Area read{area.firstRow, area.lastRow, area.firstColumn, area.lastColumn};
    return read.IsValid() ? std::optional<Area>(read) : std::nullopt;
}

} // namespace

bool SameTextNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because this form of std::equal takes no end for b and would
    // read past a shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return UpperCase(x) == UpperCase(y);
           });
}

Value Value::Num(double number)
{
    Value value;
    value.type = kTypeNum;
    value.number = number;
    return value;
}

Value Value::Str(std::string text)
{
    Value value;
    value.type = kTypeStr;
    value.text = std::move(text);
    return value;
}

Value Value::Bool(bool flag)
{
    Value value;
    value.type = kTypeBool;
    value.boolean = flag;
    return value;
}

Value Value::Err(uint16_t code)
{
    Value value;
    value.type = kTypeErr;
    value.error = code;
    return value;
}

Value Value::Int(int16_t integer)
{
    Value value;
    value.type = kTypeInt;
    value.integer = integer;
    return value;
}

Value Value::Nil()
{
    Value value;
    value.type = kTypeNil;
    return value;
}

Value Value::SRef(Area area)
{
    Value value;
    value.type = kTypeSRef;
    value.areas = {area};
    return value;
}

Value Value::Ref(uint32_t sheetId, std::vector<Area> areas)
{
    Value value;
    value.type = kTypeRef;
    value.sheetId = sheetId;
    value.areas = std::move(areas);
    return value;
}

// The result counts as a reference yet has an empty area list, so check listless or the list
// before calling areas.front(). ReadOperand refuses empty lists and never yields such a value.
Value Value::SheetOnly(uint32_t sheetId)
{
    Value value = Ref(sheetId, {});
    value.listless = true;
    return value;
}

std::optional<Value> ReadOperand(const ValueRecord *operand)
{
    if (operand == nullptr) {
        return Value{};
    }
    switch (operand->type) {
    case kTypeNum:
        return Value::Num(operand->value.number);
    case kTypeStr: {
        const uint8_t *text = operand->value.text;
        if (text == nullptr) {
            return std::nullopt;
        }
        // The first byte is the length and the characters follow without a terminator: 3, 'a',
        // 'b', 'c' gives "abc". Zero bytes inside are kept, and the copy leaves the value
        // independent of the record's memory.
        return Value::Str(std::string(reinterpret_cast<const char *>(text + 1), text[0]));
    }
    case kTypeBool:
        return Value::Bool(operand->value.boolean != 0);
    case kTypeErr:
        return Value::Err(operand->value.error);
    case kTypeInt:
        return Value::Int(operand->value.integer);
    case kTypeMissing:
        return Value{};
    case kTypeNil:
        return Value::Nil();
    case kTypeSRef: {
        std::optional<Area> area = ReadArea(operand->value.localRef.area);
        if (operand->value.localRef.count != 1 || !area) {
            return std::nullopt;
        }
        return Value::SRef(*area);
    }
    case kTypeRef: {
        const RecordAreaList *list = operand->value.sheetRef.areas;
        if (list == nullptr || list->count == 0) {
            return std::nullopt;
        }
        // The list runs on past the one area its declaration shows.
        const RecordArea *given = list->areas;
        std::vector<Area> areas;
        for (uint16_t i = 0; i < list->count; i++) {
            std::optional<Area> area = ReadArea(given[i]);
            // One bad area refuses the whole operand, so a caller never works on part of a
            // reference.
            if (!area) {
                return std::nullopt;
            }
            areas.push_back(*area);
        }
        return Value::Ref(operand->value.sheetRef.sheetId, std::move(areas));
    }
    default:
        return std::nullopt;
    }
}

// Tries the narrowest readings first and falls back to text. Each must match the entire entry:
// "1e3" becomes 1000, "#n/a" an error value, but " 12" with its leading blank stays text.
Value CellValue(const std::string &text)
{
    if (text.empty()) {
        return Value::Nil();
    }
    for (const ErrorEntry &entry : kErrors) {
        if (SameTextNoCase(text, entry.name)) {
            return Value::Err(entry.code);
        }
    }
    if (std::optional<bool> flag = ParseLogical(text)) {
        return Value::Bool(*flag);
    }
    if (std::optional<double> number = ParseNumber(text)) {
        return Value::Num(*number);
    }
    return Value::Str(text);
}

std::optional<Value> Convert(const Value &value, uint16_t mask)
{
    // Types are single bits, so a mask can name several. This test comes first so that an Int
    // stays an Int even where Num is also allowed.
    if ((value.type & mask) != 0) {
        return value;
    }
    // A failed conversion falls through to the next allowed type. With Int and Str allowed, the
    // number 40000 is too large for Int and becomes the text "40000"; with Num and Bool allowed,
    // the text "TRUE" fails as a number and becomes a logical.
    if ((mask & kTypeNum) != 0) {
        if (std::optional<double> number = ToNumber(value)) {
            return Value::Num(*number);
        }
    }
    if ((mask & kTypeInt) != 0) {
        if (std::optional<Value> integer = ToInt(value)) {
            return integer;
        }
    }
    if ((mask & kTypeBool) != 0) {
        if (std::optional<Value> flag = ToBool(value)) {
            return flag;
        }
    }
    if ((mask & kTypeStr) != 0) {
        if (std::optional<Value> text = ToStr(value)) {
            return text;
        }
    }
    return std::nullopt;
}

std::string AreaText(const Area &area)
{
    // Rows and columns are stored from 0: rows 0 to 2 and columns 0 to 1 read R1C1:R3C2.
    std::string text =
        "R" + std::to_string(area.firstRow + 1) + "C" + std::to_string(area.firstColumn + 1);
    if (!area.IsCell()) {
        text += ":R" + std::to_string(area.lastRow + 1) + "C" + std::to_string(area.lastColumn + 1);
    }
    return text;
}

std::optional<std::string> ErrorName(uint16_t code)
{
    for (const ErrorEntry &entry : kErrors) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return std::nullopt;
}

std::string DisplayText(const Value &value, const std::string &sheetName)
{
    switch (value.type) {
    case kTypeNum:
        return NumberText(value.number);
    case kTypeStr:
        return value.text;
    case kTypeBool:
        return value.boolean ? "TRUE" : "FALSE";
    case kTypeErr:
        // A code outside the table still shows, as its number: 99 reads "#99".
        return ErrorName(value.error).value_or("#" + std::to_string(value.error));
    case kTypeInt:
        return std::to_string(value.integer);
    case kTypeSRef:
    case kTypeRef: {
        // The sheet name is written once, before the first area, as in Sheet1!R1C1,R3C2. A Ref
        // without areas reads just "Sheet1!", and an SRef carries no sheet name.
        std::string text = value.type == kTypeRef ? sheetName + "!" : "";
        for (size_t i = 0; i < value.areas.size(); i++) {
            text += (i == 0 ? "" : ",") + AreaText(value.areas[i]);
        }
        return text;
    }
    // Nil and a missing operand both read as empty text.
    default:
        return "";
    }
}

} // namespace sheet
