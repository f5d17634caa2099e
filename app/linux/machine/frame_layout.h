// What a host main window shows, for the page's snapshot: its title, the
// toolbar's strip (its button and zoom box are the platform's controls,
// host_toolbar.h), the grid window and its cells, and the status bar, as
// both programs lay them out (host_window_parts.h); the menu bar is the
// window manager's, above the client area.
#pragma once

#include "grid_model.h"
#include "host_metrics.h"

#include <win16.h>

#include <string>
#include <vector>

namespace sheethost {

// Rectangles in client pixels of the main window.
struct FrameView {
    std::string title;
    RECT toolbarRect{}; // across the top of the client area
    // The grid window, between the toolbar and the status bar, its own
    // scroll bars at its right and bottom; and its client area, the grid
    // with its headings, where the window manager leaves it.
    RECT gridWindowRect{};
    RECT gridRect{};
    std::string status;
    RECT statusRect{};
};

// The grid model's rectangles and the platform's, the same edges.
GridRect ToGridRect(const RECT &rect);
RECT ToRect(const GridRect &rect);

} // namespace sheethost
