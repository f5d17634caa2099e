// Input as a person gives it, turned into messages: the pointer finds the
// window under it, the keyboard goes to the focus of the active window
// (through the dialog manager's rules when that window is a dialog, after
// the window manager's own keys), and
// posted messages are dispatched after each event. A Timer event fires
// the timers that are due. A press on a window's own scroll bar, and what
// the pointer does until its release, belong to the bar (scroll_bars.cpp).
// A press on a top-level window's menu bar item or system menu box starts
// menu mode instead (menu_mode.cpp), as the platform's non-client press does.
//
// Mouse: the topmost visible top-level window under the pointer, then the
// deepest enabled, visible child under it; labels and group boxes
// (DLGC_STATIC) let clicks through to what lies under them, and a
// disabled child hands them to its parent. The capture, while set, takes
// every mouse message; the wheel's too, which otherwise goes to the window
// under the pointer and does not activate it. Input for a disabled top-level window (the owner
// of a running dialog) is dropped; every other window takes it, also one
// of another task while a modal loop runs, as under the platform's
// cooperative multitasking. Before each dispatch the host hears which
// task the window belongs to.
#include "desktop_state.h"

#include <win16/scripted_input.h>

namespace win16::detail {

namespace {

bool IsTransparent(HWND window)
{
    return (DialogCode(window) & DLGC_STATIC) != 0;
}

HWND DeepestAt(HWND parent, int16_t x, int16_t y)
{
    // Children show only inside their parent's client area: its own
    // scroll bars lie above any child under them.
    if (!Contains(ClientScreenRect(Require(parent, "DispatchInput")), x, y)) {
        return parent;
    }
    std::vector<HWND> children = Require(parent, "DispatchInput").children;
    for (HWND child : children) {
        const Window *window = Lookup(child);
        if (window == nullptr || !OwnVisible(*window) || !Contains(ScreenRect(*window), x, y) ||
            IsTransparent(child)) {
            continue;
        }
        if (!OwnEnabled(*window)) {
            return parent;
        }
        return DeepestAt(child, x, y);
    }
    return parent;
}

HWND WindowAt(int16_t x, int16_t y)
{
    std::vector<HWND> order = TheDesktop().zOrder;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Window *window = Lookup(*it);
        if (window != nullptr && OwnVisible(*window) && Contains(window->rect, x, y)) {
            return DeepestAt(*it, x, y);
        }
    }
    return 0;
}

// Whether a point lies on the window's menu bar items or system menu box.
bool OnMenuPlace(const Window &window, int16_t x, int16_t y)
{
    if (Contains(SystemMenuBoxRect(window), x, y)) {
        return true;
    }
    for (const RECT &item : MenuBarItemRects(window)) {
        if (Contains(item, x, y)) {
            return true;
        }
    }
    return false;
}

UINT MouseMessage(InputEvent::Kind kind)
{
    switch (kind) {
    case InputEvent::Kind::ButtonDown:
        return WM_LBUTTONDOWN;
    case InputEvent::Kind::ButtonUp:
        return WM_LBUTTONUP;
    case InputEvent::Kind::DoubleClick:
        return WM_LBUTTONDBLCLK;
    default:
        return WM_MOUSEMOVE;
    }
}

void DispatchPointer(const InputEvent &event)
{
    Desktop &desktop = TheDesktop();
    if (desktop.pointer.x != event.x || desktop.pointer.y != event.y) {
        desktop.pointer = {event.x, event.y};
        Touch();
    }
    if (TrackScrollBarPointer(event)) {
        return;
    }
    HWND target = desktop.capture != 0 ? desktop.capture : WindowAt(event.x, event.y);
    Window *window = Lookup(target);
    if (window == nullptr) {
        return;
    }
    Window &topLevel = TopLevelOf(*window);
    if (!OwnEnabled(topLevel)) {
        return;
    }
    HWND topHandle = topLevel.handle;
    SwitchTask(topLevel.task);
    bool press =
        event.kind == InputEvent::Kind::ButtonDown || event.kind == InputEvent::Kind::DoubleClick;
    if (press && desktop.active != topHandle) {
        Activate(topHandle);
        window = Lookup(target);
        if (window == nullptr) {
            return;
        }
    }
    if (press && target == topHandle && OnMenuPlace(topLevel, event.x, event.y)) {
        // The menu bar's items and the system menu box are the window
        // manager's: a press there starts menu mode.
        SendMessage(topHandle, WM_SYSCOMMAND, SC_MOUSEMENU, MAKELPARAM(event.x, event.y));
        return;
    }
    if (event.kind == InputEvent::Kind::Wheel) {
        SendMessage(target, WM_MOUSEWHEEL, static_cast<WPARAM>(event.delta),
                    MAKELPARAM(event.x, event.y));
        return;
    }
    // A press on the window's own scroll bar is the window manager's.
    if (press && desktop.capture == 0 && PressOnOwnScrollBar(*window, event.x, event.y)) {
        return;
    }
    RECT client = ClientScreenRect(*window);
    SendMessage(target, MouseMessage(event.kind), 0,
                MAKELPARAM(event.x - client.left, event.y - client.top));
}

// The window manager's own keys, before any window sees them: F6 between
// the help window and the window that asked for help, and Alt+F4, which
// closes the active window as its system menu's Close does (a dialog hears
// it as Cancel). Answers whether the key was one of them.
bool WindowManagerKey(const Window &topLevel, const InputEvent &event)
{
    if (event.kind != InputEvent::Kind::KeyDown) {
        return false;
    }
    if (event.key == VK_F6) {
        return SwitchHelpWindow();
    }
    if (event.key == VK_F4 && event.modifiers.alt && !event.modifiers.control) {
        SendMessage(topLevel.handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    return false;
}

// Keys outside a dialog reach the window as they are, system keys (see
// IsSystemKey) as WM_SYSKEYDOWN and WM_SYSKEYUP. Alt with a letter, digit
// or Space also makes its WM_SYSCHAR, as the platform's TranslateMessage
// makes it from the key; a typed character with Alt held is that same key
// again and is dropped, as the dialog manager drops it.
void PlainKey(HWND target, const InputEvent &event)
{
    switch (event.kind) {
    case InputEvent::Kind::KeyDown: {
        bool system = IsSystemKey(event);
        SendMessage(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, event.key, KeyParameter(event));
        std::optional<char> character = CharacterOfKey(event.key, {.shift = event.modifiers.shift});
        if (event.modifiers.alt && !event.modifiers.control && character && IsWindow(target)) {
            SendMessage(target, WM_SYSCHAR, static_cast<unsigned char>(*character),
                        KeyParameter(event));
        }
        return;
    }
    case InputEvent::Kind::KeyUp:
        SendMessage(target, IsSystemKey(event) ? WM_SYSKEYUP : WM_KEYUP, event.key,
                    KeyParameter(event));
        return;
    default:
        if (!event.modifiers.alt) {
            SendMessage(target, WM_CHAR, static_cast<unsigned char>(event.character),
                        KeyParameter(event));
        }
        return;
    }
}

void DispatchKeyboard(const InputEvent &event)
{
    Desktop &desktop = TheDesktop();
    Window *topLevel = Lookup(desktop.active);
    if (topLevel == nullptr) {
        Window *focus = Lookup(desktop.focus);
        topLevel = focus != nullptr ? &TopLevelOf(*focus) : nullptr;
    }
    if (topLevel == nullptr || !OwnEnabled(*topLevel)) {
        return;
    }
    SwitchTask(topLevel->task);
    if (event.kind == InputEvent::Kind::KeyDown && event.key != desktop.menuKeyDown) {
        desktop.menuKeyDown = 0;
    }
    if (WindowManagerKey(*topLevel, event)) {
        return;
    }
    HWND target = desktop.focus != 0 && IsWithin(desktop.focus, topLevel->handle)
                      ? desktop.focus
                      : topLevel->handle;
    if (topLevel->dialog != nullptr) {
        DialogKey(*topLevel, target, event);
    } else {
        PlainKey(target, event);
    }
}

void Quit()
{
    Desktop &desktop = TheDesktop();
    desktop.quitting = true;
    std::vector<HWND> loops = desktop.modalLoops;
    for (HWND dialog : loops) {
        if (IsWindow(dialog)) {
            EndDialog(dialog, IDCANCEL);
        }
    }
    Touch();
}

} // namespace

void DispatchPostedMessages()
{
    Desktop &desktop = TheDesktop();
    while (!desktop.posted.empty()) {
        PostedMessage message = desktop.posted.front();
        desktop.posted.pop_front();
        Window *window = Lookup(message.window);
        if (window == nullptr) {
            continue; // destroyed since it was posted
        }
        SwitchTask(TopLevelOf(*window).task);
        SendMessage(message.window, message.message, message.wParam, message.lParam);
    }
}

} // namespace win16::detail

namespace win16 {

using namespace detail;

void SetInputSource(InputSource *source)
{
    TheDesktop().input = source;
}

void DispatchInput(const InputEvent &event)
{
    // The keys held are those of the input at hand, as the platform's key
    // state is that of the message being handled.
    if (event.kind != InputEvent::Kind::Timer) {
        TheDesktop().keyState = event.modifiers;
    }
    switch (event.kind) {
    case InputEvent::Kind::PointerMove:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp:
    case InputEvent::Kind::DoubleClick:
    case InputEvent::Kind::Wheel:
        DispatchPointer(event);
        break;
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::Character:
        DispatchKeyboard(event);
        break;
    case InputEvent::Kind::Quit:
        Quit();
        break;
    case InputEvent::Kind::Timer:
        DispatchDueTimers();
        break;
    }
    DispatchPostedMessages();
}

} // namespace win16
