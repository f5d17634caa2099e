// The combo box's keyboard and mouse cases, held against both platforms: the
// stand-in's box (combo_box_test.cpp) and the platform's own under Wine
// (tests/win32/combo_box_under_wine.cpp) must agree on every one. Each
// case starts from a box with the focus, gives keys or the mouse as a
// person does, and says the text, the selection, whether the list is dropped, and
// the notifications the parent heard, in order, by their names without
// "CBN_".
#pragma once

#include <string>
#include <vector>

namespace combo_cases {

// The entries every case's box holds, and how many its dropped list shows
// whole on both platforms: 7, so that a page moves by 6.
inline const char *const kZooms[] = {"400%", "200%", "100%", "75%",
                                     "50%",  "25%",  "10%",  "Selection"};
inline constexpr int kRows = 7;

// The platforms' virtual keys, the same values on both.
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kEscape = 0x1B;
inline constexpr int kPageUp = 0x21;
inline constexpr int kPageDown = 0x22;
inline constexpr int kHome = 0x24;
inline constexpr int kUp = 0x26;
inline constexpr int kDown = 0x28;
inline constexpr int kF4 = 0x73;

// A combo box notification's name without "CBN_", by its code (the same
// on both platforms); "code N" for others.
inline std::string NotificationName(int code)
{
    static const char *const names[] = {"SELCHANGE",  "DBLCLK",      "SETFOCUS", "KILLFOCUS",
                                        "EDITCHANGE", "EDITUPDATE",  "DROPDOWN", "CLOSEUP",
                                        "SELENDOK",   "SELENDCANCEL"};
    return code >= 1 && code <= 10 ? names[code - 1] : "code " + std::to_string(code);
}

// What a case starts from, each with the focus in the box.
enum class Start {
    Closed,    // "100%" chosen, the list closed
    Open,      // the same, its list dropped with F4
    Typed,     // "100%" chosen, then "12" typed over it
    Unmatched, // "125%" set as the text, nothing chosen
    AtLast,    // "Selection", the last entry, chosen
};

// A key, with Alt held or not, or a typed character (a digit or a small
// letter, whose key it is).
struct Key {
    int key = 0;
    bool alt = false;
    char character = 0;
};

inline Key Plain(int key)
{
    return {key, false, 0};
}
inline Key Alt(int key)
{
    return {key, true, 0};
}
inline Key Typed(char character)
{
    return {0, false, character};
}

struct KeyCase {
    const char *name;
    Start start;
    std::vector<Key> keys;
    std::string text;
    int selected;
    bool dropped;
    std::vector<std::string> notes;
};

inline const std::vector<KeyCase> kKeyCases = {
    {"Down, closed", Start::Closed, {Plain(kDown)}, "75%", 3, false, {"SELENDOK", "SELCHANGE"}},
    {"Up, closed", Start::Closed, {Plain(kUp)}, "200%", 1, false, {"SELENDOK", "SELCHANGE"}},
    {"Page Down, closed",
     Start::Closed,
     {Plain(kPageDown)},
     "Selection",
     7,
     false,
     {"SELENDOK", "SELCHANGE"}},
    {"Down on the last entry",
     Start::AtLast,
     {Plain(kDown)},
     "Selection",
     7,
     false,
     {"SELENDOK", "SELCHANGE"}},
    {"Down from nothing chosen",
     Start::Unmatched,
     {Plain(kDown)},
     "400%",
     0,
     false,
     {"SELENDOK", "SELCHANGE"}},
    {"F4, closed", Start::Closed, {Plain(kF4)}, "100%", 2, true, {"DROPDOWN"}},
    {"Alt+Down, closed", Start::Closed, {Alt(kDown)}, "100%", 2, true, {"DROPDOWN"}},
    {"Alt+Up, closed", Start::Closed, {Alt(kUp)}, "100%", 2, true, {"DROPDOWN"}},
    {"F4 with an unmatched text", Start::Unmatched, {Plain(kF4)}, "125%", -1, true, {"DROPDOWN"}},
    {"F4 after typing", Start::Typed, {Plain(kF4)}, "12", -1, true, {"DROPDOWN"}},
    {"F4 and Down after typing",
     Start::Typed,
     {Plain(kF4), Plain(kDown)},
     "400%",
     0,
     true,
     {"DROPDOWN", "SELCHANGE"}},
    {"Enter, closed", Start::Closed, {Plain(kReturn)}, "100%", 2, false, {}},
    {"Escape, closed", Start::Closed, {Plain(kEscape)}, "100%", 2, false, {}},
    {"Tab, closed", Start::Closed, {Plain(kTab)}, "100%", 2, false, {}},
    {"typing, closed", Start::Closed, {Typed('5')}, "5", -1, false, {"EDITUPDATE", "EDITCHANGE"}},
    {"typing the start of an entry, closed",
     Start::Closed,
     {Typed('7'), Typed('5')},
     "75",
     -1,
     false,
     {"EDITUPDATE", "EDITCHANGE", "EDITUPDATE", "EDITCHANGE"}},
    {"Down after typing",
     Start::Typed,
     {Plain(kDown)},
     "400%",
     0,
     false,
     {"SELENDOK", "SELCHANGE"}},
    {"Up after typing", Start::Typed, {Plain(kUp)}, "400%", 0, false, {"SELENDOK", "SELCHANGE"}},
    {"Down, open", Start::Open, {Plain(kDown)}, "75%", 3, true, {"SELCHANGE"}},
    {"Page Up, open", Start::Open, {Plain(kPageUp)}, "400%", 0, true, {"SELCHANGE"}},
    {"Down from nothing chosen, open",
     Start::Unmatched,
     {Plain(kF4), Plain(kDown)},
     "400%",
     0,
     true,
     {"DROPDOWN", "SELCHANGE"}},
    {"Enter, open", Start::Open, {Plain(kReturn)}, "100%", 2, false, {"SELENDOK", "CLOSEUP"}},
    {"Down and Enter, open",
     Start::Open,
     {Plain(kDown), Plain(kReturn)},
     "75%",
     3,
     false,
     {"SELCHANGE", "SELENDOK", "CLOSEUP"}},
    {"Down and Escape, open",
     Start::Open,
     {Plain(kDown), Plain(kEscape)},
     "75%",
     3,
     false,
     {"SELCHANGE", "SELENDCANCEL", "CLOSEUP"}},
    {"F4, open", Start::Open, {Plain(kF4)}, "100%", 2, false, {"SELENDCANCEL", "CLOSEUP"}},
    {"Alt+Up, open", Start::Open, {Alt(kUp)}, "100%", 2, false, {"SELENDCANCEL", "CLOSEUP"}},
    {"Home, open, is the field's", Start::Open, {Plain(kHome)}, "100%", 2, true, {}},
    {"Tab, open", Start::Open, {Plain(kTab)}, "100%", 2, true, {}},
    {"typing the start of an entry, open",
     Start::Open,
     {Typed('2')},
     "2",
     1,
     true,
     {"EDITUPDATE", "EDITCHANGE"}},
    {"typing what begins no entry, open",
     Start::Open,
     {Typed('x')},
     "x",
     -1,
     true,
     {"EDITUPDATE", "EDITCHANGE"}},
    {"typing and Escape, open",
     Start::Open,
     {Typed('7'), Typed('5'), Plain(kEscape)},
     "75",
     3,
     false,
     {"EDITUPDATE", "EDITCHANGE", "EDITUPDATE", "EDITCHANGE", "SELENDCANCEL", "CLOSEUP"}},
};

// The mouse: a press, a release or a move of the pointer, on the button, on
// the field, on a row of the dropped list (counted from the first shown),
// or on the window below the list. On dropping, the list scrolls its
// selection to the top as far as it goes: with 8 entries and 7 rows,
// "200%" is the first row shown after "100%" is chosen, and the first
// entry when nothing is.
enum class Action { Press, Release, Move };
enum class Target { Button, Field, Row, BelowList };

struct Pointer {
    Action action;
    Target target;
    int row = 0;
};

struct MouseCase {
    const char *name;
    Start start;
    std::vector<Pointer> steps;
    std::string text;
    int selected;
    bool dropped;
    std::vector<std::string> notes;
};

inline const std::vector<MouseCase> kMouseCases = {
    {"a click on the button, closed",
     Start::Closed,
     {{Action::Press, Target::Button}, {Action::Release, Target::Button}},
     "100%",
     2,
     true,
     {"DROPDOWN"}},
    {"a click on the button, open",
     Start::Open,
     {{Action::Press, Target::Button}, {Action::Release, Target::Button}},
     "100%",
     2,
     false,
     {"SELENDCANCEL", "CLOSEUP"}},
    {"a click on an entry, open",
     Start::Open,
     {{Action::Move, Target::Row, 2},
      {Action::Press, Target::Row, 2},
      {Action::Release, Target::Row, 2}},
     "75%",
     3,
     false,
     {"SELENDOK", "CLOSEUP", "SELCHANGE"}},
    {"a click on an entry after typing, open",
     Start::Typed,
     {{Action::Press, Target::Button},
      {Action::Release, Target::Button},
      {Action::Move, Target::Row, 4},
      {Action::Press, Target::Row, 4},
      {Action::Release, Target::Row, 4}},
     "50%",
     4,
     false,
     {"DROPDOWN", "SELENDOK", "CLOSEUP", "SELCHANGE"}},
    {"a drag from the button to an entry",
     Start::Closed,
     {{Action::Press, Target::Button},
      {Action::Move, Target::Row, 3},
      {Action::Release, Target::Row, 3}},
     "50%",
     4,
     false,
     {"DROPDOWN", "SELENDOK", "CLOSEUP", "SELCHANGE"}},
    {"the pointer over an entry, open",
     Start::Open,
     {{Action::Move, Target::Row, 0}},
     "100%",
     1,
     true,
     {}},
    {"a click on the field, open",
     Start::Open,
     {{Action::Press, Target::Field}, {Action::Release, Target::Field}},
     "100%",
     2,
     false,
     {"SELENDCANCEL", "CLOSEUP"}},
    {"a click below the list, open",
     Start::Open,
     {{Action::Press, Target::BelowList}, {Action::Release, Target::BelowList}},
     "100%",
     2,
     false,
     {"SELENDCANCEL", "CLOSEUP"}},
};

} // namespace combo_cases
