// The 3-D controls library: while an instance is registered and its dialogs
// subclassed, they carry the 3-D look; otherwise the flat one.
#pragma once

#include <win16.h>

extern "C" {
BOOL Ctl3dRegister(HINSTANCE instance);
BOOL Ctl3dAutoSubclass(HINSTANCE instance);
BOOL Ctl3dUnregister(HINSTANCE instance);
}
