// The class "ComboBox" (CBS_DROPDOWN): an edit field with a button at its
// right that drops a list of entries below it. It is built from the
// platform's own parts: an edit child (id 1001) and a list box in a
// top-level window of the class "ComboLBox" (id 1000), shown while the list
// is dropped, above every other window. The box keeps its edit field's
// height; the rest of the height CreateWindow gave is where the list may
// drop, which shows as many whole entries as fit there, at least one.
//
// The keys reach the edit field, which the box subclasses: a program that
// subclasses the edit field in turn (GetWindow(box, GW_CHILD)) sees every
// key first, as it must to catch Enter, Escape and Tab, which the box
// passes on to the field and so tells its parent nothing of.
//
// What the platform does, found under Wine, which these rules follow:
// - F4, Alt+Down and Alt+Up drop the list (CBN_DROPDOWN, sent before it
//   shows), selecting the entry that matches the field's text exactly, or
//   none, and scrolling it to the top; the same keys close it again
//   (CBN_SELENDCANCEL while it still shows, then CBN_CLOSEUP).
// - With the list closed, Up, Down, Page Up and Page Down move the
//   selection: CBN_SELENDOK, CBN_SELCHANGE, and then the entry's text goes
//   into the field, all selected. With the list dropped they send only
//   CBN_SELCHANGE before the text; both also when the selection stayed
//   where it was, at an end. Home and End are the field's, either way.
// - Enter on the dropped list closes it with CBN_SELENDOK, CBN_CLOSEUP;
//   Escape with CBN_SELENDCANCEL, CBN_CLOSEUP, the field keeping the text
//   the keys put in it. Tab, and Enter and Escape on a closed list, are
//   the field's alone.
// - Typing: CBN_EDITUPDATE, then CBN_EDITCHANGE; between the two the
//   dropped list selects the first entry that begins with the text (or
//   none), and a closed one drops its selection, so that Down then starts
//   from the first entry. Texts set by messages tell nothing.
// - The focus: CBN_SETFOCUS, the field's text all selected; losing it
//   closes a dropped list (CBN_SELENDCANCEL, CBN_CLOSEUP) and sends
//   CBN_KILLFOCUS, after a CBN_SELENDCANCEL also when the list was closed.
// - A press on the button drops or closes the list. While it is dropped
//   the box holds the mouse capture: the pointer over an entry highlights
//   it (selects it, telling nothing), a release over an entry chooses it
//   (CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE, then the text), also at the
//   end of a drag from the button; a press anywhere but the list closes
//   it (CBN_SELENDCANCEL, CBN_CLOSEUP), on the edit field too, which then
//   keeps its caret. A drop-down box sends no CBN_DBLCLK: the second press
//   of a double-click lands after the list has closed.
// CreateWindow answers 0 for the other kinds (CBS_SIMPLE, CBS_DROPDOWNLIST),
// which this platform does not build.
#include "controls/controls.h"
#include "controls/notify.h"
#include "desktop_state.h"
#include "metrics.h"

#include <win16/control_class.h>
#include <win16/misuse.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

namespace win16 {
namespace {

using detail::kComboButtonWidth;
using detail::kComboFieldHeight;
using detail::kListItemHeight;

constexpr WORD kEditId = 1001;
constexpr WORD kListId = 1000;
// The rows a notch of the wheel scrolls the dropped list by.
constexpr int kWheelRows = 3;

// The list box class's procedure, which the dropped list's is but for the
// mouse, which the box handles itself.
WNDPROC listBoxProcedure = nullptr;

struct ComboState : ControlState {
    HWND edit = 0;
    HWND list = 0;
    WNDPROC editProcedure = nullptr; // the edit field's own, under the box's subclass
    int16_t dropHeight = 0;          // what CreateWindow gave below the field
    bool dropped = false;
    bool buttonPressed = false;
    int settingText = 0; // the box itself changes the field's text: no typing
};

ComboState &State(HWND window)
{
    auto *state = StateOf<ComboState>(window);
    if (state == nullptr) {
        FailMisuse("win16", "combo box %u was never created", static_cast<unsigned>(window));
    }
    return *state;
}

int IndexOf(WPARAM wParam)
{
    return static_cast<int16_t>(wParam);
}

// The list goes first when the window the box is in is destroyed, as it is
// a top-level window that one owns; the box, told of its field's loss of
// the focus after that, then has no entries.
bool HasList(HWND window)
{
    return IsWindow(State(window).list) != FALSE;
}

LRESULT ToList(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return HasList(window) ? SendMessage(State(window).list, message, wParam, lParam) : CB_ERR;
}

int Count(HWND window)
{
    return std::max(0, static_cast<int>(ToList(window, LB_GETCOUNT)));
}

int Selected(HWND window)
{
    return static_cast<int16_t>(ToList(window, LB_GETCURSEL));
}

std::string EntryText(HWND window, int index)
{
    auto length = static_cast<size_t>(ToList(window, LB_GETTEXTLEN, static_cast<WPARAM>(index)));
    std::string text(length + 1, '\0');
    ToList(window, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

std::string FieldText(HWND window)
{
    HWND edit = State(window).edit;
    auto length = static_cast<size_t>(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0));
    std::string text(length + 1, '\0');
    SendMessage(edit, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                reinterpret_cast<LPARAM>(text.data()));
    text.resize(length);
    return text;
}

bool SameLetters(char a, char b)
{
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
}

// CB_FINDSTRING and CB_FINDSTRINGEXACT: the first entry after start
// (-1: from the first), wrapping round, that begins with the text (or is
// it), without regard to ASCII case; -1 for none.
int Find(HWND window, int start, const std::string &text, bool exact)
{
    int count = Count(window);
    if (start < -1 || start >= count) {
        start = -1;
    }
    for (int step = 1; step <= count; ++step) {
        int index = (start + step) % count;
        std::string entry = EntryText(window, index);
        bool fits = exact ? entry.size() == text.size() : entry.size() >= text.size();
        if (fits && std::equal(text.begin(), text.end(), entry.begin(), SameLetters)) {
            return index;
        }
    }
    return -1;
}

bool HasCapture(HWND window)
{
    return detail::TheDesktop().capture == window;
}

void Notify(HWND window, WORD code)
{
    NotifyParent(window, code);
}

// Puts a text into the field, all of it selected, without it counting as
// typing.
void SetFieldText(HWND window, const std::string &text)
{
    ComboState &state = State(window);
    ++state.settingText;
    SendMessage(state.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessage(state.edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
    --state.settingText;
}

void ShowSelectionInField(HWND window)
{
    int selected = Selected(window);
    SetFieldText(window, selected >= 0 ? EntryText(window, selected) : std::string());
}

// Selects an entry of the list (or none, for -1) and brings it to the top.
void SelectInList(HWND window, int index)
{
    ToList(window, LB_SETCURSEL, static_cast<WPARAM>(index));
    if (index >= 0) {
        ToList(window, LB_SETTOPINDEX, static_cast<WPARAM>(index));
    } else if (Count(window) > 0) {
        ToList(window, LB_SETCARETINDEX, 0);
    }
}

// Where the list drops: below the box, as wide, as tall as the entries
// that fit in the height below the field, and its one-pixel frame.
void PlaceList(HWND window)
{
    ComboState &state = State(window);
    if (!HasList(window)) {
        return;
    }
    RECT box;
    GetWindowRect(window, &box);
    int fits = std::max(1, (state.dropHeight - 2) / kListItemHeight);
    int rows = std::clamp(Count(window), 1, fits);
    MoveWindow(state.list, box.left, box.bottom, static_cast<int16_t>(box.right - box.left),
               static_cast<int16_t>(rows * kListItemHeight + 2), FALSE);
}

void Drop(HWND window)
{
    if (State(window).dropped || !HasList(window)) {
        return;
    }
    Notify(window, CBN_DROPDOWN);
    if (!IsWindow(window)) {
        return;
    }
    ComboState &state = State(window);
    PlaceList(window);
    SelectInList(window, Find(window, -1, FieldText(window), true));
    state.dropped = true;
    ShowWindow(state.list, 1);
    SetCapture(window);
    InvalidateRect(window, nullptr, TRUE);
}

// Closes the dropped list: CBN_SELENDOK (chosen) or CBN_SELENDCANCEL while
// it still shows, then CBN_CLOSEUP. Answers whether the box still exists.
bool CloseUp(HWND window, bool chosen)
{
    if (!State(window).dropped) {
        return true;
    }
    Notify(window, chosen ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!IsWindow(window)) {
        return false;
    }
    ComboState &state = State(window);
    state.dropped = false;
    if (HasList(window)) {
        ShowWindow(state.list, 0);
    }
    if (HasCapture(window) && !state.buttonPressed) {
        ReleaseCapture();
    }
    InvalidateRect(window, nullptr, TRUE);
    Notify(window, CBN_CLOSEUP);
    return IsWindow(window) != FALSE;
}

void ToggleList(HWND window)
{
    if (State(window).dropped) {
        CloseUp(window, false);
    } else {
        Drop(window);
    }
}

// Up, Down, Page Up and Page Down on the box, dropped or not.
void MoveSelection(HWND window, WPARAM key)
{
    if (Count(window) == 0) {
        return;
    }
    bool dropped = State(window).dropped;
    // A page is the dropped list's, also while it is closed.
    PlaceList(window);
    ToList(window, WM_KEYDOWN, key);
    if (!dropped) {
        Notify(window, CBN_SELENDOK);
        if (!IsWindow(window)) {
            return;
        }
    }
    Notify(window, CBN_SELCHANGE);
    if (IsWindow(window)) {
        ShowSelectionInField(window);
    }
}

// The keys the box takes from its edit field; answers whether it took it.
bool BoxKey(HWND window, UINT message, WPARAM key)
{
    bool dropped = State(window).dropped;
    if (message == WM_SYSKEYDOWN) {
        if (key != VK_UP && key != VK_DOWN) {
            return false;
        }
        ToggleList(window);
        return true;
    }
    switch (key) {
    case VK_F4:
        ToggleList(window);
        return true;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
        MoveSelection(window, key);
        return true;
    case VK_RETURN:
    case VK_ESCAPE:
        if (!dropped) {
            return false;
        }
        CloseUp(window, key == VK_RETURN);
        return true;
    default:
        return false;
    }
}

// The procedure the box puts on its edit field.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = GetParent(edit);
    ComboState &state = State(window);
    WNDPROC own = state.editProcedure;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (BoxKey(window, message, wParam)) {
            return 0;
        }
        break;
    case WM_GETDLGCODE:
        // A dialog leaves Enter and Escape to the dropped list.
        return CallWindowProc(own, edit, message, wParam, lParam) |
               (state.dropped ? DLGC_WANTALLKEYS : 0);
    default:
        break;
    }
    return CallWindowProc(own, edit, message, wParam, lParam);
}

// What the edit field tells the box, told on as the box's own.
void OnFieldNotice(HWND window, WORD code)
{
    ComboState &state = State(window);
    switch (code) {
    case EN_SETFOCUS:
        SendMessage(state.edit, EM_SETSEL, 0, MAKELPARAM(0, -1));
        Notify(window, CBN_SETFOCUS);
        return;
    case EN_KILLFOCUS:
        if (state.dropped) {
            if (!CloseUp(window, false)) {
                return;
            }
        } else {
            Notify(window, CBN_SELENDCANCEL);
            if (!IsWindow(window)) {
                return;
            }
        }
        Notify(window, CBN_KILLFOCUS);
        return;
    case EN_CHANGE:
        if (state.settingText > 0) {
            return;
        }
        Notify(window, CBN_EDITUPDATE);
        if (!IsWindow(window)) {
            return;
        }
        if (State(window).dropped) {
            std::string text = FieldText(window);
            SelectInList(window, text.empty() ? -1 : Find(window, -1, text, false));
        } else {
            SelectInList(window, -1);
        }
        Notify(window, CBN_EDITCHANGE);
        return;
    default:
        return;
    }
}

RECT ButtonRect(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return {static_cast<int16_t>(client.right - kComboButtonWidth), 0, client.right, client.bottom};
}

// Where a point of the box's client area lies on the dropped list.
struct ListHit {
    bool inList = false;
    int entry = -1; // the entry under it, -1 for none
    int scroll = 0; // -1 or 1 on the scroll bar's upper or lower half
};

ListHit HitList(HWND window, LPARAM lParam)
{
    ComboState &state = State(window);
    if (!state.dropped || !HasList(window)) {
        return {};
    }
    RECT box = detail::ClientScreenRect(detail::Require(window, "ComboBox"));
    RECT list = detail::ClientScreenRect(detail::Require(state.list, "ComboBox"));
    auto x = static_cast<int16_t>(box.left + static_cast<int16_t>(LOWORD(lParam)) - list.left);
    auto y = static_cast<int16_t>(box.top + static_cast<int16_t>(HIWORD(lParam)) - list.top);
    if (!detail::Contains({0, 0, static_cast<int16_t>(list.right - list.left),
                           static_cast<int16_t>(list.bottom - list.top)},
                          x, y)) {
        return {};
    }
    ControlView view = detail::DescribeControl(state.list);
    if (detail::Contains(view.scrollBar, x, y)) {
        return {true, -1, y < (view.scrollBar.top + view.scrollBar.bottom) / 2 ? -1 : 1};
    }
    int entry = view.topIndex + (y - view.itemArea.top) / view.itemHeight;
    bool onEntry = detail::Contains(view.itemArea, x, y) && entry < Count(window);
    return {true, onEntry ? entry : -1, 0};
}

void ScrollList(HWND window, int rows)
{
    int top = static_cast<int>(ToList(window, LB_GETTOPINDEX)) + rows;
    ToList(window, LB_SETTOPINDEX, static_cast<WPARAM>(std::clamp(top, 0, Count(window) - 1)));
}

void Highlight(HWND window, int entry)
{
    if (entry >= 0 && entry != Selected(window)) {
        ToList(window, LB_SETCURSEL, static_cast<WPARAM>(entry));
    }
}

LRESULT OnButtonDown(HWND window, LPARAM lParam)
{
    ComboState &state = State(window);
    auto x = static_cast<int16_t>(LOWORD(lParam));
    auto y = static_cast<int16_t>(HIWORD(lParam));
    bool onButton = detail::Contains(ButtonRect(window), x, y);
    if (state.dropped) {
        ListHit hit = HitList(window, lParam);
        if (hit.inList) {
            if (hit.scroll != 0) {
                ScrollList(window, hit.scroll);
            }
            Highlight(window, hit.entry);
            return 0;
        }
        state.buttonPressed = onButton;
        InvalidateRect(window, nullptr, TRUE);
        CloseUp(window, false);
        return 0;
    }
    if (!onButton) {
        return 0;
    }
    state.buttonPressed = true;
    SetCapture(window);
    InvalidateRect(window, nullptr, TRUE);
    if (!detail::IsWithin(GetFocus(), window)) {
        SetFocus(state.edit);
        if (!IsWindow(window)) {
            return 0;
        }
    }
    Drop(window);
    return 0;
}

LRESULT OnButtonUp(HWND window, LPARAM lParam)
{
    ComboState &state = State(window);
    if (state.buttonPressed) {
        state.buttonPressed = false;
        InvalidateRect(window, nullptr, TRUE);
    }
    if (!state.dropped) {
        if (HasCapture(window)) {
            ReleaseCapture();
        }
        return 0;
    }
    ListHit hit = HitList(window, lParam);
    if (hit.entry < 0) {
        return 0;
    }
    Highlight(window, hit.entry);
    if (!CloseUp(window, true)) {
        return 0;
    }
    Notify(window, CBN_SELCHANGE);
    if (IsWindow(window)) {
        ShowSelectionInField(window);
    }
    return 0;
}

LRESULT OnMouseMove(HWND window, LPARAM lParam)
{
    if (State(window).dropped) {
        Highlight(window, HitList(window, lParam).entry);
    }
    return 0;
}

LRESULT OnWheel(HWND window, WPARAM wParam)
{
    if (State(window).dropped) {
        ScrollList(window, -static_cast<int16_t>(wParam) / WHEEL_DELTA * kWheelRows);
    }
    return 0;
}

// Takes the height below the field for the list, keeps the field's, and
// makes the parts.
LRESULT OnCreate(HWND window)
{
    DWORD style = static_cast<DWORD>(GetWindowStyle(window));
    if ((style & CBS_TYPEMASK) != CBS_DROPDOWN) {
        return -1;
    }
    auto state = std::make_unique<ComboState>();
    detail::Window &record = detail::Require(window, "ComboBox");
    RECT rect = record.rect;
    auto width = static_cast<int16_t>(rect.right - rect.left);
    state->dropHeight = static_cast<int16_t>(rect.bottom - rect.top - kComboFieldHeight);
    record.rect.bottom = static_cast<int16_t>(rect.top + kComboFieldHeight);
    std::string text = record.text;
    ComboState &parts = *state;
    SetControlState(window, std::move(state));

    DWORD editStyle =
        WS_CHILD | WS_VISIBLE | WS_BORDER | ((style & CBS_AUTOHSCROLL) != 0 ? ES_AUTOHSCROLL : 0);
    parts.edit = CreateWindow("edit", text.c_str(), editStyle, 0, 0,
                              static_cast<int16_t>(width - kComboButtonWidth), kComboFieldHeight,
                              window, kEditId, 0, nullptr);
    parts.editProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLong(parts.edit, GWL_WNDPROC, reinterpret_cast<LPARAM>(&ComboEditProc)));
    DWORD listStyle =
        WS_POPUP | WS_BORDER | (style & WS_VSCROLL) | ((style & CBS_SORT) != 0 ? LBS_SORT : 0);
    // A top-level window's creation takes a menu where a child's takes its
    // id: the list is given its id once it is made.
    parts.list = CreateWindow("ComboLBox", "", listStyle, 0, 0, width, kListItemHeight + 2, window,
                              0, 0, nullptr);
    detail::Window &list = detail::Require(parts.list, "ComboBox");
    list.id = kListId;
    list.kind = "combolist";
    list.topmost = true;
    PlaceList(window);
    return 0;
}

// A box whose creation was refused has no parts to take along.
void OnDestroy(HWND window)
{
    if (HasCapture(window)) {
        ReleaseCapture();
    }
    auto *state = StateOf<ComboState>(window);
    if (state != nullptr && IsWindow(state->list)) {
        DestroyWindow(state->list);
    }
}

LRESULT OnSetCurSel(HWND window, WPARAM wParam)
{
    int index = IndexOf(wParam);
    if (index != -1 && (index < 0 || index >= Count(window))) {
        return CB_ERR;
    }
    SelectInList(window, index);
    ShowSelectionInField(window);
    return index;
}

LPCSTR TextOf(LPARAM lParam, const char *message)
{
    auto text = reinterpret_cast<LPCSTR>(lParam);
    if (text == nullptr) {
        FailMisuse("win16", "%s: no text given", message);
    }
    return text;
}

LRESULT OnSelectString(HWND window, WPARAM wParam, LPARAM lParam)
{
    int found = Find(window, IndexOf(wParam), TextOf(lParam, "CB_SELECTSTRING"), false);
    return found < 0 ? CB_ERR : OnSetCurSel(window, static_cast<WPARAM>(found));
}

LRESULT OnBoxMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboState &state = State(window);
    InvalidateRect(window, nullptr, TRUE);
    switch (message) {
    case CB_ADDSTRING:
        return ToList(window, LB_ADDSTRING, 0,
                      reinterpret_cast<LPARAM>(TextOf(lParam, "CB_ADDSTRING")));
    case CB_INSERTSTRING:
        return ToList(window, LB_INSERTSTRING, wParam,
                      reinterpret_cast<LPARAM>(TextOf(lParam, "CB_INSERTSTRING")));
    case CB_DELETESTRING:
        return ToList(window, LB_DELETESTRING, wParam);
    case CB_RESETCONTENT:
        // The field's text goes with the entries.
        ToList(window, LB_RESETCONTENT);
        SetFieldText(window, "");
        return 0;
    case CB_SETCURSEL:
        return OnSetCurSel(window, wParam);
    case CB_SELECTSTRING:
        return OnSelectString(window, wParam, lParam);
    case CB_LIMITTEXT:
        SendMessage(state.edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_SETEDITSEL:
        SendMessage(state.edit, EM_SETSEL, 0, lParam);
        return TRUE;
    case CB_SHOWDROPDOWN:
        if (wParam != 0) {
            Drop(window);
        } else {
            CloseUp(window, false);
        }
        return TRUE;
    default:
        return 0;
    }
}

LRESULT ComboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate(window);
    case WM_DESTROY:
        OnDestroy(window);
        return 0;
    case WM_SETTEXT: {
        ComboState &state = State(window);
        ++state.settingText;
        SendMessage(state.edit, WM_SETTEXT, 0, lParam);
        --state.settingText;
        return TRUE;
    }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
        return SendMessage(State(window).edit, message, wParam, lParam);
    case WM_SETFOCUS:
        SetFocus(State(window).edit);
        return 0;
    case WM_ENABLE:
        EnableWindow(State(window).edit, static_cast<BOOL>(wParam));
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_COMMAND:
        if (static_cast<HWND>(LOWORD(lParam)) == State(window).edit) {
            OnFieldNotice(window, HIWORD(lParam));
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        return OnButtonDown(window, lParam);
    case WM_LBUTTONUP:
        return OnButtonUp(window, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(window, lParam);
    case WM_MOUSEWHEEL:
        return OnWheel(window, wParam);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case CB_GETCOUNT:
        return Count(window);
    case CB_GETCURSEL:
        return ToList(window, LB_GETCURSEL);
    case CB_GETLBTEXT:
        return ToList(window, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return ToList(window, LB_GETTEXTLEN, wParam);
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT: {
        int found = Find(window, IndexOf(wParam), TextOf(lParam, "CB_FINDSTRING"),
                         message == CB_FINDSTRINGEXACT);
        return found < 0 ? CB_ERR : found;
    }
    case CB_GETEDITSEL:
        return SendMessage(State(window).edit, EM_GETSEL, 0, 0);
    case CB_GETDROPPEDSTATE:
        return State(window).dropped ? TRUE : FALSE;
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_DELETESTRING:
    case CB_RESETCONTENT:
    case CB_SETCURSEL:
    case CB_SELECTSTRING:
    case CB_LIMITTEXT:
    case CB_SETEDITSEL:
    case CB_SHOWDROPDOWN:
        return OnBoxMessage(window, message, wParam, lParam);
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void DescribeCombo(HWND window, ControlView &view)
{
    const ComboState &state = State(window);
    view.comboButton = ButtonRect(window);
    view.comboButtonPressed = state.buttonPressed;
    view.dropped = state.dropped;
    view.droppedList = state.dropped ? state.list : 0;
}

// The dropped list is a list box but for the mouse, which reaches the box
// through its capture; should it come here, it changes nothing, as the
// list must never take the focus from the box's field.
LRESULT ComboListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_MOUSEWHEEL:
        return 0;
    default:
        return CallWindowProc(listBoxProcedure, window, message, wParam, lParam);
    }
}

} // namespace

void RegisterComboBoxControl()
{
    const detail::WindowClass &listBox = detail::TheDesktop().classes.at("listbox");
    listBoxProcedure = listBox.procedure;
    RegisterControlClass("ComboBox", ComboProc, DescribeCombo);
    RegisterControlClass("ComboLBox", ComboListProc, listBox.describe);
}

} // namespace win16
