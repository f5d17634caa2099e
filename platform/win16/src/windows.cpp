// USER's window table: window classes, creating and destroying windows,
// messages sent and posted, texts, styles, rectangles, enabled and visible.
//
// Handles are 16-bit and handed out in rising order, wrapping only after
// every other handle was used, so a stale handle fails loudly for a long
// time instead of naming a new window.
//
// Destruction during dispatch: DestroyWindow may run while procedures of
// the window (or its children) are on the stack, as when a Close button's
// click destroys the window it sits in. The handle stops being valid at
// once, but the record and its control state live on until the last of
// those procedures returns, so the code that runs after a notification
// may still use the state it fetched before it; it must not use the
// handle.
#include "desktop_state.h"

#include <algorithm>
#include <cstring>

namespace win16::detail {

namespace {

// Messages that only ask: they change nothing on the screen.
bool IsQuery(UINT message)
{
    return message == WM_GETTEXT || message == WM_GETTEXTLENGTH || message == WM_GETDLGCODE;
}

// A buried record has left the table, but its handle is still held by procedures on the stack, so
// it must not be given out again yet.
bool InGraveyard(HWND handle)
{
    for (const auto &window : TheDesktop().graveyard) {
        if (window->handle == handle) {
            return true;
        }
    }
    return false;
}

// Continues from the last handle given out, not from the lowest free one, and skips handles still
// in the table or the graveyard.
HWND NextHandle()
{
    Desktop &desktop = TheDesktop();
    for (int tries = 0; tries < 0x10000; ++tries) {
        // After 0xFFFF comes 1, because 0 means "no window" throughout.
        desktop.lastHandle = desktop.lastHandle == 0xFFFF ? 1 : desktop.lastHandle + 1;
        if (desktop.windows.count(desktop.lastHandle) == 0 && !InGraveyard(desktop.lastHandle)) {
            return desktop.lastHandle;
        }
    }
    Fail("CreateWindow: every window handle is in use");
}

// Frees a record kept past its destruction once nothing runs in it.
void ReleaseIfBuried(Window &window)
{
    auto &graveyard = TheDesktop().graveyard;
    // Matched by address, since the record's handle is no longer in the table. Erasing the entry
    // frees the record, so the caller must not touch window afterwards.
    auto found = std::find_if(graveyard.begin(), graveyard.end(),
                              [&](const std::unique_ptr<Window> &w) { return w.get() == &window; });
    if (found != graveyard.end()) {
        graveyard.erase(found);
    }
}

// What surrounds a top-level window's client area: side is the width on all four edges, caption
// the extra height at the top.
struct Frame {
    int16_t side;
    int16_t caption;
};

Frame FrameOf(DWORD style)
{
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so both must be set; a plain border
    // would otherwise pass for a caption.
    bool caption = (style & WS_CAPTION) == WS_CAPTION;
    int16_t side = 0;
    if (caption || (style & DS_MODALFRAME) != 0) {
        side = kFrameWidth;
    } else if ((style & WS_BORDER) != 0) {
        side = 1;
    }
    return {side, caption ? kCaptionHeight : int16_t{0}};
}

// What lies between a window's rectangle and its client area, on each
// side: a top-level window's frame, caption and menu bar, and any
// window's own scroll bars at its right and bottom; each part adds its own.
struct Insets {
    int16_t left = 0;
    int16_t top = 0;
    int16_t right = 0;
    int16_t bottom = 0;
};

Insets InsetsOf(const Window &window)
{
    Insets insets;
    if (window.parent == 0) {
        Frame frame = FrameOf(window.style);
        insets = {frame.side,
                  static_cast<int16_t>(frame.side + frame.caption + MenuBarHeight(window)),
                  frame.side, frame.side};
    }
    ScrollBarInsets bars = ScrollBarInsetsOf(window);
    insets.right = static_cast<int16_t>(insets.right + bars.right);
    insets.bottom = static_cast<int16_t>(insets.bottom + bars.bottom);
    return insets;
}

POINT ClientOrigin(const Window &window)
{
    if (window.parent != 0) {
        POINT parent = ClientOrigin(Require(window.parent, "ClientOrigin"));
        return {static_cast<int16_t>(parent.x + window.rect.left),
                static_cast<int16_t>(parent.y + window.rect.top)};
    }
    Insets insets = InsetsOf(window);
    return {static_cast<int16_t>(window.rect.left + insets.left),
            static_cast<int16_t>(window.rect.top + insets.top)};
}

// Takes the window out of the table and of its parent's or the screen's
// list; the record goes with it unless a procedure still runs in it.
void Remove(Window &window)
{
    Desktop &desktop = TheDesktop();
    HWND handle = window.handle;
    if (window.parent != 0) {
        if (Window *parent = Lookup(window.parent)) {
            std::erase(parent->children, handle);
        }
    } else {
        std::erase(desktop.zOrder, handle);
    }
    if (desktop.capture == handle) {
        desktop.capture = 0;
    }
    if (desktop.focus == handle) {
        desktop.focus = 0;
    }
    if (desktop.active == handle) {
        desktop.active = 0;
    }
    if (desktop.helpWindow == handle) {
        desktop.helpWindow = 0;
    }
    if (desktop.helpAsker == handle) {
        desktop.helpAsker = 0;
    }
    ForgetTimersOf(handle);
    ForgetScrollTrackingOf(handle);
    auto node = desktop.windows.extract(handle);
    if (window.busy > 0) {
        desktop.graveyard.push_back(std::move(node.mapped()));
    }
}

// WM_DESTROY reaches a window while its children still exist; then the
// children are destroyed, each the same way, and the window is freed last.
void DestroyTree(Window &window)
{
    window.destroying = true;
    Dispatch(window, WM_DESTROY, 0, 0);
    std::vector<HWND> children = window.children;
    for (HWND child : children) {
        Window *record = Lookup(child);
        if (record != nullptr && !record->destroying) {
            DestroyTree(*record);
        }
    }
    DestroyMenusOf(window);
    Remove(window);
}

} // namespace

// Returns null for 0 and for a handle not in the table. The table keeps ownership, so the pointer
// must not be used past a call that may destroy the window.
Window *Lookup(HWND handle)
{
    if (handle == 0) {
        return nullptr;
    }
    auto found = TheDesktop().windows.find(handle);
    return found == TheDesktop().windows.end() ? nullptr : found->second.get();
}

// For calls that cannot go on without a window. The return below counts on Fail not coming back,
// as window would be null there.
Window &Require(HWND handle, const char *call)
{
    Window *window = Lookup(handle);
    if (window == nullptr) {
        if (handle == 0) {
            Fail("%s: no window given (handle 0)", call);
        }
        Fail("%s: 0x%04X is not a window (destroyed, or never created)", call, handle);
    }
    return *window;
}

// Every message sent to a procedure passes through here, which is what makes busy a true count of
// the calls running in the window.
LRESULT Dispatch(Window &window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsQuery(message)) {
        Touch();
    }
    ++window.busy;
    LRESULT result = window.procedure(window.handle, message, wParam, lParam);
    --window.busy;
    // When a click destroys its own window, busy is 1 for the click and 2 during WM_DESTROY.
    // Remove then sees 1 and buries the record, and the click's return brings it to 0 and frees
    // it. If nothing was buried, the release finds no entry and does nothing.
    if (window.busy == 0 && window.destroying) {
        ReleaseIfBuried(window);
    }
    return result;
}

// A top-level rectangle is already in screen coordinates; a child's is relative to its parent's
// client area and is shifted by that area's origin.
RECT ScreenRect(const Window &window)
{
    if (window.parent == 0) {
        return window.rect;
    }
    POINT origin = ClientOrigin(Require(window.parent, "ScreenRect"));
    return {static_cast<int16_t>(origin.x + window.rect.left),
            static_cast<int16_t>(origin.y + window.rect.top),
            static_cast<int16_t>(origin.x + window.rect.right),
            static_cast<int16_t>(origin.y + window.rect.bottom)};
}

RECT ClientScreenRect(const Window &window)
{
    RECT rect = ScreenRect(window);
    Insets insets = InsetsOf(window);
    // A window too small for its bars keeps an empty client area.
    int16_t left = static_cast<int16_t>(rect.left + insets.left);
    int16_t top = static_cast<int16_t>(rect.top + insets.top);
    return {left, top, std::max(left, static_cast<int16_t>(rect.right - insets.right)),
            std::max(top, static_cast<int16_t>(rect.bottom - insets.bottom))};
}

// The strip between the top frame edge and the client area. A child or a window without a caption
// gives an all-zero rectangle, in which Contains finds no point.
RECT CaptionScreenRect(const Window &window)
{
    Frame frame = FrameOf(window.style);
    if (window.parent != 0 || frame.caption == 0) {
        return {};
    }
    return {static_cast<int16_t>(window.rect.left + frame.side),
            static_cast<int16_t>(window.rect.top + frame.side),
            static_cast<int16_t>(window.rect.right - frame.side),
            static_cast<int16_t>(window.rect.top + frame.side + frame.caption)};
}

// As the platform's AdjustWindowRect: the frame and caption only, with no
// room for scroll bars.
RECT FrameAround(DWORD style, RECT client)
{
    Frame frame = FrameOf(style);
    return {static_cast<int16_t>(client.left - frame.side),
            static_cast<int16_t>(client.top - frame.side - frame.caption),
            static_cast<int16_t>(client.right + frame.side),
            static_cast<int16_t>(client.bottom + frame.side)};
}

// The right and bottom edges lie outside: left 10 and right 20 take in 10 to 19, so rectangles
// that touch never share a point.
bool Contains(const RECT &rect, int16_t x, int16_t y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// Climbs parents only. An owned popup has no parent and is therefore its own top level.
Window &TopLevelOf(Window &window)
{
    Window *current = &window;
    while (current->parent != 0) {
        current = &Require(current->parent, "TopLevelOf");
    }
    return *current;
}

// A window counts as within itself. The climb ends when Lookup gets a parent of 0, and a handle
// that is not a window gives false.
bool IsWithin(HWND window, HWND ancestor)
{
    for (Window *current = Lookup(window); current != nullptr; current = Lookup(current->parent)) {
        if (current->handle == ancestor) {
            return true;
        }
    }
    return false;
}

// Looks at the window's own bit only; IsWindowVisible also asks its parents.
bool OwnVisible(const Window &window)
{
    return (window.style & WS_VISIBLE) != 0;
}

// A disabled parent is not taken into account.
bool OwnEnabled(const Window &window)
{
    return (window.style & WS_DISABLED) == 0;
}

HWND CreateWindowRecord(std::unique_ptr<Window> window, void *parameter)
{
    Desktop &desktop = TheDesktop();
    HWND handle = NextHandle();
    window->handle = handle;
    // Taken before the move below. It stays good because only the pointer moves into the table,
    // not the record.
    Window &record = *window;
    desktop.windows[handle] = std::move(window);
    if (record.parent != 0) {
        Require(record.parent, "CreateWindow").children.push_back(handle);
    } else {
        desktop.zOrder.push_back(handle);
    }
    Touch();
    // The window is in the table and in its parent's or the screen's list by now, so the procedure
    // can already use its handle. The parameter arrives as lParam itself.
    LRESULT created = Dispatch(record, WM_CREATE, 0, reinterpret_cast<LPARAM>(parameter));
    // The procedure may have destroyed the window while handling WM_CREATE. The check goes by
    // handle, since record may be gone.
    if (Lookup(handle) == nullptr) {
        return 0;
    }
    // A procedure refuses the creation by returning -1; the window is then destroyed in the normal
    // way, WM_DESTROY included.
    if (created == -1) {
        DestroyWindow(handle);
        return 0;
    }
    return handle;
}

WORD DialogCode(HWND window)
{
    return static_cast<WORD>(SendMessage(window, WM_GETDLGCODE, 0, 0));
}

bool IsPushButton(HWND window)
{
    // Either bit will do: the button counts whether or not it is the default one at the moment.
    return (DialogCode(window) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

} // namespace win16::detail

namespace win16 {

using namespace detail;

void RegisterControlClass(const std::string &name, WNDPROC procedure, DescribeProc describe)
{
    if (procedure == nullptr || name.empty()) {
        Fail("RegisterControlClass: the class \"%s\" needs a name and a procedure", name.c_str());
    }
    // The key is in lower case, so lookups ignore case, while the name keeps its spelling.
    // Registering a name again replaces the entry, but existing windows keep the procedure they
    // copied when created.
    TheDesktop().classes[Lower(name)] = WindowClass{name, procedure, describe};
}

bool IsClassRegistered(const std::string &name)
{
    return TheDesktop().classes.count(Lower(name)) != 0;
}

void SetControlState(HWND window, std::unique_ptr<ControlState> state)
{
    // The record takes ownership, and a state set earlier is freed here.
    Require(window, "SetControlState").state = std::move(state);
}

ControlState *GetControlState(HWND window)
{
    // The window still owns the state. As Require rejects a destroyed window, code that needs the
    // state after a notification must fetch it beforehand.
    return Require(window, "GetControlState").state.get();
}

HWND CreateTopLevelWindow(const std::string &kind, LPCSTR text, RECT rect, WNDPROC procedure,
                          uint16_t task, DWORD extraStyle)
{
    if (procedure == nullptr) {
        Fail("CreateTopLevelWindow: the window of kind \"%s\" needs a procedure", kind.c_str());
    }
    auto window = std::make_unique<Window>();
    window->className = kind;
    window->procedure = procedure;
    window->style = WS_POPUP | WS_VISIBLE | WS_CAPTION | extraStyle;
    window->rect = rect;
    window->text = text == nullptr ? "" : text;
    window->kind = kind;
    window->task = task;
    HWND handle = CreateWindowRecord(std::move(window), nullptr);
    if (handle != 0) {
        Activate(handle);
    }
    return handle;
}

} // namespace win16

using namespace win16::detail;

extern "C" {

HWND CreateWindow(LPCSTR className, LPCSTR text, DWORD style, int16_t x, int16_t y, int16_t width,
                  int16_t height, HWND parent, WORD id, HINSTANCE, void *parameter)
{
    Desktop &desktop = TheDesktop();
    auto found = desktop.classes.find(Lower(className == nullptr ? "" : className));
    if (found == desktop.classes.end()) {
        return 0;
    }
    Window *parentWindow = parent != 0 ? &Require(parent, "CreateWindow") : nullptr;
    bool child = (style & WS_CHILD) != 0;
    if (child && parentWindow == nullptr) {
        Fail("CreateWindow: a child window of class \"%s\" needs a parent", className);
    }
    auto window = std::make_unique<Window>();
    window->className = found->second.name;
    window->procedure = found->second.procedure;
    window->describe = found->second.describe;
    window->style = style;
    window->text = text == nullptr ? "" : text;
    window->id = id;
    window->rect = {x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height)};
    if (child) {
        window->parent = parent;
    } else {
        // A popup's owner is always a top-level window, and its task is
        // the owner's.
        Window *owner = parentWindow != nullptr ? &TopLevelOf(*parentWindow) : nullptr;
        window->owner = owner != nullptr ? owner->handle : 0;
        window->task = owner != nullptr ? owner->task : 0;
        window->kind = "window";
        // The platform's hMenu: a top-level window's id is its menu bar.
        if (id != 0) {
            RequireMenu(id, "CreateWindow");
            window->menu = id;
        }
    }
    HWND handle = CreateWindowRecord(std::move(window), parameter);
    if (handle != 0 && !child && (style & WS_VISIBLE) != 0) {
        Activate(handle);
    }
    return handle;
}

BOOL DestroyWindow(HWND handle)
{
    Window &window = Require(handle, "DestroyWindow");
    if (window.destroying) {
        return TRUE;
    }
    if (TheDesktop().menuMode.window == handle) {
        TheDesktop().menuMode = {};
    }
    if (window.parent == 0) {
        // Owned windows go first, as they cannot outlive their owner.
        std::vector<HWND> windows = TheDesktop().zOrder;
        for (HWND other : windows) {
            Window *owned = Lookup(other);
            if (owned != nullptr && owned->owner == handle && !owned->destroying) {
                DestroyWindow(other);
            }
        }
        if (TheDesktop().active == handle) {
            ActivateAfter(handle);
        }
    }
    ForgetFocusIn(handle);
    if (Window *record = Lookup(handle)) {
        DestroyTree(*record);
    }
    Touch();
    return TRUE;
}

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window &window = Require(handle, "DefWindowProc");
    switch (message) {
    case WM_SETTEXT: {
        LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
        window.text = text == nullptr ? "" : text;
        Touch();
        return TRUE;
    }
    case WM_GETTEXT: {
        LPSTR buffer = reinterpret_cast<LPSTR>(lParam);
        if (buffer == nullptr || wParam == 0) {
            return 0;
        }
        size_t count = std::min<size_t>(window.text.size(), wParam - 1u);
        std::memcpy(buffer, window.text.data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window.text.size());
    case WM_SYSKEYDOWN:
        // Alt or F10 alone starts menu mode as it comes up again (input
        // dispatch forgets it when another key goes down in between).
        TheDesktop().menuKeyDown = wParam == VK_MENU || wParam == VK_F10 ? wParam : 0;
        return 0;
    case WM_SYSKEYUP:
        if (wParam != 0 && wParam == TheDesktop().menuKeyDown) {
            TheDesktop().menuKeyDown = 0;
            SendMessage(TopLevelOf(window).handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        // Alt+letter opens the menu bar's item of that mnemonic, Alt+Space
        // the system menu.
        if ((lParam & win16::kKeyAltHeld) != 0) {
            TheDesktop().menuKeyDown = 0;
            SendMessage(TopLevelOf(window).handle, WM_SYSCOMMAND, SC_KEYMENU,
                        static_cast<unsigned char>(wParam));
        }
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(handle, WM_CLOSE, 0, 0);
            return 0;
        case SC_KEYMENU:
        case SC_MOUSEMENU:
            RunMenuMode(TopLevelOf(window).handle, wParam & 0xFFF0, lParam);
            return 0;
        default:
            return 0;
        }
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    default:
        return 0;
    }
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Dispatch(Require(window, "SendMessage"), message, wParam, lParam);
}

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Require(window, "PostMessage");
    // The queue holds the handle, not the record, so the window may be gone by the time the
    // message is taken out.
    TheDesktop().posted.push_back({window, message, wParam, lParam});
    return TRUE;
}

BOOL IsWindow(HWND window)
{
    // Still TRUE during WM_DESTROY, as the window leaves the table only after its children.
    return Lookup(window) != nullptr ? TRUE : FALSE;
}

HWND GetParent(HWND handle)
{
    Window &window = Require(handle, "GetParent");
    // A window without a parent gives its owner, or 0 if it has none.
    return window.parent != 0 ? window.parent : window.owner;
}

int16_t GetDlgCtrlID(HWND window)
{
    // The id is kept as an unsigned word, so an id of -1 is stored as 0xFFFF and comes back as -1.
    return static_cast<int16_t>(Require(window, "GetDlgCtrlID").id);
}

LONG GetWindowStyle(HWND window)
{
    return static_cast<LONG>(Require(window, "GetWindowStyle").style);
}

int16_t GetWindowText(HWND window, LPSTR buffer, int16_t size)
{
    Require(window, "GetWindowText");
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    // Leaves an empty string even if the window's procedure ignores WM_GETTEXT and writes nothing.
    buffer[0] = '\0';
    return static_cast<int16_t>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size),
                                            reinterpret_cast<LPARAM>(buffer)));
}

void SetWindowText(HWND window, LPCSTR text)
{
    SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text == nullptr ? "" : text));
}

// Returns whether the window was disabled before the call. WM_ENABLE is sent only on a real
// change, after the style bit has been updated.
BOOL EnableWindow(HWND handle, BOOL enable)
{
    Window &window = Require(handle, "EnableWindow");
    bool wasDisabled = !OwnEnabled(window);
    if (enable && wasDisabled) {
        window.style &= ~static_cast<DWORD>(WS_DISABLED);
        Touch();
        SendMessage(handle, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // A disabled window takes no input, the keyboard's included.
        ForgetFocusIn(handle);
        // Looked up afresh, since the earlier reference would dangle if dropping the focus led to
        // the window's destruction.
        Require(handle, "EnableWindow").style |= WS_DISABLED;
        Touch();
        SendMessage(handle, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window)
{
    return OwnEnabled(Require(window, "IsWindowEnabled")) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND handle)
{
    // Every parent up to the top level must be visible too. Owners are not asked, and Lookup of
    // parent 0 ends the loop.
    for (Window *window = &Require(handle, "IsWindowVisible"); window != nullptr;
         window = Lookup(window->parent)) {
        if (!OwnVisible(*window)) {
            return FALSE;
        }
    }
    return TRUE;
}

// Any show value but 0 means show. Returns whether the window's own visible bit was set before,
// whatever its parents' state.
BOOL ShowWindow(HWND handle, int16_t show)
{
    Window &window = Require(handle, "ShowWindow");
    bool wasVisible = OwnVisible(window);
    if (show != 0 && !wasVisible) {
        window.style |= WS_VISIBLE;
        Touch();
        if (window.parent == 0) {
            Raise(handle);
        }
    } else if (show == 0 && wasVisible) {
        // Activation and focus leave while the window still has its visible bit, which is cleared
        // only afterwards.
        if (window.parent == 0 && TheDesktop().active == handle) {
            ActivateAfter(handle);
        }
        ForgetFocusIn(handle);
        Require(handle, "ShowWindow").style &= ~static_cast<DWORD>(WS_VISIBLE);
        Touch();
    }
    return wasVisible ? TRUE : FALSE;
}

void GetWindowRect(HWND window, RECT *rect)
{
    const Window &record = Require(window, "GetWindowRect");
    if (rect == nullptr) {
        Fail("GetWindowRect: no place for the rectangle");
    }
    *rect = ScreenRect(record);
}

void GetClientRect(HWND window, RECT *rect)
{
    const Window &record = Require(window, "GetClientRect");
    if (rect == nullptr) {
        Fail("GetClientRect: no place for the rectangle");
    }
    // Taken in screen coordinates and then moved to 0, 0, so right and bottom are the width and
    // height.
    RECT client = ClientScreenRect(record);
    *rect = {0, 0, static_cast<int16_t>(client.right - client.left),
             static_cast<int16_t>(client.bottom - client.top)};
}

void MoveWindow(HWND window, int16_t x, int16_t y, int16_t width, int16_t height, BOOL)
{
    Window &record = Require(window, "MoveWindow");
    const RECT was = ClientScreenRect(record);
    record.rect = {x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height)};
    Touch();
    // A window whose client area took another size is told so, as the
    // platform tells it (SIZE_RESTORED: none is minimized or maximized here).
    const RECT client = ClientScreenRect(record);
    const int16_t clientWidth = static_cast<int16_t>(client.right - client.left);
    const int16_t clientHeight = static_cast<int16_t>(client.bottom - client.top);
    if (clientWidth != was.right - was.left || clientHeight != was.bottom - was.top) {
        SendMessage(
            window, WM_SIZE, 0,
            MAKELPARAM(static_cast<uint16_t>(clientWidth), static_cast<uint16_t>(clientHeight)));
    }
}

void InvalidateRect(HWND window, const RECT *, BOOL)
{
    // Only the handle is checked; the rectangle and the erase flag are ignored.
    Require(window, "InvalidateRect");
    Touch();
}
}
