// Keys in menu mode and what the window hears, one table for two judges:
// the stand-in's menu tests run it over platform/win16, and
// tests/win32/menus_under_wine.cpp runs it over Wine's menus. Both build
// the same menus (menu_test_support.h names them) and start each case
// with Alt pressed and released alone; the keys follow one at a time, and
// each case ends menu mode itself. The window's messages are written in
// Win16 packing: the Win32 side repacks WM_MENUSELECT and WM_MENUCHAR.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <win16.h>
#endif

#include <vector>

// Lists keys pressed in menu mode beside the messages the window must report, as plain data, so
// that one table can judge two menu implementations. A runner takes the list from MenuKeyCases(),
// starts menu mode, sends a case's keys in order and holds what the window heard against the
// expected entries. Every list opens with the same three entries: SC_KEYMENU, WM_INITMENU and the
// highlight on the bar's first item. It also holds one closing WM_MENUSELECT, with a chosen
// command after it, so a new case must both begin and end that way.
struct MenuKeyCase {
    const char *name;
    // The Alt that starts menu mode is not listed here. The keys must lead all the way out: from a
    // popup one Escape goes back to the bar and a second leaves, so such cases end with two, while
    // choosing an item, F10 or Alt leaves at once.
    std::vector<unsigned short> keys; // virtual keys; letters are their capitals
    // In the order they arrive. A menuselect gives the item, its flags and the menu that holds it;
    // an item that opens a popup goes by that popup's name, another by its id. The flags add up
    // from MF_HILITE 0x0080, MF_POPUP 0x0010, MF_CHECKED 0x0008 and MF_GRAYED 0x0001, so 0x0090 is
    // a highlighted popup item and 0x0081 a highlighted grayed one. Flags 0xFFFF with menu 0 mean
    // the menus have closed. The entries point to literals: compare their text, not their
    // addresses.
    std::vector<const char *> heard;
};

// Being inline, it may be included in several source files of a program, which then share one
// table. Callers can keep the reference, as the table lives until the program's static objects are
// destroyed.
inline const std::vector<MenuKeyCase> &MenuKeyCases()
{
    // Built on the first call. Some keys add no entry: Escape out of a popup and Left out of a
    // submenu are silent. In the case where Up wraps, Down opens File on 101, the first Up wraps
    // to 103, the second reaches recent and the third passes over the separator to 102. The
    // separator still counts as a position, which is why recent opens with "initmenupopup recent 3
    // 0". Enter or the letter of a grayed item ends menu mode with no command after it.
    static const std::vector<MenuKeyCase> cases = {
        {"Down opens the popup, Enter chooses",
         {VK_DOWN, VK_RETURN},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 0 0xFFFF 0",
          "command 101 0"}},
        {"Enter on a grayed item chooses nothing",
         {VK_DOWN, VK_DOWN, VK_RETURN},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 102 0x0081 file",
          "menuselect 0 0xFFFF 0"}},
        {"Up wraps and skips the separator",
         {VK_DOWN, VK_UP, VK_UP, VK_UP, VK_ESCAPE, VK_ESCAPE},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 103 0x0080 file",
          "menuselect recent 0x0090 file", "menuselect 102 0x0081 file", "menuselect 0 0xFFFF 0"}},
        {"Right on the bar, then the popup's checked item",
         {VK_RIGHT, VK_DOWN, VK_DOWN, VK_ESCAPE, VK_ESCAPE},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "menuselect edit 0x0090 bar", "initmenupopup edit 1 0", "menuselect 201 0x0080 edit",
          "menuselect 202 0x0088 edit", "menuselect 0 0xFFFF 0"}},
        {"Right and Left in a popup open the neighbouring popups",
         {VK_DOWN, VK_RIGHT, VK_LEFT, VK_ESCAPE, VK_ESCAPE},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect edit 0x0090 bar",
          "initmenupopup edit 1 0", "menuselect 201 0x0080 edit", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 0 0xFFFF 0"}},
        {"letters open a popup and a submenu and choose",
         {'F', 'R', 'T'},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect recent 0x0090 file",
          "initmenupopup recent 3 0", "menuselect 111 0x0080 recent",
          "menuselect 112 0x0080 recent", "menuselect 0 0xFFFF 0", "command 112 0"}},
        {"a grayed item's letter leaves",
         {'F', 'G'},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 102 0x0081 file",
          "menuselect 0 0xFFFF 0"}},
        {"an unknown letter in a popup asks the window and stays",
         {VK_DOWN, 'Q', VK_ESCAPE, VK_ESCAPE},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuchar q 0x0010 file",
          "menuselect 0 0xFFFF 0"}},
        {"Escape closes the popup back to the bar, and a second leaves",
         {VK_DOWN, VK_ESCAPE, VK_ESCAPE},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 0 0xFFFF 0"}},
        {"Right opens a submenu and Left closes it",
         {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_LEFT, VK_ESCAPE, VK_ESCAPE},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 102 0x0081 file",
          "menuselect recent 0x0090 file", "initmenupopup recent 3 0",
          "menuselect 111 0x0080 recent", "menuselect 0 0xFFFF 0"}},
        {"a letter on the bar chooses the bar's command",
         {'H'},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "menuselect 301 0x0080 bar", "menuselect 0 0xFFFF 0", "command 301 0"}},
        {"an unknown letter on the bar asks the window and stays",
         {'Q', VK_ESCAPE},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "menuchar q 0x0000 bar", "menuselect 0 0xFFFF 0"}},
        {"Enter on the bar opens the popup",
         {VK_RETURN, VK_ESCAPE, VK_ESCAPE},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 0 0xFFFF 0"}},
        {"Up on the bar opens the popup too",
         {VK_UP, VK_RETURN},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 0 0xFFFF 0",
          "command 101 0"}},
        {"Right along the bar onto its command, Enter chooses it",
         {VK_RIGHT, VK_RIGHT, VK_RETURN},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "menuselect edit 0x0090 bar", "menuselect 301 0x0080 bar", "menuselect 0 0xFFFF 0",
          "command 301 0"}},
        {"End and Home in a popup highlight its last and first item",
         {VK_DOWN, VK_END, VK_HOME, VK_ESCAPE, VK_ESCAPE},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 103 0x0080 file",
          "menuselect 101 0x0080 file", "menuselect 0 0xFFFF 0"}},
        {"End on the bar highlights its last item, Home its first",
         {VK_END, VK_HOME, VK_END, VK_RETURN},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "menuselect 301 0x0080 bar", "menuselect file 0x0090 bar", "menuselect 301 0x0080 bar",
          "menuselect 0 0xFFFF 0", "command 301 0"}},
        {"Space chooses as Enter does",
         {VK_DOWN, VK_SPACE},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 0 0xFFFF 0",
          "command 101 0"}},
        {"Space on the bar opens the popup",
         {VK_SPACE, VK_ESCAPE, VK_ESCAPE},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 0 0xFFFF 0"}},
        {"F10 leaves",
         {VK_F10},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "menuselect 0 0xFFFF 0"}},
        {"Alt again leaves",
         {VK_DOWN, VK_MENU},
         {"syscommand 0xF100 0", "initmenu bar", "menuselect file 0x0090 bar",
          "initmenupopup file 0 0", "menuselect 101 0x0080 file", "menuselect 0 0xFFFF 0"}},
    };
    return cases;
}
