// One host instance's main window: its own spreadsheet host model, the
// window the platform knows it by (one task per instance), and what the
// window does with the mouse and the keyboard: the menus, the toolbar
// button that runs the add-in's command, and selecting on the grid.
#pragma once

#include "machine/addin_module.h"
#include "machine/frame_layout.h"
#include "machine/grid_geometry.h"
#include "machine/machine.h"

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
    // What the frame asks of the machine: opening the second instance
    // (its Window menu), and whether that can be done now.
    struct Hooks {
        std::function<void()> openSecondInstance;
        std::function<bool()> canOpenSecondInstance;
    };

    // number counts from 1; it is the window's task.
    Frame(int number, const AddinModule &module, Hooks hooks, RECT bounds);
    ~Frame();
    Frame(const Frame &) = delete;
    Frame &operator=(const Frame &) = delete;

    int Number() const { return number_; }
    HWND Window() const { return window_; }
    sheet::Host &Host() { return host_; }
    const sheet::Host &Host() const { return host_; }
    // "Sheet host - Book1", "Sheet host (2) - Book1".
    std::string Title() const;

    // Moves and sizes the main window, and the host's window (its cell
    // area) with it.
    void SetBounds(RECT bounds);

    // Whether the add-in is open in this instance (XLAUTOOPEN called and no
    // XLAUTOCLOSE since), and opening and closing it.
    bool AddInOpen() const { return addInOpen_; }
    int16_t OpenAddIn();
    int16_t CloseAddIn();
    // Asks the add-in manager entry; an answered name is kept in the host's
    // add-in list.
    ManagerAnswer AskManager(int16_t action);

    // Runs a registered command by its function text (without regard to
    // case) with this instance's host current. Answers an empty text, or
    // why it could not run.
    std::string RunCommand(const std::string &functionText);

    // The layout in client pixels, and the grid in it.
    FrameView View() const;
    GridGeometry Grid() const;

    // Closes an open menu; whether a point of the screen lies on the open
    // menu or the menu bar (so that a click elsewhere closes it).
    void CloseMenu();
    bool MenuOpen() const { return openMenu_.has_value(); }
    bool OnMenu(int screenX, int screenY) const;

    // Counts every change the frame makes to what it shows.
    uint64_t Revision() const { return revision_; }
    void Changed() { ++revision_; }

    // The window procedure's work, in client pixels.
    void ButtonDown(int x, int y);
    void PointerMove(int x, int y);
    void ButtonUp(int x, int y);
    void KeyDown(uint16_t key, bool shift, bool control);
    void MenuKey(uint16_t key);

private:
    struct MenuItem {
        MenuEntry entry;
        std::function<void()> action;
    };
    enum class Drag { None, Cells, Columns, Rows, Toolbar };

    std::vector<MenuItem> MenuItems(size_t menu) const;
    FrameTexts Texts() const;
    void SyncWindowSize();
    void Select(sheet::Area area, sheet::Cell active);
    void ExtendTo(sheet::Cell corner);
    void MoveActive(int rows, int columns);
    void ExtendBy(int rows, int columns);
    void Choose(size_t menu, size_t item);
    // Opens a menu; from the keyboard with its first item highlighted.
    void OpenMenu(size_t menu, bool fromKeyboard);
    // The next item that can be chosen, `step` away from the highlighted one.
    void HighlightNext(int step);
    void MenuNavigationKey(uint16_t key);

    int number_;
    const AddinModule &module_;
    Hooks hooks_;
    sheet::Host host_;
    HWND window_ = 0;
    bool addInOpen_ = false;
    std::optional<size_t> openMenu_;
    std::optional<size_t> menuItem_; // the highlighted item of the open menu
    Drag drag_ = Drag::None;
    bool toolbarPressed_ = false;
    sheet::Cell extent_; // the moving corner of the selection the active cell anchors
    uint64_t revision_ = 0;
};

} // namespace sheethost
