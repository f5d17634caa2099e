/*
 * Turns live windows into plain records by asking the platform for their text, style and state.
 * ReadWindow sorts a window into host, dialog or message box by its class and children, then
 * passes each visible child to Describe, which picks its questions by the class name ClassOf
 * answers. ReadMenus goes its own way, from the menu bar to the popup under its highlighted item.
 * Nothing is kept between calls, so a record holds what the windows answered while it was being
 * read.
 */
#include "window_reading.h"

#include <commctrl.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace sheethost_win32 {

namespace {

bool IsIcon(HWND control)
{
    // The type bits of a static's style hold one number, not separate flags, so they are masked
    // out and compared whole.
    return ClassOf(control) == "static" &&
           (GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) == SS_ICON;
}

std::string IconName(HWND control)
{
    HICON icon = reinterpret_cast<HICON>(SendMessageA(control, STM_GETICON, 0, 0));
    const std::pair<LPCSTR, const char *> kIcons[] = {{IDI_HAND, "hand"},
                                                      {IDI_QUESTION, "question"},
                                                      {IDI_EXCLAMATION, "exclamation"},
                                                      {IDI_ASTERISK, "asterisk"}};
    for (const auto &[id, name] : kIcons) {
        // Loaded with no module, a system icon comes as a shared handle, the same at each call.
        // Comparing handles therefore tells which icon it is, and none has to be destroyed.
        if (icon == LoadIconA(nullptr, id)) {
            return name;
        }
    }
    return "other";
}

// Where a field's caret is: a collapsed selection is the caret itself; of a
// selection's two ends, the one the caret is drawn at. The character at
// the caret's pixel will not do: once a field has held a text wider than
// itself, Wine answers that pixel with an index past the text.
int CaretIndex(HWND field, DWORD start, DWORD end)
{
    if (start == end) {
        return static_cast<int>(start);
    }
    POINT caret;
    GetCaretPos(&caret);
    LRESULT at = SendMessageA(field, EM_POSFROMCHAR, start, 0);
    // EM_POSFROMCHAR packs x into the low word. It is read as signed because a character scrolled
    // off to the left has a negative x, and -1 means there is no such character. With a selection
    // from 2 to 5, a caret at the x of character 2 gives 2, and one elsewhere gives 5.
    bool atStart = at != -1 && static_cast<short>(LOWORD(at)) == caret.x;
    return static_cast<int>(atStart ? start : end);
}

std::string MenuText(HMENU menu, UINT position)
{
    char text[256] = "";
    GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
    return text;
}

// Whether one of the program's popup menu windows shows.
bool PopupShows()
{
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        // Other programs' menus have the same window class, "#32768", so the process is compared
        // too.
        if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
            ClassOf(window) == "#32768") {
            return true;
        }
    }
    return false;
}

} // namespace

std::string WindowText(HWND window)
{
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    std::string lower = name;
    for (char &c : lower) {
        // The cast to unsigned char comes first, as std::tolower is undefined for the negative
        // values a plain char can hold. The platform ignores case in class names, so "Static" and
        // "STATIC" must both compare equal to "static" in the callers.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

std::vector<HWND> ChildrenOf(HWND window)
{
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

bool IsMessageBox(HWND window)
{
    if (ClassOf(window) != "#32770") {
        return false;
    }
    for (HWND child : ChildrenOf(window)) {
        if (IsIcon(child)) {
            return true;
        }
    }
    return false;
}

HWND TopLevelWindowAt(POINT point)
{
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        RECT rect;
        // PtInRect leaves out the right and bottom edges: a window from x 0 to 100 is hit at 99
        // but not at 100.
        if (IsWindowVisible(window) && GetWindowRect(window, &rect) && PtInRect(&rect, point)) {
            return window;
        }
    }
    return nullptr;
}

script::ShownControl Describe(HWND control)
{
    script::ShownControl state;
    // Narrowed to a signed 16-bit number, so an id of 65535 reads as -1.
    state.id = static_cast<int16_t>(GetDlgCtrlID(control));
    state.className = ClassOf(control);
    state.text = WindowText(control);
    state.enabled = IsWindowEnabled(control) != FALSE;
    // The keyboard focus of the control's own thread: each host instance
    // runs on one.
    GUITHREADINFO thread{};
    // The call fails unless the size is set. The structure is zeroed, so after a failure the focus
    // is null and the control counts as not focused.
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(GetWindowThreadProcessId(control, nullptr), &thread);
    HWND focus = thread.hwndFocus;
    // A control made of a parent and an inner window, such as the slider below, has the focus when
    // its inner window has it.
    state.focused = focus == control || (focus != nullptr && GetParent(focus) == control);
    LONG style = GetWindowLongA(control, GWL_STYLE);
    // This test comes before those by class, since an icon's own class is "static" and its window
    // text is not what a script should see.
    if (IsIcon(control)) {
        state.className = "icon";
        state.text = IconName(control);
    } else if (state.className == "button") {
        // The button type is a number too: BS_AUTOCHECKBOX is 3 and shares a bit with
        // BS_DEFPUSHBUTTON, which is 1, so testing that bit alone would call a check box the
        // default.
        state.isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        state.pressed = (SendMessageA(control, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
    } else if (state.className == "edit") {
        DWORD start = 0;
        DWORD end = 0;
        // The ends come through the pointers, as the message's return value has only 16 bits for
        // each.
        SendMessageA(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                     reinterpret_cast<LPARAM>(&end));
        state.selectionStart = static_cast<int>(start);
        state.selectionEnd = static_cast<int>(end);
        if (state.focused) {
            state.caret = CaretIndex(control, start, end);
        }
    } else if (state.className == "listbox") {
        state.text = "";
        // An error answers -1, and the loop then runs no turn.
        int count = static_cast<int>(SendMessageA(control, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            char entry[256] = "";
            SendMessageA(control, LB_GETTEXT, i, reinterpret_cast<LPARAM>(entry));
            state.entries.push_back(entry);
        }
        // With no entry selected this is -1.
        state.selected = static_cast<int>(SendMessageA(control, LB_GETCURSEL, 0, 0));
        state.topIndex = static_cast<int>(SendMessageA(control, LB_GETTOPINDEX, 0, 0));
        RECT client;
        GetClientRect(control, &client);
        int height = static_cast<int>(SendMessageA(control, LB_GETITEMHEIGHT, 0, 0));
        // A client area starts at 0, so its bottom is its height. Only whole entries count: 100
        // pixels with entries of 16 give 6. The test keeps a height of 0 or an error's -1 out of
        // the division.
        state.visibleCount = height > 0 ? static_cast<int>(client.bottom) / height : 0;
    } else if (state.className == "slider") {
        // The trackbar that knows position and range is the slider's first child, so the messages
        // go there and not to the control.
        HWND track = GetWindow(control, GW_CHILD);
        state.position = static_cast<int>(SendMessageA(track, TBM_GETPOS, 0, 0));
        state.rangeMin = static_cast<int>(SendMessageA(track, TBM_GETRANGEMIN, 0, 0));
        state.rangeMax = static_cast<int>(SendMessageA(track, TBM_GETRANGEMAX, 0, 0));
    }
    return state;
}

script::ShownWindow ReadWindow(HWND window)
{
    script::ShownWindow state;
    state.caption = WindowText(window);
    if (ClassOf(window) != "#32770") {
        // A host window: its bars are its own, no controls of a dialog.
        state.kind = "host";
        return state;
    }
    state.kind = IsMessageBox(window) ? "messagebox" : "dialog";
    std::vector<HWND> children = ChildrenOf(window);
    if (state.kind == "messagebox") {
        // As a script reads a message box: its icon, its text, then its
        // buttons left to right.
        auto rank = [](HWND child) {
            RECT rect;
            GetWindowRect(child, &rect);
            // Icons are tested first because they are statics too. Pairs compare by kind, then by
            // left edge: buttons at 40 and 120 give {2, 40} and {2, 120}, both after the text's
            // {1, left}.
            int kind = IsIcon(child) ? 0 : ClassOf(child) == "static" ? 1 : 2;
            return std::pair{kind, static_cast<int>(rect.left)};
        };
        std::stable_sort(children.begin(), children.end(),
                         [&](HWND a, HWND b) { return rank(a) < rank(b); });
    }
    for (HWND child : children) {
        // A child also counts as invisible while its parent is hidden, so a hidden dialog is read
        // with no controls.
        if (IsWindowVisible(child)) {
            state.controls.push_back(Describe(child));
        }
    }
    return state;
}

script::ShownMenus ReadMenus(HWND owner)
{
    script::ShownMenus menus;
    menus.window = WindowText(owner);
    menus.open = PopupShows();
    // The bar's item highlighted is the place; with none, the system
    // menu's box is.
    HMENU bar = GetMenu(owner);
    HMENU popup = nullptr;
    for (int i = 0; bar != nullptr && i < GetMenuItemCount(bar); ++i) {
        if ((GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) != 0) {
            menus.barItem = MenuText(bar, static_cast<UINT>(i));
            popup = GetSubMenu(bar, i);
        }
    }
    // An item can be highlighted with no menu dropped down, and the system menu can be open with
    // no item highlighted. Either way the list of items stays empty.
    if (!menus.open || popup == nullptr) {
        return menus;
    }
    for (int i = 0; i < GetMenuItemCount(popup); ++i) {
        const UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
        script::ShownMenuItem item;
        item.separator = (state & MF_SEPARATOR) != 0;
        item.text = item.separator ? "" : MenuText(popup, static_cast<UINT>(i));
        item.enabled = (state & (MF_GRAYED | MF_DISABLED)) == 0;
        item.checked = (state & MF_CHECKED) != 0;
        item.highlighted = (state & MF_HILITE) != 0;
        menus.items.push_back(item);
    }
    return menus;
}

} // namespace sheethost_win32
