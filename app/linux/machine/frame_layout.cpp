// The host main window's layout: pure geometry of its bars and grid.
#include "machine/frame_layout.h"

#include <algorithm>

namespace sheethost {

namespace {

RECT Rect(int left, int top, int right, int bottom)
{
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
            static_cast<int16_t>(bottom)};
}

} // namespace

bool Contains(const RECT &rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

GridRect ToGridRect(const RECT &rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

RECT ToRect(const GridRect &rect)
{
    return Rect(rect.left, rect.top, rect.right, rect.bottom);
}

int IndexAt(const std::vector<RECT> &rects, int x, int y)
{
    for (size_t i = 0; i < rects.size(); ++i) {
        if (Contains(rects[i], x, y)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

FrameView LayOutFrame(int width, int height)
{
    FrameView view;
    view.toolbarRect = Rect(0, 0, width, kToolbarHeight);
    int gridTop = kToolbarHeight;
    int statusTop = std::max(gridTop, height - kStatusBarHeight);
    view.gridWindowRect = Rect(0, gridTop, std::max(0, width), statusTop);
    view.statusRect = Rect(0, statusTop, width, std::max(statusTop, height));
    return view;
}

} // namespace sheethost
