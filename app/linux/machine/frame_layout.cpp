#include "machine/frame_layout.h"

#include <algorithm>

namespace sheethost {

namespace {

// The system font's average character width, for sizing texts.
constexpr int kCharWidth = 7;
constexpr int kMenuPadding = 8;
constexpr int kButtonWidth = 56;
constexpr int kZoomBoxWidth = 72; // "400%" and the drop-down arrow
constexpr int kMinMenuWidth = 120;

int TextWidth(const std::string &text)
{
    return static_cast<int>(
               std::count_if(text.begin(), text.end(), [](char c) { return c != '&'; })) *
           kCharWidth;
}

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
    view.menuBarRect = Rect(0, 0, width, kMenuBarHeight);
    view.toolbarRect = Rect(0, kMenuBarHeight, width, kMenuBarHeight + kToolbarHeight);
    int left = 0;
    for (size_t i = 0; i < texts.menuBar.size(); ++i) {
        int right = left + TextWidth(texts.menuBar[i]) + 2 * kMenuPadding;
        view.menuBar.push_back(
            {texts.menuBar[i], Rect(left, 0, right, kMenuBarHeight), texts.openMenu == i});
        left = right;
    }
    left = 4;
    for (ToolbarButton button : texts.toolbar) {
        button.rect = Rect(left, kMenuBarHeight + 3, left + kButtonWidth,
                           kMenuBarHeight + kToolbarHeight - 3);
        view.toolbar.push_back(button);
        left += kButtonWidth + 4;
    }
    view.systemMenuBox = Rect(0, -texts.captionHeight, texts.captionHeight, 0);
    view.systemMenuOpen = texts.openMenu == texts.menuBar.size() + 1;
    view.zoomBox = texts.zoomBox;
    view.zoomBox.rect = Rect(left + 4, kMenuBarHeight + 4, left + 4 + kZoomBoxWidth,
                             kMenuBarHeight + kToolbarHeight - 4);
    view.zoomBox.open = texts.openMenu == texts.menuBar.size();
    int gridTop = kMenuBarHeight + kToolbarHeight;
    int statusTop = std::max(gridTop, height - kStatusBarHeight);
    int gridBottom = std::max(gridTop, statusTop - kScrollBarSize);
    int gridRight = std::max(0, width - kScrollBarSize);
    view.gridRect = Rect(0, gridTop, gridRight, gridBottom);
    view.verticalBar = LayOutScrollBar(Rect(gridRight, gridTop, width, gridBottom), true,
                                       texts.scroll.row, sheet::kRowCount - 1);
    view.verticalBar.pressed = texts.verticalPressed;
    view.horizontalBar = LayOutScrollBar(Rect(0, gridBottom, gridRight, statusTop), false,
                                         texts.scroll.column, sheet::kColumnCount - 1);
    view.horizontalBar.pressed = texts.horizontalPressed;
    view.sizeBox = Rect(gridRight, gridBottom, width, statusTop);
    view.statusRect = Rect(0, statusTop, width, std::max(statusTop, height));
    if (texts.openMenu && *texts.openMenu <= view.menuBar.size() + 1) {
        bool zoomBox = *texts.openMenu == view.menuBar.size();
        bool systemMenu = *texts.openMenu == view.menuBar.size() + 1;
        const RECT &under = systemMenu ? view.systemMenuBox
                            : zoomBox  ? view.zoomBox.rect
                                       : view.menuBar[*texts.openMenu].rect;
        int menuWidth = zoomBox ? kZoomBoxWidth : kMinMenuWidth;
        for (const MenuEntry &item : texts.openItems) {
            int shortcut = item.shortcut.empty() ? 0 : TextWidth(item.shortcut) + 2 * kMenuPadding;
            menuWidth = std::max(menuWidth, TextWidth(item.text) + shortcut + 4 * kMenuPadding);
        }
        DropDown menu;
        int top = under.bottom;
        for (MenuEntry item : texts.openItems) {
            int itemHeight = item.separator ? kMenuItemHeight / 2 : kMenuItemHeight;
            item.rect = Rect(under.left + 2, top, under.left + menuWidth - 2, top + itemHeight);
            menu.items.push_back(item);
            top += itemHeight;
        }
        menu.rect = Rect(under.left, under.bottom, under.left + menuWidth, top + 2);
        view.menu = menu;
    }
    return view;
}

} // namespace sheethost
