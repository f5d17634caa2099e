// The message crackers for the platform's own packing of WM_COMMAND and
// WM_HSCROLL, under the names the platform's later windowsx.h gives them, so
// that code which unpacks messages through them reads the same on both
// packings. WM_COMMAND: the control id in wParam, the control's handle in
// the low word of lParam, the notification code in the high word.
// WM_HSCROLL: the scroll code in wParam, the position in the low word of
// lParam, the scroll bar's or control's handle in the high word. And
// SubclassWindow, under the same name as there.
#pragma once

#include <win16.h>

#define GET_WM_COMMAND_ID(wp, lp) ((WORD)(wp))
#define GET_WM_COMMAND_HWND(wp, lp) ((HWND)LOWORD(lp))
#define GET_WM_COMMAND_CMD(wp, lp) HIWORD(lp)

#define GET_WM_HSCROLL_CODE(wp, lp) ((WORD)(wp))
#define GET_WM_HSCROLL_POS(wp, lp) LOWORD(lp)
#define GET_WM_HSCROLL_HWND(wp, lp) ((HWND)HIWORD(lp))

// Subclassing: puts a procedure in the window's GWL_WNDPROC and answers the
// one it replaced, for CallWindowProc, on both platforms.
#define SubclassWindow(hwnd, lpfn)                                                                 \
    ((WNDPROC)SetWindowLong((hwnd), GWL_WNDPROC, (LPARAM)(WNDPROC)(lpfn)))
