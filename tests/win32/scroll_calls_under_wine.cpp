// The scroll bar calls' table (tests/platform/win16/scroll_range_steps.h)
// on the real platform: a window with both bars and a SCROLLBAR control in
// it, each step called and its answer and what it leaves held to the
// table, as the stand-in's test holds ours.
#include "scroll_range_steps.h"

#include <windows.h>

#include <cstdio>

// The two windows are made once and every step acts on them in table order, so a step starts from
// the range, position and visibility its predecessors left. A mismatch is printed and counted but
// doesn't stop the run; the exit code is 0 only when no step differed.
int main()
{
    using scroll_steps::Bar;
    using scroll_steps::Call;
    HINSTANCE instance = GetModuleHandle(nullptr);
    HWND window =
        CreateWindow("STATIC", "Scrolled", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 100,
                     100, 300, 200, nullptr, nullptr, instance, nullptr);
    // For a child window the menu argument carries the control's identifier, here 7.
    HWND control = CreateWindow("SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 10, 10, 16, 150,
                                window, reinterpret_cast<HMENU>(7), instance, nullptr);
    if (window == nullptr || control == nullptr) {
        std::printf("FAILED: the windows could not be made\n");
        return 1;
    }
    int failures = 0;
    for (const scroll_steps::Step &step : scroll_steps::kSteps) {
        // With SB_CTL the scroll calls need the control's own handle; the other bars belong to the
        // window that holds them.
        HWND target = step.bar == Bar::Control ? control : window;
        int bar = step.bar == Bar::Control    ? SB_CTL
                  : step.bar == Bar::Vertical ? SB_VERT
                  : step.bar == Bar::Both     ? SB_BOTH
                                              : SB_HORZ;
        // Only SetScrollPos, which returns the previous position, changes this, so the table must
        // hold 0 as the answer of other calls.
        int answer = 0;
        switch (step.call) {
        case Call::SetRange:
            SetScrollRange(target, bar, step.first, step.second, TRUE);
            break;
        case Call::SetPos:
            answer = SetScrollPos(target, bar, step.first, TRUE);
            break;
        case Call::Show:
            ShowScrollBar(target, bar, step.first != 0);
            break;
        // Calls nothing, so the step only checks the state left so far.
        case Call::None:
            break;
        }
        // The Get calls read one bar at a time, so a step on both is judged by the horizontal one:
        // hiding SB_BOTH must clear WS_HSCROLL.
        int looked = bar == SB_BOTH ? SB_HORZ : bar;
        int minimum = -1, maximum = -1;
        GetScrollRange(target, looked, &minimum, &maximum);
        int position = GetScrollPos(target, looked);
        LONG style = GetWindowLong(target, GWL_STYLE);
        // A control is a window with its own visibility, while a window's standard bars show as
        // style bits, read after the call.
        bool shown = looked == SB_CTL
                         ? IsWindowVisible(target) != FALSE
                         : (style & (looked == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
        if (answer != step.answer || minimum != step.minimum || maximum != step.maximum ||
            position != step.position || shown != step.shown) {
            std::printf("FAILED: %s: answered %d, range %d..%d, position %d, %s; the table says "
                        "%d, %d..%d, %d, %s\n",
                        step.what, answer, minimum, maximum, position, shown ? "shown" : "hidden",
                        step.answer, step.minimum, step.maximum, step.position,
                        step.shown ? "shown" : "hidden");
            ++failures;
        }
    }
    // Destroys the child control too.
    DestroyWindow(window);
    std::printf("%s\n", failures == 0 ? "ok" : "FAILED");
    return failures == 0 ? 0 : 1;
}
