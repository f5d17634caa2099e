// What a script prints, the same on both platforms: the host's calls, its
// status bar, zoom and selection, the settings file, and the top window
// with its controls. Each platform reads its windows into the records
// below, their texts in the machine's code page; the lines come from here
// alone, in UTF-8.
#pragma once

#include "sheet/host.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace script {

// One control as the platform's windows show it.
struct ShownControl {
    int16_t id = 0;
    std::string className; // "button", "edit", "static", "listbox", "slider", "icon"
    std::string text;
    bool enabled = true;
    bool focused = false;
    bool isDefault = false;
    bool pressed = false;
    // Edit fields: the caret (-1 without the focus) and the selection.
    int caret = -1;
    int selectionStart = 0;
    int selectionEnd = 0;
    // List boxes: the entries, the selected one (-1 for none), the first
    // shown and how many show.
    std::vector<std::string> entries;
    int selected = -1;
    int topIndex = 0;
    int visibleCount = 0;
    // Sliders.
    int position = 0;
    int rangeMin = 0;
    int rangeMax = 0;
};

// The top window: its caption, its kind ("dialog", "messagebox", "host"),
// and its visible controls in order.
struct ShownWindow {
    std::string caption;
    std::string kind;
    std::vector<ShownControl> controls;
};

// An item of the popup open in menu mode.
struct ShownMenuItem {
    std::string text; // "&" before the mnemonic, "\t" before the shortcut
    bool separator = false;
    bool enabled = true;
    bool checked = false;
    bool highlighted = false;
};

// Menu mode: the window whose menus are in use, what its bar highlights
// (an item, by its text, or else the system menu's box) and whether that
// one's popup is open, with its items. The system menu's items are each
// platform's own (docs/platform-differences.md): they are left out.
struct ShownMenus {
    std::string window;
    std::string barItem; // empty for the system menu
    bool open = false;
    std::vector<ShownMenuItem> items;
};

// A host window's toolbar: its button, and its zoom box's field, where the
// keyboard may be, and whether its list is dropped.
struct ShownToolbar {
    std::string button;
    bool buttonEnabled = false;
    std::string zoomBox;
    bool zoomBoxFocused = false;
    int selectionStart = 0;
    int selectionEnd = 0;
    bool dropped = false;
};

// "text" with quotes and backslashes escaped, in UTF-8.
std::string Quoted(const std::string &text);

// "IDOK button \"OK\" enabled=yes focused=yes default=yes"
std::string ControlLine(const ShownControl &control);

void PrintCalls(sheet::Host &host, std::ostream &out); // and clears the log
void PrintStatus(const sheet::Host &host, std::ostream &out);
void PrintZoom(const sheet::Host &host, std::ostream &out);
void PrintSelection(const sheet::Host &host, std::ostream &out);
// "scroll: B7", the top left cell the active window shows.
void PrintScroll(const sheet::Host &host, std::ostream &out);
// The settings file's text, or nothing when there is no such file.
void PrintSettings(const std::optional<std::string> &text, std::ostream &out);
// "toolbar: button "Zoom" enabled=yes, zoom box "125%" focused=no
// selection=0..4 dropped=no"
void PrintToolbar(const ShownToolbar &toolbar, std::ostream &out);
// The window, or "(no window)".
void PrintWindow(const std::optional<ShownWindow> &window, std::ostream &out);

// A request the add-in made of the platform's help: its file as given,
// the command and its data, by the platform's values.
struct HelpAsked {
    std::string file;
    unsigned command = 0;
    unsigned long data = 0;
};
inline constexpr unsigned kHelpContext = 1; // data: the topic's context number
inline constexpr unsigned kHelpQuit = 2;
// "help: K5.HLP, context 101", the topic the last request showed; "help:
// none open" before any request and after one that closed the help.
void PrintHelp(const std::optional<HelpAsked> &last, std::ostream &out);

// Menu mode, or "menu: none" when no menus are in use.
void PrintMenus(const std::optional<ShownMenus> &menus, std::ostream &out);

// A rectangle in screen pixels, right and bottom outside it.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
// Where the top window lies on a screen of the size: "placement: inside",
// or the edges it touches and crosses ("placement: at the right, at the
// bottom", "placement: across the left"). Pixel sizes are each platform's
// own; which edges a window meets is the same on both.
void PrintPlacement(const std::optional<ScreenRect> &window, int screenWidth, int screenHeight,
                    std::ostream &out);

} // namespace script
