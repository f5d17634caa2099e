// The platform's help program, which WinHelp starts as a process of its
// own, for a script that presses Help. Its windows are not the host
// program's: a script reads and drives the host's windows beneath them.
// While a script runs, each window the help program makes is noticed as
// it is made; a question it asks (Wine's asks whether to look for a help
// file it cannot read, and WinHelp returns only once it is answered) is
// answered No, as by a person with no other help file to offer. When the
// script ends, the help program is told to quit, as the platform's
// HELP_QUIT tells it, and waited for.
#pragma once

#include <windows.h>

namespace sheethost_win32 {

class HelpProgram {
public:
    HelpProgram(); // starts watching, from a thread of its own
    ~HelpProgram();
    HelpProgram(const HelpProgram &) = delete;
    HelpProgram &operator=(const HelpProgram &) = delete;

    // Stops watching; tells each help program seen to quit, on behalf of
    // the window, and waits until it has ended.
    void Close(HWND asker);

private:
    void StopWatching();

    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
};

} // namespace sheethost_win32
