// The library's outer shell: its initialisation entry, the entries by which
// the host opens, closes and names the add-in and runs its command, and the
// exit entry; with the instance handle and the in-use guard.
#ifndef TAVIXL_HOST_ADDIN_ENTRIES_H
#define TAVIXL_HOST_ADDIN_ENTRIES_H

#include "host/xlcall.h"

#include <stdint.h>
#include <win16.h>

// The library's instance handle, stored once at load.
extern HINSTANCE moduleInstance;

// 0 while no zoom dialog runs, the instance handle while one does. One copy
// serves every host that has the library loaded: at most one dialog runs.
extern HINSTANCE activeInstance;

// The initialisation entry: the module's entry point, not an export. The
// platform calls it once at load with the instance handle; the other
// arguments are not read. Answers 1 so that the load succeeds.
extern "C" int16_t LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);

// The exports.
extern "C" int16_t WEP(int16_t exitType);
extern "C" int16_t XLAUTOOPEN(void);
extern "C" int16_t XLAUTOCLOSE(void);
extern "C" XLOPER *XLADDINMANAGERINFO(XLOPER *action);
extern "C" int16_t KORVIVISTELXLL(void);

#endif
