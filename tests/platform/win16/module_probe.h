// What the test module records of the calls the module loader makes to it.
#pragma once

#include <win16.h>

struct ProbeRecord {
    int entryCalls = 0;
    HINSTANCE entryInstance = 0;
    WORD dataSegment = 0xFFFF;
    WORD heapSize = 0xFFFF;
    char commandLine[16] = "unset";
    // Called by the module's WEP with its exit kind.
    void (*onExit)(int16_t exitType) = nullptr;
};

// The module's string, registered by its entry.
constexpr UINT kProbeString = 7;

// The record, exported by the module as PROBERECORD.
using ProbeRecordProc = ProbeRecord *(*)();
