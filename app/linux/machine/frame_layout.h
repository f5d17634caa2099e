// What a host main window shows, laid out in its client area: the menu bar
// and its open drop-down, the toolbar, the grid and the status bar. Pure
// geometry from texts; the frame fills in the texts and the state.
#pragma once

#include "grid_model.h"
#include "host_metrics.h"
#include "machine/scroll_bar.h"

#include <win16.h>

#include <optional>
#include <string>
#include <vector>

namespace sheethost {

inline constexpr int kMenuItemHeight = 18;

struct MenuBarEntry {
    std::string text; // with "&" before the mnemonic
    RECT rect{};
    bool open = false;
};

struct MenuEntry {
    std::string text;
    RECT rect{};
    bool enabled = true;
    bool separator = false;
    bool highlighted = false; // under the pointer, or reached with the arrow keys
    bool checked = false;
    std::string shortcut; // the key that does the same from anywhere: "Alt+F4"
    std::string note;     // why an item that cannot be chosen cannot
};

struct DropDown {
    RECT rect{};
    std::vector<MenuEntry> items;
};

struct ToolbarButton {
    std::string text;
    std::string tip;
    RECT rect{};
    bool pressed = false;
    bool enabled = true;
};

// The toolbar's zoom box: the active window's zoom, with a drop-down of
// the host's own zooms; a tab stop of the main window, where a zoom is
// typed.
struct ZoomBox {
    std::string text; // "125%", or what is being typed
    std::string tip;  // its name, with the key that reaches it
    char key = 0;     // with Alt, gives it the keyboard
    RECT rect{};
    bool open = false;
    bool focused = false;
    bool allSelected = false; // what is typed next replaces the text
};

// Rectangles in client pixels of the main window.
struct FrameView {
    std::string title;
    RECT systemMenuBox{}; // at the caption's left, above the client area
    bool systemMenuOpen = false;
    RECT menuBarRect{}; // the bars, across the client area
    RECT toolbarRect{};
    std::vector<MenuBarEntry> menuBar;
    std::optional<DropDown> menu;
    std::vector<ToolbarButton> toolbar;
    ZoomBox zoomBox;
    RECT gridRect{};
    // Right of the grid and below it, as far as the sheet's rows and
    // columns go; the square where they meet is blank.
    ScrollBar verticalBar;
    ScrollBar horizontalBar;
    RECT sizeBox{};
    std::string status;
    RECT statusRect{};
};

// Lays the bars out for a client area of width x height: the menu bar's
// entries from the left by their texts, the toolbar's buttons likewise, the
// grid between toolbar and status bar, its scroll bars at its right and
// bottom with their thumbs at the scroll position. An open menu (its index in
// menuBar) drops down below its entry with the given items; the index just
// past the menu bar's is the zoom box's drop-down, which drops below it,
// and the next one the system menu, which drops from the caption's left
// below the system menu box.
struct FrameTexts {
    std::vector<std::string> menuBar;
    std::optional<size_t> openMenu;
    std::vector<MenuEntry> openItems; // rects are filled in
    std::vector<ToolbarButton> toolbar;
    ZoomBox zoomBox; // its rect is filled in
    int captionHeight = 0;
    sheet::Cell scroll; // the top left cell shown
    ScrollPart verticalPressed = ScrollPart::None;
    ScrollPart horizontalPressed = ScrollPart::None;
};
FrameView LayOutFrame(const FrameTexts &texts, int width, int height);

// Which of the rectangles a point falls on, or -1.
int IndexAt(const std::vector<RECT> &rects, int x, int y);
bool Contains(const RECT &rect, int x, int y);

// The grid model's rectangles and the platform's, the same edges.
GridRect ToGridRect(const RECT &rect);
RECT ToRect(const GridRect &rect);

} // namespace sheethost
