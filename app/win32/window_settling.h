// The order of the program's windows before the driver reads them or
// gives input. The platform's documentation puts the foreground window at
// the top of the z-order (SetForegroundWindow, SetActiveWindow). Wine,
// with no window manager on its X server, activates a window without
// raising it, and raises it, if at all, once the X server's reports come
// in, which may lag far behind on a busy machine: the active window then
// lies under another one, and a press meant for it lands on that one. The
// driver raises the active window itself, so that what it reads and where
// a press lands follow the platform's rule and no time.
#pragma once

#include <windows.h>

namespace sheethost_win32 {

// This program's topmost visible window, topmost-styled ones (a
// trackbar's tip) aside; null when it shows none.
HWND TopWindowOfProgram();
// Whether the window is one of this program's.
bool IsProgramWindow(HWND window);

// Puts the active window, when it is one of the program's, at the top.
// Wine may leave the keyboard with a disabled window (a dialog's owner,
// once another instance's window that had it closed), where the platform
// gives it to the topmost enabled window that window owns, as a click on
// the disabled window does: that one is activated first.
void RaiseActiveWindow();

// Activates the window, as a person's click on it would, raised to the top,
// once its thread has taken the platform's word. Answers false when the
// platform made another window active instead.
bool ActivateAndRaise(HWND window);

// Moves the pointer to the point and waits until the platform places it
// there: at the screen's nearest pixel for a point beyond its edges.
void MovePointerAndAwait(POINT point);

} // namespace sheethost_win32
