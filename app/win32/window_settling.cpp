/*
 * Brings the platform's active window and its z-order into agreement, and the pointer to where it
 * was sent, before going on. ActivateAndRaise asks for the activation and leaves the raising to
 * RaiseActiveWindow, which works on whatever window the platform reports as active. The waits end
 * on an answer or a message, not on a delay.
 */
#include "window_settling.h"

#include <algorithm>

namespace sheethost_win32 {

bool IsProgramWindow(HWND window)
{
    // If the window is gone the id stays 0, which is not this process.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process == GetCurrentProcessId();
}

HWND TopWindowOfProgram()
{
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        if (IsProgramWindow(window) && IsWindowVisible(window) &&
            (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0) {
            return window;
        }
    }
    return nullptr;
}

namespace {

// The topmost visible, enabled window that the window owns, or null.
HWND EnabledPopupOf(HWND owner)
{
    for (HWND window = GetTopWindow(nullptr); window != nullptr;
         window = GetWindow(window, GW_HWNDNEXT)) {
        // GA_ROOTOWNER follows the whole chain of owners, so a dialog opened by the owner's dialog
        // is found as well. An unowned window is its own root owner, hence the first test.
        if (window != owner && IsWindowVisible(window) && IsWindowEnabled(window) &&
            GetAncestor(window, GA_ROOTOWNER) == owner) {
            return window;
        }
    }
    return nullptr;
}

} // namespace

void RaiseActiveWindow()
{
    HWND active = GetForegroundWindow();
    if (active != nullptr && IsProgramWindow(active) && !IsWindowEnabled(active)) {
        if (HWND popup = EnabledPopupOf(active)) {
            SetForegroundWindow(popup);
            if (GetWindowThreadProcessId(popup, nullptr) != GetCurrentThreadId()) {
                SendMessageA(popup, WM_NULL, 0, 0);
            }
            // Asked again because the platform may refuse the change; the raise below must act on
            // the window that is really active.
            active = GetForegroundWindow();
        }
    }
    if (active != nullptr && IsProgramWindow(active) && IsWindowVisible(active) &&
        TopWindowOfProgram() != active) {
        // SWP_NOACTIVATE changes the order alone and leaves the activation as it is.
        SetWindowPos(active, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

bool ActivateAndRaise(HWND window)
{
    if (GetForegroundWindow() != window) {
        SetForegroundWindow(window);
        // A window of another thread becomes the active one as that thread
        // takes the platform's word, sent to it before this message.
        if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) {
            SendMessageA(window, WM_NULL, 0, 0);
        }
    }
    RaiseActiveWindow();
    // Asked last, since the raising may have passed the activation on to a popup of a disabled
    // window.
    return GetForegroundWindow() == window;
}

void MovePointerAndAwait(POINT point)
{
    // The platform stops the pointer at the screen's edge: on a screen 640 wide, x 700 ends at
    // 639. Waiting for 700 itself would never end.
    POINT expected{std::clamp<LONG>(point.x, 0, GetSystemMetrics(SM_CXSCREEN) - 1),
                   std::clamp<LONG>(point.y, 0, GetSystemMetrics(SM_CYSCREEN) - 1)};
    SetCursorPos(point.x, point.y);
    for (POINT now{}; !GetCursorPos(&now) || now.x != expected.x || now.y != expected.y;) {
        // The platform's reports so far are taken in, and the next awaited.
        MSG message;
        // Peeking marks what is queued as seen, so the wait below sleeps until something new comes
        // instead of returning at once. PM_NOREMOVE leaves the messages for the thread's own loop.
        PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, 0);
    }
}

} // namespace sheethost_win32
