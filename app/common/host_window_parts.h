// What a host instance's main window is on either platform, written once
// against the platform (host_platform.h): its menus (host_menus.h), its
// toolbar (host_toolbar.h) and its grid window (grid_window.h), laid out in
// its client area above the status bar, the status bar's message, and the
// share of the window procedure they take. Each program makes the window
// itself, paints what the platform does not (the status bar: GDI on Win32,
// the page from the snapshot on the stand-ins) and answers its own
// messages: closing, the program's threads, the page's snapshot.
#pragma once

#include "grid_window.h"
#include "host_instance.h"
#include "host_menus.h"
#include "host_platform.h"
#include "host_toolbar.h"

#include "sheet/host.h"

#include <functional>
#include <optional>
#include <string>

namespace sheethost {

// The main window's client area: the toolbar's strip across the top, the
// status bar across the bottom and the grid window between them, its own
// scroll bars at its right and bottom. In client pixels, right and bottom
// outside each.
struct HostWindowLayout {
    GridRect toolbar;
    GridRect grid;
    GridRect status;
};
HostWindowLayout LayOutHostWindow(int width, int height);

// The grid window's control id; the menus' and the toolbar's are their own.
inline constexpr int kGridWindowId = 101;

class HostWindowParts {
public:
    struct Hooks : InstanceMenuHooks {
        // Runs a registered command in the window's instance.
        std::function<std::string(const std::string &functionText)> runCommand;
        // What the window shows changed: the program shows it again.
        std::function<void()> changed;
    };

    // number is the instance's; closeStays greys its system menu's Close
    // (host_menus.h).
    HostWindowParts(sheet::Host &host, int number, Hooks hooks, bool closeStays);
    HostWindowParts(const HostWindowParts &) = delete;
    HostWindowParts &operator=(const HostWindowParts &) = delete;

    // The platform has made the window, its menu bar set: its toolbar and
    // grid window are made in it, and the grid has the keyboard.
    void Attach(HWND window);

    HostMenus &Menus() { return menus_; }
    HostToolbar &Toolbar() { return *toolbar_; }
    const HostToolbar &Toolbar() const { return *toolbar_; }
    GridWindow &Grid() { return grid_; }
    const GridWindow &Grid() const { return grid_; }

    // The layout of the window's client area as it is now.
    HostWindowLayout Layout() const;
    // Places the grid window where the layout puts it; the host's window
    // (its cell area) is the grid window's client area.
    void LayOut();
    // What the status bar shows: a menu item's help while menus are in
    // use, else the host's message, else "Ready".
    std::string Status() const;

    // Shows what changed: the toolbar, the grid's bars and the program's
    // own painting.
    void Changed();

    // The parts' share of the window procedure: the menus', the toolbar's,
    // the keyboard and the wheel handed to the grid window, and WM_SIZE;
    // none for any other message.
    std::optional<LRESULT> Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    HostMenuHooks MenuHooks();
    ToolbarHooks ToolbarHooksFor();

    sheet::Host &host_;
    Hooks hooks_;
    HostMenus menus_;
    HWND window_{};
    std::optional<HostToolbar> toolbar_;
    GridWindow grid_;
};

} // namespace sheethost
