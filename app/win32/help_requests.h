// What the add-in last asked of the platform's help, for `print help`: its
// module's calls to WinHelpA are routed through the program, which notes
// each request and passes it on unchanged. The help program itself is a
// process apart (help_program.h), and says nothing of what it was asked.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace sheethost_win32 {

struct HelpRequest {
    std::string file;
    UINT command = 0;
    ULONG_PTR data = 0;
};

// Routes the module's imported WinHelpA through the program; answers
// whether the module imports it at all.
bool HearHelpRequests(HMODULE module);

// The last request heard, or none before the first; one for the help
// program to quit (HELP_QUIT) counts as a request too.
std::optional<HelpRequest> LastHelpRequest();

} // namespace sheethost_win32
