// One host instance's main window: its own spreadsheet host model, the
// window the platform knows it by (one task per instance), with the menus
// both programs build (host_menus.h) as its menu bar and system menu, which
// the window manager runs; and what the window does with the mouse and the
// keyboard: the toolbar button that runs the add-in's command, the zoom
// box and its list; and the grid window (grid_window.h) between the
// toolbar and the status bar, which has the keyboard but for the zoom
// box's.
#pragma once

#include "machine/addin_module.h"
#include "machine/frame_layout.h"
#include "machine/machine.h"

#include "grid_model.h"
#include "grid_window.h"
#include "host_instance.h"
#include "host_menus.h"

#include "sheet/host.h"

#include <win16.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sheethost {

// What the zoom box reads a typed zoom as: a whole percentage, with or
// without its "%", spaces around it allowed ("125", " 125% "); none for
// anything else. The host refuses one outside its range as it zooms.
std::optional<int16_t> ReadZoomBoxText(std::string_view text);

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

    // Closes the zoom box's open list; whether a point of the screen lies
    // on the list or the box (so that a click elsewhere closes it).
    void CloseZoomList();
    bool ZoomListOpen() const { return zoomListOpen_; }
    bool OnZoomList(int screenX, int screenY) const;

    // Makes the instance's top window the active one: its dialog or
    // message box while one is open, else the main window.
    void Activate();

    // Counts every change the frame makes to what it shows.
    uint64_t Revision() const { return revision_; }
    void Changed() { ++revision_; }

    // The window procedure's work, in client pixels; the grid window
    // passes on the keys it leaves.
    void ButtonDown(int x, int y);
    void PointerMove(int x, int y);
    void ButtonUp(int x, int y);
    void KeyDown(uint16_t key);
    // A key with Alt; answers whether it was the window's own (Alt+Z),
    // the others being the window manager's menu keys.
    bool AltKey(uint16_t key);
    // The wheel turned over the toolbar or the status bar: the grid
    // window's, unless the zoom box's list is open.
    void Wheel(WPARAM wParam, LPARAM lParam);
    // The keyboard left the main window for `to`: a zoom box that had it
    // gives it up.
    void KeyboardLeft(HWND to);
    void Character(char character);
    // WM_CLOSE: the second instance closes; the first one stays until
    // sheethost stops, and beeps.
    void Close();

private:
    enum class Drag { None, Toolbar };

    HostMenuHooks MenuHooks();
    FrameTexts Texts() const;
    void SyncWindowSize();
    // The keyboard goes to the main window while the zoom box or its list
    // has it, and to the grid otherwise; not while another window has it.
    void KeyboardToWhereItBelongs();
    void OpenZoomList();
    // Zooms the window to the list's entry, which closes the list.
    void ChooseZoom(size_t entry);
    // Moves the list's highlight `step` entries, round its ends.
    void HighlightNextZoom(int step);
    void ZoomListKey(uint16_t key);
    // The zoom box taking the keyboard with its text all selected, or
    // giving it back to the grid with the window's zoom shown again.
    void FocusZoomBox(bool focus);
    void ZoomBoxKey(uint16_t key);
    // Zooms the window to what was typed, or beeps and shows the window's
    // zoom again, all selected, when the host would refuse it.
    void EnterZoom();
    std::string ZoomText() const;

    HostInstance<AddinModule> instance_;
    Hooks hooks_;
    HostMenus menus_;
    HWND window_ = 0;
    bool zoomListOpen_ = false;
    std::optional<size_t> zoomItem_; // the highlighted entry of the open list
    Drag drag_ = Drag::None;
    bool toolbarPressed_ = false;
    GridWindow grid_;
    bool zoomFocused_ = false;
    bool zoomAllSelected_ = false;
    std::string zoomTyped_;
    uint64_t revision_ = 0;
};

} // namespace sheethost
