// The words of a sheethost script: key names with modifiers, control ids,
// and cell references, each read from its text or refused with a reason.
#pragma once

#include "sheet/sheet.h"

#include <win16/machine.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sheethost {

struct KeyPress {
    uint16_t key = 0;
    win16::Modifiers modifiers;
};
// "enter", "shift+tab", "alt+c", "ctrl+shift+end", "f1", "a", "65".
std::optional<KeyPress> ParseKey(const std::string &text);

// "IDOK", "IDCANCEL", an IDC_ name of the add-in's dialogs, or a number.
std::optional<int16_t> ParseControlId(const std::string &text);
// The name of a control id, or its number when it has none.
std::string ControlIdName(int16_t id);

// "B3" (without regard to case).
std::optional<sheet::Cell> ParseCell(const std::string &text);
// "B3", "B3:D5"; the corners in any order.
std::optional<sheet::Area> ParseArea(const std::string &text);
// "B3"
std::string CellName(sheet::Cell cell);

// A whole number in range, the whole text.
std::optional<int> ParseNumber(const std::string &text, int low, int high);

// A host function by its name ("xlcZoom", without regard to case).
std::optional<uint16_t> ParseFunction(const std::string &text);

} // namespace sheethost
