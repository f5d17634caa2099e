// The 3-D controls library: while an instance is registered and its dialogs
// subclassed, they carry the 3-D look; otherwise the flat one. One
// interface for both builds of it: over our Win16 stand-in (win16/), and as
// a Win32 DLL (win32/).
#pragma once

#ifdef _WIN32
#include <windows.h>
// On Win32 the window property that marks each dialog created while its
// instance is registered and subclassed.
#define CTL3D_LOOK_PROPERTY "Ctl3dLook"
#else
#include <win16.h>
#endif

extern "C" {
BOOL WINAPI Ctl3dRegister(HINSTANCE instance);
BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE instance);
BOOL WINAPI Ctl3dUnregister(HINSTANCE instance);
}
