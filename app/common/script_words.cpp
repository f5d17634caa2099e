/*
 * Reads the words of a script line into key presses, control ids, cells, areas and host function
 * codes, and turns ids, cells and areas back into text for messages. Each parser returns an empty
 * optional for text it cannot read and leaves the wording of the error to its caller. ParseNumber
 * underlies the numeric forms: key codes, control ids and the row of a cell go through it, and
 * ParseArea in turn builds on ParseCell. Nothing is kept between calls; the name tables are
 * constant.
 */
#include "script_words.h"

#include "resources/resource_ids.h"
#include "sheet/functions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <utility>

namespace script {

namespace {

// The character goes through unsigned char because std::tolower is undefined for negative values
// other than EOF, which a plain char can hold for bytes above 127.
std::string Lower(std::string text)
{
    for (char &c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

bool SameText(const std::string &a, const std::string &b)
{
    return Lower(a) == Lower(b);
}

// Several names may share a code, as "enter" and "return" do. "alt" stands here as a key of its
// own; followed by a plus and another key it is a modifier, which ParseKey handles before it
// searches this table.
const std::pair<const char *, uint16_t> kKeys[] = {
    {"tab", keys::kTab},        {"enter", keys::kReturn},  {"return", keys::kReturn},
    {"escape", keys::kEscape},  {"esc", keys::kEscape},    {"space", keys::kSpace},
    {"pageup", keys::kPrior},   {"pagedown", keys::kNext}, {"end", keys::kEnd},
    {"home", keys::kHome},      {"left", keys::kLeft},     {"up", keys::kUp},
    {"right", keys::kRight},    {"down", keys::kDown},     {"delete", keys::kDelete},
    {"backspace", keys::kBack}, {"f1", keys::kF1},         {"f4", keys::kF4},
    {"f6", keys::kF6},          {"f10", keys::kF10},       {"alt", keys::kMenu},
};

// The platform's own control ids: the dialog's buttons and the message box's.
constexpr int16_t IDOK = 1;
constexpr int16_t IDCANCEL = 2;
constexpr int16_t IDABORT = 3;
constexpr int16_t IDRETRY = 4;
constexpr int16_t IDIGNORE = 5;
constexpr int16_t IDYES = 6;
constexpr int16_t IDNO = 7;

// The # operator takes the argument unexpanded, so the text is the id's name even where the id is
// itself a macro, while the second use gives its value.
#define CONTROL(name)                                                                              \
    {                                                                                              \
#name, name                                                                                \
    }
const std::pair<const char *, int16_t> kControls[] = {
    CONTROL(IDOK),
    CONTROL(IDCANCEL),
    CONTROL(IDABORT),
    CONTROL(IDRETRY),
    CONTROL(IDIGNORE),
    CONTROL(IDYES),
    CONTROL(IDNO),
    CONTROL(IDC_SLIDER),
    CONTROL(IDC_PREVIOUS_LIST),
    CONTROL(IDC_HELP),
    CONTROL(IDC_CUSTOMIZE),
    CONTROL(IDC_PLACEHOLDER3),
    CONTROL(IDC_ZOOM_EDIT),
    CONTROL(IDC_MIN_LABEL),
    CONTROL(IDC_MAX_LABEL),
    CONTROL(IDC_FIXED_LIST),
    CONTROL(IDC_PLACEHOLDER2),
    CONTROL(IDC_PLACEHOLDER1),
    CONTROL(IDC_FIT_SELECTION),
    CONTROL(IDC_PREVIOUS_LABEL),
    CONTROL(IDC_FIXED_LABEL),
    CONTROL(IDC_FIT_USED_AREA),
    CONTROL(IDC_MIN_EDIT),
    CONTROL(IDC_MAX_EDIT),
    CONTROL(IDC_PREVCOUNT_EDIT),
    CONTROL(IDC_FIXED1_EDIT),
    CONTROL(IDC_FIXED2_EDIT),
    CONTROL(IDC_FIXED3_EDIT),
    CONTROL(IDC_FIXED4_EDIT),
    CONTROL(IDC_FIXED5_EDIT),
};
#undef CONTROL

} // namespace

std::optional<int> ParseNumber(const std::string &text, int low, int high)
{
    int value = 0;
    const char *end = text.data() + text.size();
    auto [rest, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12x" stops at the x and fails. Empty text, a leading
    // blank or plus sign, and a number too large for int are refused as well; a minus sign is
    // accepted.
    if (error != std::errc{} || rest != end || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<KeyPress> ParseKey(const std::string &text)
{
    KeyPress press;
    std::string rest = text;
    // Takes one modifier off the front per turn: "ctrl+shift+end" leaves "shift+end", then "end".
    // A plus at the very end does not count as a separator, so "shift+" stays whole and is refused
    // below.
    for (size_t plus; (plus = rest.find('+')) != std::string::npos && plus + 1 < rest.size();) {
        std::string modifier = Lower(rest.substr(0, plus));
        if (modifier == "shift") {
            press.shift = true;
        } else if (modifier == "ctrl" || modifier == "control") {
            press.control = true;
        } else if (modifier == "alt") {
            press.alt = true;
        } else {
            return std::nullopt;
        }
        rest = rest.substr(plus + 1);
    }
    for (const auto &[name, key] : kKeys) {
        if (SameText(rest, name)) {
            press.key = key;
            return press;
        }
    }
    // Tried before the number, so a single digit means the key with that digit: "5" gives 53, the
    // code of the character, not 5. "65" has two characters and is read as a code, the same one
    // that "a" gives.
    if (rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        press.key = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(rest[0])));
        return press;
    }
    if (auto code = ParseNumber(rest, 1, 255)) {
        press.key = static_cast<uint16_t>(*code);
        return press;
    }
    return std::nullopt;
}

std::optional<int16_t> ParseControlId(const std::string &text)
{
    for (const auto &[name, id] : kControls) {
        if (SameText(text, name)) {
            return id;
        }
    }
    // A number need not belong to a known control; whether the dialog has it is for the caller to
    // find out.
    if (auto number = ParseNumber(text, -32768, 32767)) {
        return static_cast<int16_t>(*number);
    }
    return std::nullopt;
}

std::string ControlIdName(int16_t id)
{
    // The first match wins, so if two names share a value, the one listed earlier in kControls is
    // shown.
    for (const auto &[name, known] : kControls) {
        if (known == id) {
            return name;
        }
    }
    return std::to_string(id);
}

std::optional<sheet::Cell> ParseCell(const std::string &text)
{
    size_t letters = 0;
    while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters]))) {
        ++letters;
    }
    if (letters == 0 || letters > 2) {
        return std::nullopt;
    }
    int column = 0;
    for (size_t i = 0; i < letters; ++i) {
        // Letters count from 1 to 26 with no zero: "AB" gives 1 * 26 + 2 = 28, stored below as 27.
        // Two letters reach 702 at most, so the limit is checked on the int before it is narrowed
        // to uint8_t.
        column = column * 26 + (std::toupper(static_cast<unsigned char>(text[i])) - 'A' + 1);
    }
    auto row = ParseNumber(text.substr(letters), 1, sheet::kRowCount);
    if (!row || column > sheet::kColumnCount) {
        return std::nullopt;
    }
    return sheet::Cell{static_cast<uint16_t>(*row - 1), static_cast<uint8_t>(column - 1)};
}

std::optional<sheet::Area> ParseArea(const std::string &text)
{
    size_t colon = text.find(':');
    auto first = ParseCell(text.substr(0, colon));
    // Without a colon the one cell serves as both corners. A second colon is refused, because the
    // text after the first must be a cell by itself.
    auto last = colon == std::string::npos ? first : ParseCell(text.substr(colon + 1));
    if (!first || !last) {
        return std::nullopt;
    }
    // Sorting rows and columns separately puts any two opposite corners in order: "D3:B5" gives
    // rows 2 to 4 and columns 1 to 3, the same as "B3:D5".
    return sheet::Area{std::min(first->row, last->row), std::max(first->row, last->row),
                       std::min(first->column, last->column),
                       std::max(first->column, last->column)};
}

std::string CellName(sheet::Cell cell)
{
    std::string name;
    // The reverse of ParseCell, from a column that counts from 0: 25 gives "Z", 26 gives "AA", and
    // 27 gives "AB", as 27 / 26 - 1 is 0 and 27 % 26 is 1.
    if (cell.column >= 26) {
        name += static_cast<char>('A' + cell.column / 26 - 1);
    }
    name += static_cast<char>('A' + cell.column % 26);
    return name + std::to_string(cell.row + 1);
}

std::string AreaName(const sheet::Area &area)
{
    std::string name = CellName(area.TopLeft());
    if (!area.IsCell()) {
        name += ":" + CellName({area.lastRow, area.lastColumn});
    }
    return name;
}

std::optional<uint16_t> ParseFunction(const std::string &text)
{
    for (const sheet::HostFunction &function : sheet::kFunctions) {
        if (SameText(std::string(function.name), text)) {
            return function.code;
        }
    }
    return std::nullopt;
}

} // namespace script
