// The class "listbox": a single-selection list box. Its entries live in a
// ListEntries; the window adds the mouse, the keys, the scroll bar and the
// notifications.
//
// With LBS_NOTIFY the parent hears LBN_SELCHANGE when a click, a key or a
// typed character changes the selection (never when a message sets it), LBN_DBLCLK after
// a double-click's selection change, and LBN_SETFOCUS and LBN_KILLFOCUS.
#include "controls/controls.h"
#include "controls/list_entries.h"
#include "controls/notify.h"
#include "metrics.h"

#include <win16/control_class.h>
#include <win16/misuse.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace win16 {
namespace {

// A click on the scroll bar's upper or lower half scrolls by one entry.
using detail::kListItemHeight;
using detail::kMinThumbHeight;
using detail::kScrollBarWidth;

struct ListBoxState : ControlState {
    explicit ListBoxState(bool sorted) : entries(sorted) {}
    ListEntries entries;
};

ListEntries &Entries(HWND window)
{
    auto *state = StateOf<ListBoxState>(window);
    if (state == nullptr) {
        FailMisuse("win16", "list box %u was never created", static_cast<unsigned>(window));
    }
    return state->entries;
}

bool HasStyle(HWND window, DWORD style)
{
    return (static_cast<DWORD>(GetWindowStyle(window)) & style) != 0;
}

// The client area inside the border, where the entries and the bar are. A
// child draws its border inside its rectangle; a top-level list (a combo
// box's dropped one) has it as its frame, outside the client area.
RECT Inside(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    if (HasStyle(window, WS_BORDER) && HasStyle(window, WS_CHILD)) {
        client = {static_cast<int16_t>(client.left + 1), static_cast<int16_t>(client.top + 1),
                  static_cast<int16_t>(client.right - 1), static_cast<int16_t>(client.bottom - 1)};
    }
    return client;
}

// MoveWindow tells a control nothing, so the box takes its size afresh
// before it does anything.
void FitToWindow(HWND window)
{
    RECT inside = Inside(window);
    Entries(window).SetVisibleCount((inside.bottom - inside.top) / kListItemHeight);
}

bool ShowsScrollBar(HWND window)
{
    return HasStyle(window, WS_VSCROLL) && Entries(window).Overflows();
}

// The scroll bar along the right edge inside the border; empty while the
// box shows none.
RECT ScrollBar(HWND window)
{
    if (!ShowsScrollBar(window)) {
        return {};
    }
    RECT inside = Inside(window);
    return {static_cast<int16_t>(inside.right - kScrollBarWidth), inside.top, inside.right,
            inside.bottom};
}

// Where the entries lie: inside the border, left of the scroll bar.
RECT ItemArea(HWND window)
{
    RECT area = Inside(window);
    RECT bar = ScrollBar(window);
    if (bar.right > bar.left) {
        area.right = bar.left;
    }
    return area;
}

// The thumb: as tall as the share of the entries shown, and as far down
// the bar as the first entry shown is down the entries that can come first.
RECT ScrollThumb(HWND window)
{
    RECT bar = ScrollBar(window);
    if (bar.right <= bar.left) {
        return {};
    }
    const ListEntries &entries = Entries(window);
    auto track = static_cast<int16_t>(bar.bottom - bar.top);
    auto height = std::clamp<int16_t>(MulDiv(track, static_cast<int16_t>(entries.VisibleCount()),
                                             static_cast<int16_t>(entries.Count())),
                                      std::min<int16_t>(kMinThumbHeight, track), track);
    auto top = static_cast<int16_t>(
        bar.top + MulDiv(static_cast<int16_t>(track - height), static_cast<int16_t>(entries.Top()),
                         static_cast<int16_t>(entries.Count() - entries.VisibleCount())));
    return {bar.left, top, bar.right, static_cast<int16_t>(top + height)};
}

void NotifyIfAsked(HWND window, WORD code)
{
    if (HasStyle(window, LBS_NOTIFY)) {
        NotifyParent(window, code);
    }
}

// An index in wParam: a signed 16-bit value, so that (WPARAM)-1 is -1.
int IndexOf(WPARAM wParam)
{
    return static_cast<int16_t>(wParam);
}

LPCSTR TextOf(LPARAM lParam, const char *message)
{
    auto text = reinterpret_cast<LPCSTR>(lParam);
    if (text == nullptr) {
        FailMisuse("win16", "%s: no text given", message);
    }
    return text;
}

// LB_INSERTSTRING: before the entry at wParam, or at the end for -1; the
// list's sort style does not apply. Answers the index, or LB_ERR.
LRESULT OnInsertString(HWND window, WPARAM wParam, LPARAM lParam)
{
    ListEntries &entries = Entries(window);
    int index = IndexOf(wParam);
    if (index < -1 || index > entries.Count()) {
        return LB_ERR;
    }
    InvalidateRect(window, nullptr, TRUE);
    return entries.Insert(index, TextOf(lParam, "LB_INSERTSTRING"));
}

// Answers the number of entries left, or LB_ERR.
LRESULT OnDeleteString(HWND window, WPARAM wParam)
{
    ListEntries &entries = Entries(window);
    int index = IndexOf(wParam);
    if (!entries.IsEntry(index)) {
        return LB_ERR;
    }
    entries.Delete(index);
    InvalidateRect(window, nullptr, TRUE);
    return entries.Count();
}

// Answers the index; -1 clears the selection and answers LB_ERR, as the
// platform documents.
LRESULT OnSetCurSel(HWND window, WPARAM wParam)
{
    ListEntries &entries = Entries(window);
    int index = IndexOf(wParam);
    if (index != -1 && !entries.IsEntry(index)) {
        return LB_ERR;
    }
    entries.Select(index);
    InvalidateRect(window, nullptr, TRUE);
    return index == -1 ? LB_ERR : index;
}

LRESULT OnGetCurSel(HWND window)
{
    int selected = Entries(window).Selected();
    return selected == -1 ? LB_ERR : selected;
}

// Copies the entry and a terminating zero into the buffer, which the
// caller makes large enough (LB_GETTEXTLEN). Answers the length, or LB_ERR.
LRESULT OnGetText(HWND window, WPARAM wParam, LPARAM lParam)
{
    ListEntries &entries = Entries(window);
    int index = IndexOf(wParam);
    if (!entries.IsEntry(index)) {
        return LB_ERR;
    }
    auto buffer = reinterpret_cast<LPSTR>(lParam);
    if (buffer == nullptr) {
        FailMisuse("win16", "LB_GETTEXT: no buffer given");
    }
    const std::string &text = entries.Text(index);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT OnGetTextLen(HWND window, WPARAM wParam)
{
    ListEntries &entries = Entries(window);
    int index = IndexOf(wParam);
    return entries.IsEntry(index) ? static_cast<LRESULT>(entries.Text(index).size()) : LB_ERR;
}

LRESULT OnSetCaretIndex(HWND window, WPARAM wParam)
{
    ListEntries &entries = Entries(window);
    int index = IndexOf(wParam);
    if (!entries.IsEntry(index)) {
        return LB_ERR;
    }
    entries.SetCaret(index);
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

// LB_SETTOPINDEX: scrolls the entry at wParam to the top, or as near to it
// as the list goes. Answers LB_ERR for an index that names no entry.
LRESULT OnSetTopIndex(HWND window, WPARAM wParam)
{
    ListEntries &entries = Entries(window);
    int index = IndexOf(wParam);
    if (!entries.IsEntry(index)) {
        return LB_ERR;
    }
    entries.ScrollBy(index - entries.Top());
    InvalidateRect(window, nullptr, TRUE);
    return 0;
}

// What a point of the client area falls on.
struct Hit {
    enum class Kind { Nothing, Entry, ScrollUp, ScrollDown } kind = Kind::Nothing;
    int entry = -1;
};

Hit HitTest(HWND window, LPARAM lParam)
{
    int x = static_cast<int16_t>(LOWORD(lParam));
    int y = static_cast<int16_t>(HIWORD(lParam));
    RECT bar = ScrollBar(window);
    if (x >= bar.left && x < bar.right && y >= bar.top && y < bar.bottom) {
        bool upper = y < (bar.top + bar.bottom) / 2;
        return {upper ? Hit::Kind::ScrollUp : Hit::Kind::ScrollDown, -1};
    }
    RECT area = ItemArea(window);
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) {
        return {};
    }
    ListEntries &entries = Entries(window);
    int entry = entries.Top() + (y - area.top) / kListItemHeight;
    return entries.IsEntry(entry) ? Hit{Hit::Kind::Entry, entry} : Hit{};
}

// A click or the second press of a double-click: scrolls, or selects the
// entry under it (LBN_SELCHANGE if that changed the selection). Answers
// whether it landed on an entry and the box still exists.
bool Press(HWND window, LPARAM lParam)
{
    Hit hit = HitTest(window, lParam);
    InvalidateRect(window, nullptr, TRUE);
    switch (hit.kind) {
    case Hit::Kind::ScrollUp:
        Entries(window).ScrollBy(-1);
        return false;
    case Hit::Kind::ScrollDown:
        Entries(window).ScrollBy(1);
        return false;
    case Hit::Kind::Entry:
        if (Entries(window).Select(hit.entry)) {
            NotifyIfAsked(window, LBN_SELCHANGE);
        }
        return IsWindow(window) != FALSE;
    case Hit::Kind::Nothing:
        return false;
    }
    return false;
}

// A click takes the focus first, unless the parent sends it elsewhere.
LRESULT OnButtonDown(HWND window, LPARAM lParam)
{
    SetFocus(window);
    if (IsWindow(window) && GetFocus() == window) {
        Press(window, lParam);
    }
    return 0;
}

LRESULT OnDoubleClick(HWND window, LPARAM lParam)
{
    if (Press(window, lParam)) {
        NotifyIfAsked(window, LBN_DBLCLK);
    }
    return 0;
}

// The selection keys; a single column takes Left and Right as Up and Down.
LRESULT OnKeyDown(HWND window, WPARAM key)
{
    ListMove move;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        move = ListMove::Up;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        move = ListMove::Down;
        break;
    case VK_PRIOR:
        move = ListMove::PageUp;
        break;
    case VK_NEXT:
        move = ListMove::PageDown;
        break;
    case VK_HOME:
        move = ListMove::Home;
        break;
    case VK_END:
        move = ListMove::End;
        break;
    default:
        return 0;
    }
    InvalidateRect(window, nullptr, TRUE);
    if (Entries(window).Move(move)) {
        NotifyIfAsked(window, LBN_SELCHANGE);
    }
    return 0;
}

// A typed character selects the next entry that begins with it.
LRESULT OnChar(HWND window, WPARAM character)
{
    if (Entries(window).SelectNextStartingWith(static_cast<char>(character))) {
        InvalidateRect(window, nullptr, TRUE);
        NotifyIfAsked(window, LBN_SELCHANGE);
    }
    return 0;
}

LRESULT OnFocus(HWND window, WORD code)
{
    InvalidateRect(window, nullptr, TRUE);
    NotifyIfAsked(window, code);
    return 0;
}

LRESULT ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CREATE) {
        SetControlState(window, std::make_unique<ListBoxState>(HasStyle(window, LBS_SORT)));
    }
    FitToWindow(window);
    ListEntries &entries = Entries(window);
    switch (message) {
    case WM_CREATE:
        return 0;
    case LB_RESETCONTENT:
        entries.Reset();
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case LB_ADDSTRING:
        InvalidateRect(window, nullptr, TRUE);
        return entries.Add(TextOf(lParam, "LB_ADDSTRING"));
    case LB_INSERTSTRING:
        return OnInsertString(window, wParam, lParam);
    case LB_DELETESTRING:
        return OnDeleteString(window, wParam);
    case LB_GETCOUNT:
        return entries.Count();
    case LB_SETCURSEL:
        return OnSetCurSel(window, wParam);
    case LB_GETCURSEL:
        return OnGetCurSel(window);
    case LB_GETTEXT:
        return OnGetText(window, wParam, lParam);
    case LB_GETTEXTLEN:
        return OnGetTextLen(window, wParam);
    case LB_SETCARETINDEX:
        return OnSetCaretIndex(window, wParam);
    case LB_GETCARETINDEX:
        return entries.Caret();
    case LB_GETTOPINDEX:
        return entries.Top();
    case LB_SETTOPINDEX:
        return OnSetTopIndex(window, wParam);
    case WM_LBUTTONDOWN:
        return OnButtonDown(window, lParam);
    case WM_LBUTTONDBLCLK:
        return OnDoubleClick(window, lParam);
    case WM_KEYDOWN:
        return OnKeyDown(window, wParam);
    case WM_CHAR:
        return OnChar(window, wParam);
    case WM_SETFOCUS:
        return OnFocus(window, LBN_SETFOCUS);
    case WM_KILLFOCUS:
        return OnFocus(window, LBN_KILLFOCUS);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void DescribeListBox(HWND window, ControlView &view)
{
    const ListEntries &entries = Entries(window);
    view.entries = entries.Texts();
    view.selected = entries.Selected();
    view.caretIndex = entries.Caret();
    view.topIndex = entries.Top();
    view.visibleCount = entries.VisibleCount();
    view.itemHeight = kListItemHeight;
    view.itemArea = ItemArea(window);
    view.scrollBar = ScrollBar(window);
    view.scrollThumb = ScrollThumb(window);
}

} // namespace

void RegisterListBoxControl()
{
    RegisterControlClass("listbox", ListBoxProc, DescribeListBox);
}

} // namespace win16
