// Where the menus lie on the screen: the menu bar in a top-level window's
// non-client area, its items, the system menu box, and a popup dropped
// from a point, each item measured in the menu font's cells (metrics.h).
// The bar keeps to one row: items past the window's right edge are cut
// off there, as a window too narrow for its menu is not laid out anew.
#include "desktop_state.h"

#include <algorithm>

namespace win16::detail {

namespace {

// The width of a text as a menu shows it: "&" marks the mnemonic and takes
// no room, "&&" is one ampersand.
int16_t TextWidth(const std::string &text)
{
    int characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
        }
        ++characters;
    }
    return static_cast<int16_t>(characters * kMenuCharWidth);
}

RECT Rect(int left, int top, int right, int bottom)
{
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
            static_cast<int16_t>(bottom)};
}

} // namespace

std::string MenuLabel(const std::string &text)
{
    return text.substr(0, text.find('\t'));
}

std::string MenuShortcut(const std::string &text)
{
    size_t tab = text.find('\t');
    return tab == std::string::npos ? std::string() : text.substr(tab + 1);
}

int16_t MenuBarHeight(const Window &window)
{
    return window.parent == 0 && window.menu != 0 ? kMenuBarHeight : int16_t{0};
}

RECT MenuBarScreenRect(const Window &window)
{
    int16_t height = MenuBarHeight(window);
    if (height == 0) {
        return {};
    }
    RECT client = ClientScreenRect(window);
    return {client.left, static_cast<int16_t>(client.top - height), client.right, client.top};
}

std::vector<RECT> MenuBarItemRects(const Window &window)
{
    std::vector<RECT> rects;
    if (MenuBarHeight(window) == 0) {
        return rects;
    }
    RECT bar = MenuBarScreenRect(window);
    int left = bar.left;
    for (const MenuItem &item : RequireMenu(window.menu, "the menu bar").items) {
        int right = left + TextWidth(MenuLabel(item.text)) + 2 * kMenuPadding;
        rects.push_back(Rect(left, bar.top, right, bar.bottom));
        left = right;
    }
    return rects;
}

RECT SystemMenuBoxRect(const Window &window)
{
    RECT caption = CaptionScreenRect(window);
    if ((window.style & WS_SYSMENU) == 0 || caption.bottom == caption.top) {
        return {};
    }
    return {caption.left, caption.top, static_cast<int16_t>(caption.left + kSystemMenuBoxWidth),
            caption.bottom};
}

PopupLayout LayOutPopup(const Menu &menu, int16_t left, int16_t top)
{
    int width = kMinPopupWidth;
    int height = 0;
    for (const MenuItem &item : menu.items) {
        std::string shortcut = MenuShortcut(item.text);
        int shortcutWidth = shortcut.empty() ? 0 : TextWidth(shortcut) + 2 * kMenuPadding;
        width = std::max(width, TextWidth(MenuLabel(item.text)) + shortcutWidth + 4 * kMenuPadding);
        height += (item.flags & MF_SEPARATOR) != 0 ? kMenuSeparatorHeight : kMenuItemHeight;
    }
    // Kept on the screen, as the platform moves a popup that would leave it.
    const Desktop &desktop = TheDesktop();
    int x = std::max(0, std::min<int>(left, desktop.screenWidth - width));
    int y = std::max(0, std::min<int>(top, desktop.screenHeight - height - kPopupBorder));
    PopupLayout layout;
    int itemTop = y;
    for (const MenuItem &item : menu.items) {
        int itemHeight = (item.flags & MF_SEPARATOR) != 0 ? kMenuSeparatorHeight : kMenuItemHeight;
        layout.items.push_back(
            Rect(x + kPopupBorder, itemTop, x + width - kPopupBorder, itemTop + itemHeight));
        itemTop += itemHeight;
    }
    layout.rect = Rect(x, y, x + width, itemTop + kPopupBorder);
    return layout;
}

} // namespace win16::detail
