// One host instance's main window: its own spreadsheet host model, the
// window the platform knows it by (one task per instance), with the menus
// both programs build (host_menus.h) as its menu bar and system menu, which
// the window manager runs; and what the window does with the mouse and the
// keyboard: the toolbar button that runs the add-in's command, the zoom
// box and its list, and selecting on the grid.
#pragma once

#include "machine/addin_module.h"
#include "machine/frame_layout.h"
#include "machine/machine.h"

#include "grid_model.h"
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

    // The window procedure's work, in client pixels.
    void ButtonDown(int x, int y);
    void PointerMove(int x, int y);
    void ButtonUp(int x, int y);
    void KeyDown(uint16_t key, bool shift, bool control);
    // A key with Alt; answers whether it was the window's own (Alt+Z),
    // the others being the window manager's menu keys.
    bool AltKey(uint16_t key);
    // The wheel turned by delta (WHEEL_DELTA a notch, positive away from
    // the user): the sheet scrolls up or down by kWheelRows a notch.
    void Wheel(int delta);
    void Character(char character);
    // WM_CLOSE: the second instance closes; the first one stays until
    // sheethost stops, and beeps.
    void Close();

private:
    enum class Drag { None, Grid, Toolbar, VerticalBar, HorizontalBar };

    HostMenuHooks MenuHooks();
    FrameTexts Texts() const;
    void SyncWindowSize();
    // Presses a scroll bar's part; the thumb is then dragged.
    void PressScrollBar(const ScrollBar &bar, ScrollPart part, int x, int y);
    void DragThumb(int x, int y);
    // Scrolls the sheet, leaving the selection as it is.
    void ScrollTo(bool vertical, int position);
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
    ScrollPart barPressed_ = ScrollPart::None; // of the bar Drag names
    int thumbGrip_ = 0;                        // where along the thumb it was taken
    GridModel grid_; // its drag, the selection's moving corner, the wheel's part-notch
    bool zoomFocused_ = false;
    bool zoomAllSelected_ = false;
    std::string zoomTyped_;
    uint64_t revision_ = 0;
};

} // namespace sheethost
