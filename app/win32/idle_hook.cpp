#include "idle_hook.h"

#include <map>
#include <utility>

namespace sheethost_win32 {

namespace {

// A modal loop tells its owner when it waits; the owner of a dialog opened
// from a dialog (the customize dialog, a message box over the zoom dialog)
// is that dialog, whose procedure is the add-in's. Every dialog of the
// thread is therefore subclassed as it is made, and passes the word on to
// the program before its own procedure hears it.
//
// A dialog made with DS_NOIDLEMSG, as the platform makes its message box,
// tells no one, and neither does one without an owner (the zoom dialog
// when the host cannot name its window). Such a dialog gets a timer
// instead, whose message the platform delivers only when no other message
// waits: each one that finds the queue empty is a wait of the dialog's loop.
constexpr UINT_PTR kIdleTimer = 0x7A11;

std::function<void(HWND)> dialogWaits;
std::map<HWND, WNDPROC> subclassed;

LRESULT CALLBACK PassIdleOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC original = subclassed[window];
    if (message == WM_ENTERIDLE && wParam == MSGF_DIALOGBOX && dialogWaits) {
        dialogWaits(reinterpret_cast<HWND>(lParam));
    }
    if (message == WM_TIMER && wParam == kIdleTimer) {
        if (GetQueueStatus(QS_ALLINPUT) == 0 && dialogWaits) {
            KillTimer(window, kIdleTimer);
            dialogWaits(window);
            if (IsWindow(window)) {
                SetTimer(window, kIdleTimer, USER_TIMER_MINIMUM, nullptr);
            }
        }
        return 0;
    }
    if (message == WM_NCDESTROY) {
        subclassed.erase(window);
    }
    LRESULT answer = CallWindowProcA(original, window, message, wParam, lParam);
    if (message == WM_INITDIALOG && ((GetWindowLongA(window, GWL_STYLE) & DS_NOIDLEMSG) != 0 ||
                                     GetWindow(window, GW_OWNER) == nullptr)) {
        SetTimer(window, kIdleTimer, USER_TIMER_MINIMUM, nullptr);
    }
    return answer;
}

LRESULT CALLBACK SubclassDialogs(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char name[16] = "";
        if (GetClassNameA(window, name, sizeof name) > 0 && lstrcmpA(name, "#32770") == 0) {
            subclassed[window] = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PassIdleOn)));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

constexpr UINT_PTR kHeldBarTimer = 0x7A12;

std::function<void(HWND)> scrollBarWaits;

LRESULT CALLBACK FilterScrollBarLoop(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG *message = reinterpret_cast<const MSG *>(lParam);
    if (code == MSGF_SCROLLBAR && message->message == WM_TIMER &&
        message->wParam == kHeldBarTimer) {
        HWND bar = message->hwnd;
        KillTimer(bar, kHeldBarTimer);
        if (GetQueueStatus(QS_ALLINPUT) == 0 && scrollBarWaits) {
            scrollBarWaits(bar);
        }
        // The loop goes on while the bar holds the mouse.
        if (IsWindow(bar) && GetCapture() == bar) {
            SetTimer(bar, kHeldBarTimer, USER_TIMER_MINIMUM, nullptr);
        }
        return TRUE;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

void HearScrollBarsWait(std::function<void(HWND)> waits)
{
    scrollBarWaits = std::move(waits);
}

void HearHeldScrollBar(HWND bar)
{
    SetTimer(bar, kHeldBarTimer, USER_TIMER_MINIMUM, nullptr);
}

void HearDialogsWait(std::function<void(HWND)> waits)
{
    dialogWaits = std::move(waits);
}

void HearWaitsOnThisThread()
{
    SetWindowsHookExA(WH_CBT, SubclassDialogs, nullptr, GetCurrentThreadId());
    SetWindowsHookExA(WH_MSGFILTER, FilterScrollBarLoop, nullptr, GetCurrentThreadId());
}

} // namespace sheethost_win32
