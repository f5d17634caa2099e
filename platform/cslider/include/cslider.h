// The slider control library: a horizontal slider whose thumb stands for a
// value in a range, in the window class "slider". One contract for both
// builds of it: over our Win16 stand-in (win16/), and as a Win32 DLL over
// the platform's trackbar (win32/).
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <win16.h>
#endif

// SLIDER_SETRANGE: lParam's low word the range's minimum, high word its maximum.
#define SLIDER_SETRANGE (WM_USER + 1)
// SLIDER_SETPOS: wParam the position.
#define SLIDER_SETPOS (WM_USER + 4)

// The thumb's centre lies this many pixels in from either end of the
// slider at the ends of its range.
#define SLIDER_MARGIN 10

extern "C" {
// The library's entry (ordinal 7): makes the class "slider" available.
// Answers TRUE.
BOOL WINAPI CSliderRegister(void);
}
