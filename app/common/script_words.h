// The words of a host program's script, the same on both platforms: key
// names with modifiers, control ids, and cell references, each read from
// its text or refused with a reason. Key codes and control ids are the
// platform's documented values, which both platforms share.
#pragma once

#include "sheet/sheet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace script {

// Virtual key codes the words name.
namespace keys {
constexpr uint16_t kBack = 0x08;
constexpr uint16_t kTab = 0x09;
constexpr uint16_t kReturn = 0x0D;
constexpr uint16_t kShift = 0x10;
constexpr uint16_t kControl = 0x11;
constexpr uint16_t kMenu = 0x12; // Alt
constexpr uint16_t kEscape = 0x1B;
constexpr uint16_t kSpace = 0x20;
constexpr uint16_t kPrior = 0x21;
constexpr uint16_t kNext = 0x22;
constexpr uint16_t kEnd = 0x23;
constexpr uint16_t kHome = 0x24;
constexpr uint16_t kLeft = 0x25;
constexpr uint16_t kUp = 0x26;
constexpr uint16_t kRight = 0x27;
constexpr uint16_t kDown = 0x28;
constexpr uint16_t kDelete = 0x2E;
constexpr uint16_t kF1 = 0x70;
constexpr uint16_t kF4 = 0x73;
constexpr uint16_t kF6 = 0x75;
constexpr uint16_t kF10 = 0x79;
} // namespace keys

struct KeyPress {
    uint16_t key = 0;
    bool shift = false;
    bool control = false;
    bool alt = false;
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
// "B3:D5", or "B3" for one cell.
std::string AreaName(const sheet::Area &area);

// A whole number in range, the whole text.
std::optional<int> ParseNumber(const std::string &text, int low, int high);

// A host function by its name ("xlcZoom", without regard to case).
std::optional<uint16_t> ParseFunction(const std::string &text);

} // namespace script
