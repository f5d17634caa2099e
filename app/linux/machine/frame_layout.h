// What a host main window shows, laid out in its client area: the toolbar's
// strip (its button and zoom box are the platform's controls, host_toolbar.h),
// the grid and the status bar (the menu bar is the window manager's, above
// the client area). Pure geometry from texts; the frame fills in the texts
// and the state.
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

// Lays the bars out for a client area of width x height: the toolbar's
// strip across the top, the grid window between it and the status bar
// (gridRect is the frame's to fill in, from the window).
FrameView LayOutFrame(int width, int height);

// Which of the rectangles a point falls on, or -1.
int IndexAt(const std::vector<RECT> &rects, int x, int y);
bool Contains(const RECT &rect, int x, int y);

// The grid model's rectangles and the platform's, the same edges.
GridRect ToGridRect(const RECT &rect);
RECT ToRect(const GridRect &rect);

} // namespace sheethost
