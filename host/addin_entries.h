// The library's outer shell: its initialisation entry, the entries by which
// the host opens, closes and names the add-in and runs its command, and the
// exit entry; with the instance handle and the in-use guard.
#ifndef TAVIXL_HOST_ADDIN_ENTRIES_H
#define TAVIXL_HOST_ADDIN_ENTRIES_H

#include "host/platform.h"
#include "host/xlcall.h"

#include <stdint.h>

// The library's instance handle, stored once at load.
extern HINSTANCE moduleInstance;

// 0 while no zoom dialog runs, the instance handle while one does. One copy
// serves every host that has the library loaded: at most one dialog runs.
extern HINSTANCE activeInstance;

// The module's initialisation entry is the platform's (host/platform.h):
// it stores the instance handle and answers 1 so that the load succeeds.

// The exports, in the platform's calling convention for entries.
extern "C" int16_t WINAPI WEP(int16_t exitType);
extern "C" int16_t WINAPI XLAUTOOPEN(void);
extern "C" int16_t WINAPI XLAUTOCLOSE(void);
extern "C" XLOPER *WINAPI XLADDINMANAGERINFO(XLOPER *action);
extern "C" int16_t WINAPI KORVIVISTELXLL(void);

#endif
