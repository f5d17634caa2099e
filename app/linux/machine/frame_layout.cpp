#include "machine/frame_layout.h"

#include <algorithm>

namespace sheethost {

namespace {

constexpr int kButtonWidth = 56;
constexpr int kZoomBoxWidth = 72; // "400%" and the drop-down arrow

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

FrameView LayOutFrame(const FrameTexts &texts, int width, int height)
{
    FrameView view;
    view.toolbarRect = Rect(0, 0, width, kToolbarHeight);
    int left = 4;
    for (ToolbarButton button : texts.toolbar) {
        button.rect = Rect(left, 3, left + kButtonWidth, kToolbarHeight - 3);
        view.toolbar.push_back(button);
        left += kButtonWidth + 4;
    }
    view.zoomBox = texts.zoomBox;
    view.zoomBox.rect = Rect(left + 4, 4, left + 4 + kZoomBoxWidth, kToolbarHeight - 4);
    view.zoomBox.open = texts.zoomListOpen;
    int gridTop = kToolbarHeight;
    int statusTop = std::max(gridTop, height - kStatusBarHeight);
    view.gridWindowRect = Rect(0, gridTop, std::max(0, width), statusTop);
    view.statusRect = Rect(0, statusTop, width, std::max(statusTop, height));
    if (texts.zoomListOpen) {
        const RECT &under = view.zoomBox.rect;
        DropDown list;
        int top = under.bottom;
        for (ListEntry item : texts.zoomItems) {
            item.rect =
                Rect(under.left + 2, top, under.left + kZoomBoxWidth - 2, top + kListEntryHeight);
            list.items.push_back(item);
            top += kListEntryHeight;
        }
        list.rect = Rect(under.left, under.bottom, under.left + kZoomBoxWidth, top + 2);
        view.zoomList = list;
    }
    return view;
}

} // namespace sheethost
