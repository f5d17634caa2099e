// The menus' records and menu mode's state, kept in the desktop: what
// menus.cpp makes and changes, menu_layout.cpp measures, menu_mode.cpp
// drives and snapshot.cpp shows.
#pragma once

#include <win16.h>

#include <string>
#include <vector>

namespace win16::detail {

struct MenuItem {
    UINT flags = 0;   // MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_DISABLED, MF_CHECKED
    UINT id = 0;      // the command id; for MF_POPUP the popup's handle
    std::string text; // with "&" before the mnemonic and "\t" before the shortcut
};

struct Menu {
    HMENU handle = 0;
    bool popup = false; // made by CreatePopupMenu
    std::vector<MenuItem> items;
    HWND systemOf = 0; // the window whose system menu it is
};

// A popup open in menu mode: the point it drops from (its top left corner
// before it is kept on the screen), the item highlighted (-1 for none),
// and whether it is the system menu.
struct OpenPopup {
    HMENU menu = 0;
    POINT at{};
    int highlighted = -1;
    bool system = false;
};

// Menu mode: the window whose menus are in use, the place highlighted on
// its bar (kNoBarPlace, kSystemPlace for the system menu box, or an item's
// index), the popups open, outermost first.
inline constexpr int kNoBarPlace = -1;
inline constexpr int kSystemPlace = -2;

struct MenuMode {
    HWND window = 0;
    int barPlace = kNoBarPlace;
    std::vector<OpenPopup> popups;
};

} // namespace win16::detail
