// USER's menus as a program makes and changes them: menu handles, their
// items, the menu bar of a window and its system menu. What menu mode
// does with them is menu_mode.cpp's; where they lie is menu_layout.cpp's.
//
// The system menu offers Close ("&Close\tAlt+F4", SC_CLOSE) alone: this
// desktop cannot move, size, minimize or maximize a window, nor switch
// tasks from a list, so the platform's Restore, Move, Size, Minimize,
// Maximize and Switch To... would be items that do nothing. A program may
// add its own items, which come to it as WM_SYSCOMMAND.
#include "desktop_state.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace win16::detail {

namespace {

// The kind bits: a separator, a popup or a string.
constexpr UINT kKindBits = MF_SEPARATOR | MF_POPUP;
// The state bits a program sets and the menu keeps.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;

// Counts on from the last handle given and wraps from 0xFFFF to 1, so 0 stays free to mean no
// menu. A destroyed menu's handle comes round again only after the others have been tried, so a
// stale one is not soon taken for a new menu.
HMENU NextMenuHandle()
{
    Desktop &desktop = TheDesktop();
    for (int tries = 0; tries < 0x10000; ++tries) {
        desktop.lastMenu = desktop.lastMenu == 0xFFFF ? 1 : desktop.lastMenu + 1;
        if (desktop.menus.count(desktop.lastMenu) == 0) {
            return desktop.lastMenu;
        }
    }
    Fail("CreateMenu: every menu handle is in use");
}

// The handle is not in the map yet, so indexing with it creates the record.
HMENU NewMenu(bool popup)
{
    HMENU handle = NextMenuHandle();
    Menu &menu = TheDesktop().menus[handle];
    menu.handle = handle;
    menu.popup = popup;
    return handle;
}

// An item found by place or by command: the menu that holds it and its
// index there.
struct Found {
    // Null when nothing was found; index means something only when this is set.
    Menu *menu = nullptr;
    size_t index = 0;
};

// Searches depth first in item order, going into a popup where it stands, so the first match wins
// even when it is nested. Popup items are not compared themselves, since their id is a handle, and
// separators are passed over so that their id 0 does not answer a search for command 0.
Found FindByCommand(Menu &menu, UINT id, int depth)
{
    // A menu can be hung under itself, directly or through others, and the search would then never
    // end. The menu given is depth 0, so levels 0 to 16 are searched.
    if (depth > 16) {
        Fail("menus: the popups of 0x%04X nest in a loop", menu.handle);
    }
    for (size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem &item = menu.items[i];
        if ((item.flags & MF_POPUP) != 0) {
            // A popup the program destroyed itself is passed over.
            auto popup = TheDesktop().menus.find(static_cast<HMENU>(item.id));
            if (popup != TheDesktop().menus.end()) {
                Found found = FindByCommand(popup->second, id, depth + 1);
                if (found.menu != nullptr) {
                    return found;
                }
            }
        } else if ((item.flags & MF_SEPARATOR) == 0 && item.id == id) {
            return {&menu, i};
        }
    }
    return {};
}

// MF_BYPOSITION decides how position is read: as an index into this menu alone, or as a command id
// looked for in its popups too. The menu in the answer may therefore be a nested one, and callers
// must change that one, not the menu they passed. A missing item gives an empty Found, a bad
// handle fails.
Found FindItem(HMENU handle, UINT position, UINT flags, const char *call)
{
    Menu &menu = RequireMenu(handle, call);
    if ((flags & MF_BYPOSITION) != 0) {
        if (position < menu.items.size()) {
            return {&menu, position};
        }
        return {};
    }
    return FindByCommand(menu, position, 0);
}

MenuItem MakeItem(UINT flags, UINT id, LPCSTR text, const char *call)
{
    MenuItem item;
    // Drops the other bits, such as the MF_BYPOSITION that InsertMenu and ModifyMenu pass along,
    // so the stored flags describe only the item.
    item.flags = flags & (kKindBits | kStateBits);
    item.id = id;
    if ((flags & MF_SEPARATOR) != 0) {
        item.id = 0;
        return item;
    }
    // The popup must exist when the item is made; it may still be destroyed later, and the item
    // then keeps a dead handle.
    if ((flags & MF_POPUP) != 0) {
        RequireMenu(static_cast<HMENU>(id), call);
    }
    item.text = text == nullptr ? "" : text;
    return item;
}

// Destroys a menu and the popups below it. A handle that names no menu, 0 included, is ignored, so
// callers need not test for one.
void DestroyMenuTree(HMENU handle)
{
    auto found = TheDesktop().menus.find(handle);
    if (found == TheDesktop().menus.end()) {
        return;
    }
    // The items are moved out and the record erased before the popups are followed. Where menus
    // nest in a loop, the second visit finds nothing and the recursion ends.
    std::vector<MenuItem> items = std::move(found->second.items);
    HWND systemOf = found->second.systemOf;
    TheDesktop().menus.erase(found);
    // The window forgets its system menu, so that SystemMenuOf makes a new one when next asked.
    if (Window *window = Lookup(systemOf); window != nullptr && window->systemMenu == handle) {
        window->systemMenu = 0;
    }
    for (const MenuItem &item : items) {
        if ((item.flags & MF_POPUP) != 0) {
            DestroyMenuTree(static_cast<HMENU>(item.id));
        }
    }
}

BOOL TakeOut(HMENU menu, UINT position, UINT flags, bool destroyPopup, const char *call)
{
    Found found = FindItem(menu, position, flags, call);
    if (found.menu == nullptr) {
        return FALSE;
    }
    // Copied because the flags and id are still needed once the item is erased.
    MenuItem item = found.menu->items[found.index];
    found.menu->items.erase(found.menu->items.begin() + static_cast<long>(found.index));
    // Without destroyPopup the popup stays alive under its handle, and the program can attach it
    // again or destroy it.
    if (destroyPopup && (item.flags & MF_POPUP) != 0) {
        DestroyMenuTree(static_cast<HMENU>(item.id));
    }
    Touch();
    return TRUE;
}

// Sets the bits of mask in the item to bits; answers the bits it had, or
// -1 when there is no such item.
BOOL ChangeState(HMENU menu, UINT id, UINT flags, UINT mask, const char *call)
{
    Found found = FindItem(menu, id, flags, call);
    if (found.menu == nullptr) {
        return -1;
    }
    MenuItem &item = found.menu->items[found.index];
    // Only the bits in mask change. Graying a checked item through EnableMenuItem leaves
    // MF_CHECKED set, and the answer is 0 because neither masked bit was set before.
    UINT before = item.flags & mask;
    UINT after = flags & mask;
    if (before != after) {
        item.flags = (item.flags & ~mask) | after;
        Touch();
    }
    return static_cast<BOOL>(before);
}

} // namespace

Menu &RequireMenu(HMENU handle, const char *call)
{
    auto found = TheDesktop().menus.find(handle);
    if (found == TheDesktop().menus.end()) {
        if (handle == 0) {
            Fail("%s: no menu given (handle 0)", call);
        }
        Fail("%s: 0x%04X is not a menu (destroyed, or never created)", call, handle);
    }
    return found->second;
}

// Both handles are cleared before the menus go, so the window does not name a destroyed menu.
void DestroyMenusOf(Window &window)
{
    HMENU bar = window.menu;
    HMENU system = window.systemMenu;
    window.menu = 0;
    window.systemMenu = 0;
    DestroyMenuTree(bar);
    DestroyMenuTree(system);
}

// The system menu is made when first asked for and kept, so items the program adds are still there
// at the next call. Child windows and windows without WS_SYSMENU have none.
HMENU SystemMenuOf(Window &window)
{
    if (window.parent != 0 || (window.style & WS_SYSMENU) == 0) {
        return 0;
    }
    if (window.systemMenu == 0) {
        HMENU menu = NewMenu(true);
        Menu &record = TheDesktop().menus[menu];
        // The link back to the window is what lets DestroyMenuTree clear window.systemMenu.
        record.systemOf = window.handle;
        record.items.push_back({MF_STRING, SC_CLOSE, "&Close\tAlt+F4"});
        window.systemMenu = menu;
    }
    return window.systemMenu;
}

} // namespace win16::detail

using namespace win16::detail;

extern "C" {

HMENU CreateMenu(void)
{
    return NewMenu(false);
}

HMENU CreatePopupMenu(void)
{
    return NewMenu(true);
}

BOOL DestroyMenu(HMENU menu)
{
    RequireMenu(menu, "DestroyMenu");
    // DestroyMenuTree clears only a system menu's link, so windows using this menu as their bar
    // are released here first.
    for (auto &[handle, window] : TheDesktop().windows) {
        if (window->menu == menu) {
            window->menu = 0;
        }
    }
    DestroyMenuTree(menu);
    Touch();
    return TRUE;
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT id, LPCSTR text)
{
    Menu &record = RequireMenu(menu, "AppendMenu");
    record.items.push_back(MakeItem(flags, id, text, "AppendMenu"));
    Touch();
    return TRUE;
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text)
{
    MenuItem item = MakeItem(flags, id, text, "InsertMenu");
    Menu &record = RequireMenu(menu, "InsertMenu");
    // A position past the end appends: 0xFFFF in a menu of 3 items adds a fourth. FindItem would
    // report such a place as missing.
    if ((flags & MF_BYPOSITION) != 0 && position >= record.items.size()) {
        record.items.push_back(std::move(item));
        Touch();
        return TRUE;
    }
    Found found = FindItem(menu, position, flags, "InsertMenu");
    if (found.menu == nullptr) {
        return FALSE;
    }
    // The new item goes before the one found, in the menu that holds it, which may be a popup
    // below the menu given.
    found.menu->items.insert(found.menu->items.begin() + static_cast<long>(found.index),
                             std::move(item));
    Touch();
    return TRUE;
}

BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, UINT id, LPCSTR text)
{
    MenuItem item = MakeItem(flags, id, text, "ModifyMenu");
    Found found = FindItem(menu, position, flags, "ModifyMenu");
    if (found.menu == nullptr) {
        return FALSE;
    }
    // The popup the item opened goes with it, as the platform destroys it.
    MenuItem old = std::exchange(found.menu->items[found.index], std::move(item));
    const MenuItem &now = found.menu->items[found.index];
    // The old popup is kept when the new item opens the same one, so a program can change only the
    // text of a popup item without losing its menu.
    if ((old.flags & MF_POPUP) != 0 && ((now.flags & MF_POPUP) == 0 || now.id != old.id)) {
        DestroyMenuTree(static_cast<HMENU>(old.id));
    }
    Touch();
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    return TakeOut(menu, position, flags, true, "DeleteMenu");
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    return TakeOut(menu, position, flags, false, "RemoveMenu");
}

// The previous bar is not destroyed, only detached, and its handle stays valid. Passing 0 takes
// the bar away.
BOOL SetMenu(HWND handle, HMENU menu)
{
    Window &window = Require(handle, "SetMenu");
    if (window.parent != 0) {
        Fail("SetMenu: 0x%04X is a child window, which has no menu bar", handle);
    }
    if (menu != 0) {
        RequireMenu(menu, "SetMenu");
    }
    window.menu = menu;
    Touch();
    return TRUE;
}

HMENU GetMenu(HWND window)
{
    return Require(window, "GetMenu").menu;
}

void DrawMenuBar(HWND window)
{
    Require(window, "DrawMenuBar");
    Touch();
}

HMENU GetSubMenu(HMENU menu, int16_t position)
{
    const Menu &record = RequireMenu(menu, "GetSubMenu");
    if (position < 0 || static_cast<size_t>(position) >= record.items.size()) {
        return 0;
    }
    const MenuItem &item = record.items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) != 0 ? static_cast<HMENU>(item.id) : HMENU{0};
}

int16_t GetMenuItemCount(HMENU menu)
{
    return static_cast<int16_t>(RequireMenu(menu, "GetMenuItemCount").items.size());
}

// 0xFFFF stands for both a bad position and a popup item, which has no command id. A separator
// answers 0.
UINT GetMenuItemID(HMENU menu, int16_t position)
{
    const Menu &record = RequireMenu(menu, "GetMenuItemID");
    if (position < 0 || static_cast<size_t>(position) >= record.items.size()) {
        return 0xFFFF;
    }
    const MenuItem &item = record.items[static_cast<size_t>(position)];
    return (item.flags & MF_POPUP) != 0 ? UINT{0xFFFF} : item.id;
}

UINT GetMenuState(HMENU menu, UINT id, UINT flags)
{
    Found found = FindItem(menu, id, flags, "GetMenuState");
    if (found.menu == nullptr) {
        return 0xFFFF;
    }
    const MenuItem &item = found.menu->items[found.index];
    if ((item.flags & MF_POPUP) != 0) {
        size_t count = RequireMenu(static_cast<HMENU>(item.id), "GetMenuState").items.size();
        // For a popup the high byte is its item count and the low byte its flags: a grayed popup
        // item with 3 items answers 0x0311. The count stops at 255 to fit its byte.
        return static_cast<UINT>((std::min<size_t>(count, 0xFF) << 8) | (item.flags & 0xFF));
    }
    return item.flags;
}

int16_t GetMenuString(HMENU menu, UINT id, LPSTR buffer, int16_t size, UINT flags)
{
    Found found = FindItem(menu, id, flags, "GetMenuString");
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    // Emptied before the item is tested, so the caller gets an empty string when there is none.
    buffer[0] = '\0';
    if (found.menu == nullptr) {
        return 0;
    }
    const std::string &text = found.menu->items[found.index].text;
    // Size includes the closing zero: with size 5, "&Close" is cut to "&Clo" and the answer is 4.
    // The text is copied raw, with its "&" and tab.
    size_t count = std::min<size_t>(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int16_t>(count);
}

BOOL CheckMenuItem(HMENU menu, UINT id, UINT check)
{
    return ChangeState(menu, id, check, MF_CHECKED, "CheckMenuItem");
}

BOOL EnableMenuItem(HMENU menu, UINT id, UINT enable)
{
    return ChangeState(menu, id, enable, MF_GRAYED | MF_DISABLED, "EnableMenuItem");
}

HMENU GetSystemMenu(HWND handle, BOOL revert)
{
    Window &window = Require(handle, "GetSystemMenu");
    // Reverting only discards the menu, along with the program's changes, and answers 0. The next
    // call that asks for it gets a new one with Close alone.
    if (revert) {
        HMENU system = window.systemMenu;
        window.systemMenu = 0;
        DestroyMenuTree(system);
        Touch();
        return 0;
    }
    return SystemMenuOf(window);
}
}
