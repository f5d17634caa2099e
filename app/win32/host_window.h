// One host instance's main window on Win32: its own spreadsheet host, and
// a real window with the title and what both programs make of it
// (host_window_parts.h: its menus, toolbar and grid window, their share of
// the window procedure and the layout); the status bar painted with GDI.
// Its system menu is the platform's: Close (Alt+F4) on a second instance
// closes its add-in and its window, on the first one ends the program. The add-in's calls reach
// this instance's host while the window handles a message, and while a command it runs is inside
// its dialog. The window takes the program's own messages for the thread it runs on.
#pragma once

#include "addin_library.h"
#include "host_instance.h"
#include "host_metrics.h"
#include "host_window_parts.h"

#include "sheet/host.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sheethost_win32 {

class HostWindow {
public:
    // What the window asks of its program: its Window menu's
    // (host_instance.h); letting go of this one once its window is
    // destroyed (its Close), which the program does after the window
    // procedure has returned; and what to do when a modal loop that it owns
    // waits for input.
    struct Hooks : sheethost::InstanceMenuHooks {
        std::function<void(int number)> instanceClosed;
        std::function<void(HWND dialog)> dialogWaits;
        // A message of the program's own (WM_APP and above), for the
        // instance's thread: its answer.
        std::function<LRESULT(UINT message, LPARAM lParam)> programMessage;
    };

    // number counts from 1.
    HostWindow(int number, const AddinLibrary &module, Hooks hooks);
    ~HostWindow();
    HostWindow(const HostWindow &) = delete;
    HostWindow &operator=(const HostWindow &) = delete;

    int Number() const { return instance_.Number(); }
    HWND Window() const { return window_; }
    sheet::Host &Host() { return instance_.Host(); }
    const sheet::Host &Host() const { return instance_.Host(); }
    std::string Title() const { return instance_.Title(); }

    // Places the window so that its client area is width x height, and the
    // host's window (its cell area) follows.
    void SetClientBounds(int left, int top, int width, int height);

    // The instance's add-in and commands (host_instance.h); the window shows
    // what they change.
    int16_t OpenAddIn();
    int16_t CloseAddIn();
    bool AddInOpen() const { return instance_.AddInOpen(); }
    sheethost::ManagerAnswer AskManager(int16_t action) { return instance_.AskManager(action); }
    std::string RunCommand(const std::string &functionText);

    // The host's state changed: the window shows it again.
    void Changed();
    // Shows it again if the add-in has called the host since the window
    // was last drawn (its status bar, say, while a dialog runs).
    void Refresh();

    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const sheethost::HostToolbar &Toolbar() const { return parts_.Toolbar(); }

private:
    void Paint(HDC dc);
    sheethost::HostWindowParts::Hooks PartsHooks();

    sheethost::HostInstance<AddinLibrary> instance_;
    Hooks hooks_;
    sheethost::HostWindowParts parts_;
    HWND window_ = nullptr;
    uint64_t drawnCalls_ = 0; // the host's call count when last drawn
};

// Registers the window class and the grid's; once per process.
bool RegisterHostWindowClass();

} // namespace sheethost_win32
