#include "help_program.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace sheethost_win32 {

namespace {

// The help programs seen, each by its process, kept by the watching thread
// until it stops; and whether that thread has set up its hook (the main
// thread goes on only then, so that no window made in between goes
// unnoticed).
std::vector<HANDLE> helpProcesses;
HANDLE watching = nullptr;

bool IsHelpProgram(DWORD process)
{
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
    if (handle == nullptr) {
        return false;
    }
    char path[MAX_PATH] = "";
    DWORD size = sizeof path;
    bool found = QueryFullProcessImageNameA(handle, 0, path, &size) != FALSE;
    CloseHandle(handle);
    std::string name = path;
    name = name.substr(name.find_last_of("\\/") + 1);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return found && name == "winhlp32.exe";
}

void Remember(DWORD process)
{
    for (HANDLE known : helpProcesses) {
        if (GetProcessId(known) == process) {
            return;
        }
    }
    if (HANDLE handle =
            OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process)) {
        helpProcesses.push_back(handle);
    }
}

// A dialog of the help program is a question of its own: it is answered
// No. The answer is posted as the dialog is made, and its modal loop
// takes it once the dialog is ready.
void AnswerIfAsked(HWND window)
{
    char name[16] = "";
    GetClassNameA(window, name, sizeof name);
    if (lstrcmpA(name, "#32770") == 0) {
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    }
}

// The platform tells of each window made; the help program's top-level
// windows are its own.
void CALLBACK Made(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (object != OBJID_WINDOW || child != CHILDID_SELF || window == nullptr ||
        GetAncestor(window, GA_PARENT) != GetDesktopWindow()) {
        return;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process == GetCurrentProcessId() || !IsHelpProgram(process)) {
        return;
    }
    Remember(process);
    AnswerIfAsked(window);
}

DWORD WINAPI Watch(LPVOID)
{
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, Made, 0,
                                         0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue, for WM_QUIT
    SetEvent(watching);
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        DispatchMessageA(&message);
    }
    UnhookWinEvent(hook);
    return 0;
}

BOOL CALLBACK CloseWindowOf(HWND window, LPARAM process)
{
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == static_cast<DWORD>(process)) {
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

} // namespace

HelpProgram::HelpProgram()
{
    watching = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Watch, nullptr, 0, &threadId_);
    WaitForSingleObject(watching, INFINITE);
}

HelpProgram::~HelpProgram()
{
    StopWatching();
    CloseHandle(watching);
    for (HANDLE process : helpProcesses) {
        CloseHandle(process);
    }
    helpProcesses.clear();
}

void HelpProgram::StopWatching()
{
    if (thread_ != nullptr) {
        PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
        thread_ = nullptr;
    }
}

void HelpProgram::Close(HWND asker)
{
    StopWatching();
    bool running = std::any_of(helpProcesses.begin(), helpProcesses.end(), [](HANDLE process) {
        return WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    });
    if (!running) {
        return; // a HELP_QUIT now would start the program anew
    }
    WinHelpA(asker, nullptr, HELP_QUIT, 0);
    for (HANDLE process : helpProcesses) {
        EnumWindows(CloseWindowOf, static_cast<LPARAM>(GetProcessId(process)));
        WaitForSingleObject(process, INFINITE);
    }
}

} // namespace sheethost_win32
