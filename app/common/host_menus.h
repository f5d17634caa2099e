// The host main window's menus, written once against the platform for both
// host programs: the menu bar (Macro, Add-ins, Window), each of its popups
// filled again as it opens (WM_INITMENUPOPUP), as a classic program keeps
// its menus current; the system menu's Close, greyed where the window may
// not close; what a chosen item does (WM_COMMAND); and the status bar's
// text while a greyed Close is highlighted (WM_MENUSELECT).
#pragma once

#include "host_instance.h"
#include "host_platform.h"

#include "sheet/host.h"

#include <functional>
#include <optional>
#include <string>

namespace sheethost {

// The bar's popups, by their places on it.
inline constexpr int kMacroMenu = 0;
inline constexpr int kAddInsMenu = 1;
inline constexpr int kWindowMenu = 2;

// The items' command ids: a registered command's adds its place in the
// host's registrations, an add-in's its place in the add-in list, an
// instance's its number.
inline constexpr UINT kMacroCommandBase = 1000;
inline constexpr UINT kAddInCommandBase = 2000;
inline constexpr UINT kNewInstanceCommand = 3000;
inline constexpr UINT kInstanceCommandBase = 3100;

// Why the first instance's Close cannot be chosen, in the status bar
// while it is highlighted.
inline constexpr char kFirstInstanceStays[] = "The first instance closes when sheethost stops.";

// What the menus ask of their window and program: the Window menu's
// (host_instance.h), running a registered command, and showing the status
// bar again once its text has changed.
struct HostMenuHooks : InstanceMenuHooks {
    std::function<void(const std::string &functionText)> runCommand;
    std::function<void()> statusChanged;
};

class HostMenus {
public:
    // number is the instance's; closeStays says that its window's Close is
    // not to be chosen (sheethost's first instance, which closes as
    // sheethost stops).
    HostMenus(const sheet::Host &host, int number, HostMenuHooks hooks, bool closeStays);

    // A menu bar of the three popups, empty until each opens.
    static HMENU MakeMenuBar();
    // Fills the bar's popup at place with its items as they are now.
    void Fill(HMENU popup, int place) const;
    // Greys or enables Close in the window's system menu.
    void StateClose(HWND window) const;
    // Does what the item with this id does; false for an id of no item of
    // these menus.
    bool Command(UINT id) const;

    // The menus' part of the window procedure: the answer to a message of
    // theirs, none for any other (which the window handles on).
    std::optional<LRESULT> Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // The status bar's text while the highlighted item has one to show.
    const std::optional<std::string> &Status() const { return status_; }

private:
    void SetStatus(std::optional<std::string> status);

    const sheet::Host &host_;
    int number_;
    HostMenuHooks hooks_;
    bool closeStays_;
    std::optional<std::string> status_;
};

} // namespace sheethost
