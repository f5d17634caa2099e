// What a host main window shows, laid out in its client area: the toolbar
// with the zoom box and its open list, the grid and the status bar (the
// menu bar is the window manager's, above the client area). Pure geometry
// from texts; the frame fills in the texts and the state.
#pragma once

#include "grid_model.h"
#include "host_metrics.h"

#include <win16.h>

#include <optional>
#include <string>
#include <vector>

namespace sheethost {

inline constexpr int kListEntryHeight = 18;

// An entry of the zoom box's list.
struct ListEntry {
    std::string text;
    RECT rect{};
    bool highlighted = false; // under the pointer, or reached with the arrow keys
};

struct DropDown {
    RECT rect{};
    std::vector<ListEntry> items;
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
    RECT toolbarRect{}; // across the top of the client area
    std::optional<DropDown> zoomList;
    std::vector<ToolbarButton> toolbar;
    ZoomBox zoomBox;
    // The grid window, between the toolbar and the status bar, its own
    // scroll bars at its right and bottom; and its client area, the grid
    // with its headings, where the window manager leaves it.
    RECT gridWindowRect{};
    RECT gridRect{};
    std::string status;
    RECT statusRect{};
};

// Lays the bars out for a client area of width x height: the toolbar's
// buttons from the left, the zoom box after them, the grid window between
// toolbar and status bar (gridRect is the frame's to fill in, from the
// window). The zoom box's list, while it is open, drops below the box with
// the given entries.
struct FrameTexts {
    bool zoomListOpen = false;
    std::vector<ListEntry> zoomItems; // rects are filled in
    std::vector<ToolbarButton> toolbar;
    ZoomBox zoomBox; // its rect is filled in
};
FrameView LayOutFrame(const FrameTexts &texts, int width, int height);

// Which of the rectangles a point falls on, or -1.
int IndexAt(const std::vector<RECT> &rects, int x, int y);
bool Contains(const RECT &rect, int x, int y);

// The grid model's rectangles and the platform's, the same edges.
GridRect ToGridRect(const RECT &rect);
RECT ToRect(const GridRect &rect);

} // namespace sheethost
