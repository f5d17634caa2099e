// How a control tells its parent what happened to it.
#pragma once

#include <win16.h>

namespace win16 {

// Sends the parent WM_COMMAND with the control's id and the code in the
// high word of lParam. A control without a parent tells nobody. The
// parent may do anything meanwhile, even destroy the control: the caller
// checks IsWindow before it uses the handle again.
void NotifyParent(HWND control, WORD code);

// Whether WM_KEYDOWN's lParam says that Shift is held.
inline bool ShiftHeld(LPARAM lParam)
{
    return (lParam & 0x00010000) != 0;
}

} // namespace win16
