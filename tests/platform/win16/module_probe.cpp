// A tiny module for the module loader's tests: its entry (the ELF entry
// point, linked with -Wl,-e,TestEntry) and its WEP record what they were
// given. Built with hidden visibility; only PROBERECORD and WEP are
// exported. PROBE_ENTRY_ANSWER sets what the entry answers; PROBE_NO_WEP
// leaves WEP out.
#include "module_probe.h"

#include <win16/module_resources.h>

#include <cstring>

#ifndef PROBE_ENTRY_ANSWER
#define PROBE_ENTRY_ANSWER 1
#endif

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

ProbeRecord record;

const StringResource strings[] = {{kProbeString, "from the module"}};
const ModuleResources resources = {nullptr, 0, strings, 1};

} // namespace

extern "C" int16_t TestEntry(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine)
{
    ++record.entryCalls;
    record.entryInstance = instance;
    record.dataSegment = dataSegment;
    record.heapSize = heapSize;
    std::strncpy(record.commandLine, commandLine, sizeof record.commandLine - 1);
    RegisterModuleResources(instance, &resources);
    return PROBE_ENTRY_ANSWER;
}

PROBE_EXPORT ProbeRecord *PROBERECORD(void)
{
    return &record;
}

#ifndef PROBE_NO_WEP
PROBE_EXPORT int16_t WEP(int16_t exitType)
{
    if (record.onExit != nullptr) {
        record.onExit(exitType);
    }
    return 1;
}
#endif
