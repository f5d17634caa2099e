// The keyboard focus, the mouse capture, the active window and the order
// of the top-level windows on the screen.
//
// SetFocus(new) sends WM_KILLFOCUS to the window that has the focus
// (wParam = new), then records the new focus, then sends WM_SETFOCUS to the
// new window (wParam = the old one), and does nothing after that
// notification returns. A SetFocus called from inside either notification
// wins: the focus stays where the innermost call put it, and no window
// hears of the same change twice.
// - Inside WM_SETFOCUS of B (the focus already recorded as B), a nested
//   SetFocus(C) is an ordinary move from B: B hears WM_KILLFOCUS, C hears
//   WM_SETFOCUS, and the outer call, having nothing left to do, returns.
// - Inside WM_KILLFOCUS of A, the focus is still A but A has already been
//   told that it loses it. A nested SetFocus(C) therefore sends A nothing
//   more, records C and tells C; the outer call then sees that the focus
//   moved under it and stops, so its own target never hears of it. A
//   nested SetFocus(A) gives A the focus back with a WM_SETFOCUS.
#include "desktop_state.h"

#include <algorithm>

namespace win16::detail {

void Raise(HWND topLevel)
{
    auto &order = TheDesktop().zOrder;
    std::erase(order, topLevel);
    order.push_back(topLevel);
    // Owned windows stay above their owner, in the order they had.
    std::vector<HWND> owned;
    for (HWND handle : order) {
        Window *window = Lookup(handle);
        if (window != nullptr && window->owner == topLevel) {
            owned.push_back(handle);
        }
    }
    for (HWND handle : owned) {
        Raise(handle);
    }
    // Topmost windows stay above all others, in the order they had.
    std::stable_partition(order.begin(), order.end(), [](HWND handle) {
        const Window *window = Lookup(handle);
        return window == nullptr || !window->topmost;
    });
    Touch();
}

void Activate(HWND topLevel)
{
    Desktop &desktop = TheDesktop();
    Window &window = Require(topLevel, "Activate");
    desktop.active = topLevel;
    Raise(topLevel);
    if (desktop.focus != 0 && IsWithin(desktop.focus, topLevel)) {
        return;
    }
    HWND target = topLevel;
    Window *saved = Lookup(window.savedFocus);
    if (saved != nullptr && saved->handle != topLevel && IsWithin(saved->handle, topLevel) &&
        OwnVisible(*saved) && OwnEnabled(*saved)) {
        target = saved->handle;
    } else if (window.dialog != nullptr && FirstTabStop(topLevel) != 0) {
        // A dialog never had the focus: the dialog manager gives it to the
        // first tab stop, as when the dialog opened.
        target = FirstTabStop(topLevel);
    }
    SetFocus(target);
}

void ActivateAfter(HWND leaving)
{
    Desktop &desktop = TheDesktop();
    auto usable = [&](const Window *window) {
        return window != nullptr && window->handle != leaving && window->owner != leaving &&
               !window->destroying && OwnVisible(*window) && OwnEnabled(*window);
    };
    Window *leavingWindow = Lookup(leaving);
    Window *next = leavingWindow != nullptr ? Lookup(leavingWindow->owner) : nullptr;
    if (!usable(next)) {
        next = nullptr;
        for (auto it = desktop.zOrder.rbegin(); it != desktop.zOrder.rend(); ++it) {
            Window *candidate = Lookup(*it);
            if (usable(candidate)) {
                next = candidate;
                break;
            }
        }
    }
    if (next != nullptr) {
        Activate(next->handle);
        return;
    }
    desktop.active = 0;
    Touch();
    if (desktop.focus != 0 && IsWithin(desktop.focus, leaving)) {
        SetFocus(0);
    }
}

void ForgetFocusIn(HWND window)
{
    Desktop &desktop = TheDesktop();
    if (desktop.focus != 0 && IsWithin(desktop.focus, window)) {
        SetFocus(0);
    }
    if (desktop.capture != 0 && IsWithin(desktop.capture, window)) {
        desktop.capture = 0;
    }
}

} // namespace win16::detail

using namespace win16::detail;

extern "C" {

HWND SetFocus(HWND target)
{
    Desktop &desktop = TheDesktop();
    if (target != 0) {
        const Window &window = Require(target, "SetFocus");
        if (!OwnVisible(window) || !OwnEnabled(window)) {
            return 0;
        }
    }
    HWND old = desktop.focus;
    if (target == old && desktop.losingFocus != old) {
        return old;
    }
    uint64_t move = ++desktop.focusMoves;
    if (old != 0 && desktop.losingFocus != old && Lookup(old) != nullptr) {
        HWND outerLosing = desktop.losingFocus;
        desktop.losingFocus = old;
        SendMessage(old, WM_KILLFOCUS, target, 0);
        desktop.losingFocus = outerLosing;
        if (desktop.focusMoves != move) {
            return old;
        }
    }
    Window *window = Lookup(target);
    desktop.focus = window != nullptr ? target : 0;
    Touch();
    if (window == nullptr) {
        return old;
    }
    Window &topLevel = TopLevelOf(*window);
    topLevel.savedFocus = target;
    desktop.active = topLevel.handle;
    if (desktop.focusMoves == move && Lookup(target) != nullptr) {
        SendMessage(target, WM_SETFOCUS, old, 0);
    }
    return old;
}

HWND SetActiveWindow(HWND window)
{
    Window &topLevel = TopLevelOf(Require(window, "SetActiveWindow"));
    if (!OwnVisible(topLevel) || !OwnEnabled(topLevel)) {
        return 0;
    }
    HWND old = TheDesktop().active;
    Activate(topLevel.handle);
    return old;
}

HWND GetFocus(void)
{
    return TheDesktop().focus;
}

HWND SetCapture(HWND window)
{
    Require(window, "SetCapture");
    HWND old = TheDesktop().capture;
    TheDesktop().capture = window;
    return old;
}

void ReleaseCapture(void)
{
    TheDesktop().capture = 0;
}
}
