// One host instance's main window: its own spreadsheet host model, the
// window the platform knows it by (one task per instance), with the menus
// both programs build (host_menus.h) as its menu bar and system menu, which
// the window manager runs; and what the window does with the mouse and the
// keyboard: its toolbar (host_toolbar.h: the button that runs the add-in's
// command and the zoom box, the platform's controls) and the grid window
// (grid_window.h) between the toolbar and the status bar, which has the
// keyboard but for the zoom box's.
#pragma once

#include "machine/addin_module.h"
#include "machine/frame_layout.h"
#include "machine/machine.h"

#include "grid_model.h"
#include "grid_window.h"
#include "host_instance.h"
#include "host_menus.h"
#include "host_toolbar.h"

#include "sheet/host.h"

#include <win16.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sheethost {

class Machine::Frame {
public:
    // What the frame asks of the machine: its Window menu's (host_instance.h),
    // and closing this instance (its system menu), which the machine does
    // once the input at hand has been handled.
    struct Hooks : InstanceMenuHooks {
        std::function<void(int number)> closeInstance;
    };

    // number counts from 1; it is the window's task.
    Frame(int number, const AddinModule &module, Hooks hooks, RECT bounds);
    ~Frame();
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;

    int Number() const { return instance_.Number(); }
    HWND Window() const { return window_; }
    sheet::Host &Host() { return instance_.Host(); }
    const sheet::Host &Host() const { return instance_.Host(); }
    std::string Title() const { return instance_.Title(); }

    // Moves and sizes the main window, and the host's window (its cell
    // area) with it.
    void SetBounds(RECT bounds);

    // The instance's add-in and commands (host_instance.h); the frame shows
    // what they change.
    bool AddInOpen() const { return instance_.AddInOpen(); }
    int16_t OpenAddIn();
    int16_t CloseAddIn();
    ManagerAnswer AskManager(int16_t action) { return instance_.AskManager(action); }
    std::string RunCommand(const std::string &functionText);

    // The layout in client pixels, and the grid in it.
    FrameView View() const;
    GridGeometry Grid() const;
    // The grid window, whose bars the page draws and the window manager
    // runs.
    HWND GridWindowHandle() const { return grid_.Window(); }
    // Puts the grid's bars at the host's scroll position, which the
    // add-in may have moved.
    void SyncScrollBars() { grid_.SyncScrollBars(); }

    // The menus' part of the window procedure (host_menus.h).
    HostMenus &Menus() { return menus_; }

    // The toolbar's part of the window procedure, and its controls.
    HostToolbar &Toolbar() { return *toolbar_; }
    const HostToolbar &Toolbar() const { return *toolbar_; }

    // Makes the instance's top window the active one: its dialog or
    // message box while one is open, else the main window.
    void Activate();

    // Counts every change the frame makes to what it shows; the toolbar
    // shows it too.
    uint64_t Revision() const { return revision_; }
    void Changed();

    // The window procedure's work: a press on the window outside its
    // controls gives the grid the keyboard back; the wheel turned over the
    // toolbar or the status bar is the grid window's.
    void ButtonDown();
    void Wheel(WPARAM wParam, LPARAM lParam);
    // WM_CLOSE: the second instance closes; the first one stays until
    // sheethost stops, and beeps.
    void Close();

private:
    HostMenuHooks MenuHooks();
    ToolbarHooks ToolbarHooksFor();
    void SyncWindowSize();

    HostInstance<AddinModule> instance_;
    Hooks hooks_;
    HostMenus menus_;
    HWND window_ = 0;
    std::optional<HostToolbar> toolbar_;
    GridWindow grid_;
    uint64_t revision_ = 0;
};

} // namespace sheethost
