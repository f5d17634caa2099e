#include "watchdog.h"

#include <windows.h>

namespace sheethost_win32 {

namespace {

// How long a step may take before the platform waits for input again.
constexpr DWORD kStepTimeout = 30000;

// The watchdog: the main thread's last sign of progress, and the line.
volatile LONG lastProgress = 0;
volatile LONG currentLine = 0;

DWORD WINAPI Watch(LPVOID)
{
    for (;;) {
        Sleep(200);
        if (static_cast<DWORD>(GetTickCount() - static_cast<DWORD>(lastProgress)) > kStepTimeout) {
            char text[160];
            wsprintfA(text, "script:%ld: the platform took no input for %lu seconds\n",
                      static_cast<long>(currentLine), kStepTimeout / 1000);
            DWORD written = 0;
            WriteFile(GetStdHandle(STD_ERROR_HANDLE), text, lstrlenA(text), &written, nullptr);
            ExitProcess(2);
        }
    }
}

} // namespace

void StartWatchdog()
{
    Progress();
    CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
}

void Progress()
{
    InterlockedExchange(&lastProgress, static_cast<LONG>(GetTickCount()));
}

void AtLine(size_t line)
{
    InterlockedExchange(&currentLine, static_cast<LONG>(line));
}

} // namespace sheethost_win32
