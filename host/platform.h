// Where the add-in meets the platform it is built for, kept in this one
// place so that every other file of the add-in reads the same on both: our
// Win16 stand-ins (platform/win16), or real Win32 through mingw-w64's
// headers, built as a DLL. The files of the add-in include this header and
// no system header of their own.
//
// What differs: the system headers; the dialog procedure's answer and
// calling convention (the calling conventions come from the system header:
// WINAPI and CALLBACK); procedure instances, which Win32 no longer has; and
// the module's initialisation entry. Message packing differs too, and is
// read through the message crackers (GET_WM_COMMAND_ID and kin) that both
// sides' windowsx.h provide.
#ifndef TAVIXL_HOST_PLATFORM_H
#define TAVIXL_HOST_PLATFORM_H

#ifdef _WIN32

#include <windows.h>
#include <windowsx.h>

// windows.h names the help cursor IDC_HELP; the add-in names its Help
// buttons so (resources/resource_ids.h) and uses no cursor of the platform's.
#undef IDC_HELP

// What a dialog procedure answers: nonzero for a message it handled.
typedef INT_PTR DIALOG_ANSWER;

// Win32 has no procedure instances: a dialog procedure is passed as it is.
inline DLGPROC MakeDialogProc(DLGPROC procedure, HINSTANCE)
{
    return procedure;
}
inline void FreeDialogProc(DLGPROC) {}

// Defines the module's entry point, which calls initialise(instance) once
// as the module is loaded into a process: DllMain at process attach. An
// answer of 0 refuses the load. Win32's loader calls no exit entry (WEP
// stays an export for the host's sake only).
#define MODULE_ENTRY(initialise)                                                                   \
    extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)                       \
    {                                                                                              \
        return reason != DLL_PROCESS_ATTACH || initialise(instance) != 0;                          \
    }

#else

#include "resources/resources.h"

#include <win16.h>
#include <win16/windowsx.h>

typedef BOOL DIALOG_ANSWER;

// A procedure instance of a dialog procedure, and its release.
inline DLGPROC MakeDialogProc(DLGPROC procedure, HINSTANCE instance)
{
    return (DLGPROC)MakeProcInstance((FARPROC)procedure, instance);
}
inline void FreeDialogProc(DLGPROC procedure)
{
    FreeProcInstance((FARPROC)procedure);
}

// The initialisation entry: the module's entry point, not an export. The
// platform calls it once at load with the instance handle; the other
// arguments are not read. It hands the platform the templates and strings
// that the resource compiler linked into the module there, then calls
// initialise(instance), whose answer, 0 to refuse the load, it answers.
extern "C" int16_t LibMain(HINSTANCE instance, WORD dataSegment, WORD heapSize, LPSTR commandLine);
#define MODULE_ENTRY(initialise)                                                                   \
    extern "C" int16_t LibMain(HINSTANCE instance, WORD, WORD, LPSTR)                              \
    {                                                                                              \
        RegisterModuleResources(instance, &tavixlResources);                                       \
        return initialise(instance);                                                               \
    }

#endif

#endif
