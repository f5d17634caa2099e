// Values inside the host: what an operand carries once it has been read and
// checked, what a cell's text means, how one value becomes another type,
// and how a value reads as text. Nothing here touches host state.
#pragma once

#include "sheet/call_interface.h"
#include "sheet/sheet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheet {

// A value of one of the host's types; only the fields of its type count.
struct Value {
    uint16_t type = kTypeMissing;
    double number = 0;
    std::string text;
    bool boolean = false;
    uint16_t error = 0;
    int16_t integer = 0;
    uint32_t sheetId = 0;    // xltypeRef
    std::vector<Area> areas; // xltypeRef; one for xltypeSRef
    bool listless = false;   // xltypeRef that names a sheet and no areas

    static Value Num(double number);
    static Value Str(std::string text);
    static Value Bool(bool flag);
    static Value Err(uint16_t code);
    static Value Int(int16_t integer);
    static Value Nil();
    static Value SRef(Area area);
    static Value Ref(uint32_t sheetId, std::vector<Area> areas);
    static Value SheetOnly(uint32_t sheetId);

    // A missing operand; an empty value stands for one too.
    bool Omitted() const { return type == kTypeMissing || type == kTypeNil; }
    bool IsReference() const { return type == kTypeRef || type == kTypeSRef; }
};

// The longest text a length byte can announce.
constexpr size_t kMaxText = 255;

// The operand read into a value; a null pointer is a missing operand.
// Nothing for a malformed record: an unknown type, a null text or area
// list, an SRef whose count is not 1, an area list without areas, or an
// area beyond the sheet or with its first row or column after its last.
std::optional<Value> ReadOperand(const ValueRecord *operand);

// What a cell's text holds, read as the host reads a typed entry: nothing
// is Nil, "#VALUE!" and its kin are error values, TRUE and FALSE (in any
// case) logicals, a decimal number a number, anything else text.
Value CellValue(const std::string &text);

// A single value (not a reference) as one of the types in the mask: itself
// when its type is in the mask, else the first of Num, Int, Bool, Str into
// which it converts. Nothing when none will do: an error value converts to
// nothing else, text only when it spells a number or a logical, a number to
// Int only within 16 bits (truncated toward zero).
std::optional<Value> Convert(const Value &value, uint16_t mask);

// A value as a person reads it in a cell or in the name list: 1, 99.5,
// text, TRUE, #VALUE!, R1C1:R3C2, Sheet1!R2C2. sheetName gives a Ref's
// sheet its name.
std::string DisplayText(const Value &value, const std::string &sheetName = {});

// R1C1 or R1C1:R3C2, counted from 1.
std::string AreaText(const Area &area);

// Whether two texts are the same without regard to ASCII case.
bool SameTextNoCase(std::string_view a, std::string_view b);

// The name of an error value (#VALUE!), or nothing for an unknown code.
std::optional<std::string> ErrorName(uint16_t code);

} // namespace sheet
