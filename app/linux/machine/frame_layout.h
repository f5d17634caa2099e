// What a host main window shows, laid out in its client area: the menu bar
// and its open drop-down, the toolbar, the grid and the status bar. Pure
// geometry from texts; the frame fills in the texts and the state.
#pragma once

#include "host_metrics.h"
#include "machine/grid_geometry.h"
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
// the host's own zooms.
struct ZoomBox {
    std::string text; // "125%"
    RECT rect{};
    bool open = false;
};

// Rectangles in client pixels of the main window.
struct FrameView {
    std::string title;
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
// past the menu bar's is the zoom box's drop-down, which drops below it.
struct FrameTexts {
    std::vector<std::string> menuBar;
    std::optional<size_t> openMenu;
    std::vector<MenuEntry> openItems; // rects are filled in
    std::vector<ToolbarButton> toolbar;
    std::string zoomText;
    sheet::Cell scroll; // the top left cell shown
    ScrollPart verticalPressed = ScrollPart::None;
    ScrollPart horizontalPressed = ScrollPart::None;
};
FrameView LayOutFrame(const FrameTexts &texts, int width, int height);

// Which of the rectangles a point falls on, or -1.
int IndexAt(const std::vector<RECT> &rects, int x, int y);
bool Contains(const RECT &rect, int x, int y);

} // namespace sheethost
