// One host instance's main window on the stand-in window manager: its own
// spreadsheet host model, the window the platform knows it by (one task
// per instance), and what both programs make of it (host_window_parts.h:
// its menus, toolbar and grid window, their share of the window procedure
// and the layout). What is the stand-in's own: the window made as a
// window of the host's kind, the layout and status handed to the
// snapshot, the first instance that stays open, and activating the
// instance's top window.
#pragma once

#include "machine/addin_module.h"
#include "machine/frame_layout.h"
#include "machine/machine.h"

#include "grid_model.h"
#include "host_instance.h"
#include "host_window_parts.h"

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
    HWND GridWindowHandle() const { return parts_.Grid().Window(); }
    // Puts the grid's bars at the host's scroll position, which the
    // add-in may have moved.
    void SyncScrollBars() { parts_.Grid().SyncScrollBars(); }

    // The window's parts, and its part of the window procedure.
    HostWindowParts &Parts() { return parts_; }
    HostToolbar &Toolbar() { return parts_.Toolbar(); }
    const HostToolbar &Toolbar() const { return parts_.Toolbar(); }

    // Makes the instance's top window the active one: its dialog or
    // message box while one is open, else the main window.
    void Activate();

    // Counts every change the frame makes to what it shows; the toolbar
    // and the grid's bars show it too.
    uint64_t Revision() const { return revision_; }
    void Changed() { parts_.Changed(); }

    // WM_CLOSE: the second instance closes; the first one stays until
    // sheethost stops, and beeps.
    void Close();

private:
    HostWindowParts::Hooks PartsHooks(InstanceMenuHooks menuHooks);

    HostInstance<AddinModule> instance_;
    std::function<void(int number)> closeInstance_;
    HostWindowParts parts_;
    HWND window_ = 0;
    uint64_t revision_ = 0;
};

} // namespace sheethost
