/*
 * Passes a control's event to its parent synchronously, so the parent's handling finishes before
 * the call returns.
 */
#include "controls/notify.h"

namespace win16 {

void NotifyParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (parent != 0) {
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
                    MAKELPARAM(control, code));
    }
}

} // namespace win16
