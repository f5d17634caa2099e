/*
 * Joins a host instance's menus, toolbar and grid window into one main window and passes news
 * between them through callbacks. Attach has to run once the platform window exists, since the
 * toolbar and the grid window are made there. After that a message is offered to the menus, then
 * to the toolbar, and what is left goes to the grid or back to the caller. Changes reported by the
 * menus, the grid or a zoom meet in Changed, which refreshes the controls before the program
 * repaints.
 */
#include "host_window_parts.h"

#include "host_metrics.h"

#include <algorithm>
#include <utility>

namespace sheethost {

HostWindowLayout LayOutHostWindow(int width, int height)
{
    width = std::max(0, width);
    // The status bar's top never rises above the toolbar's bottom, so a low window gives an empty
    // grid, not an inverted one: height 300 puts the grid at 28 to 280, height 30 puts it at 28 to
    // 28 with the status bar at 28 to 30.
    const int statusTop = std::max(kToolbarHeight, height - kStatusBarHeight);
    return {{0, 0, width, kToolbarHeight},
            {0, kToolbarHeight, width, statusTop},
            {0, statusTop, width, std::max(statusTop, height)}};
}

HostWindowParts::HostWindowParts(sheet::Host &host, int number, Hooks hooks, bool closeStays)
    : host_(host), hooks_(std::move(hooks)), menus_(host, number, MenuHooks(), closeStays),
      grid_(host, [this] { Changed(); })
{
}

void HostWindowParts::Attach(HWND window)
{
    window_ = window;
    menus_.StateClose(window);
    // The toolbar's constructor already calls the command and zoom hooks, while the grid window is
    // made only afterwards; sheetKeys therefore looks up the grid's handle when it is called.
    toolbar_.emplace(window, ToolbarHooksFor());
    grid_.Create(window, kGridWindowId);
    SetFocus(grid_.Window());
    LayOut();
}

HostWindowLayout HostWindowParts::Layout() const
{
    RECT client{};
    GetClientRect(window_, &client);
    return LayOutHostWindow(client.right - client.left, client.bottom - client.top);
}

void HostWindowParts::LayOut()
{
    const GridRect place = Layout().grid;
    grid_.Place(place.left, place.top, place.right - place.left, place.bottom - place.top);
    RECT cells{};
    GetClientRect(grid_.Window(), &cells);
    // The host's window is the cell area with its headings, which scale
    // with the zoom as the cells do.
    sheet::Window &shown = host_.ActiveWindow();
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    shown.width = cells.right;
    shown.height = cells.bottom;
    shown.headingWidth = kHeaderWidth;
    shown.headingHeight = kHeaderHeight;
    grid_.SyncScrollBars();
}

std::string HostWindowParts::Status() const
{
    return menus_.Status().value_or(host_.StatusMessage().value_or("Ready"));
}

void HostWindowParts::Changed()
{
    if (toolbar_) {
        toolbar_->Show();
    }
    if (grid_.Window() != HWND{}) {
        grid_.SyncScrollBars();
    }
    hooks_.changed();
}

std::optional<LRESULT> HostWindowParts::Handle(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam)
{
    if (std::optional<LRESULT> answer = menus_.Handle(window, message, wParam, lParam)) {
        return answer;
    }
    if (toolbar_) {
        if (std::optional<LRESULT> answer = toolbar_->Handle(window, message, wParam, lParam)) {
            return answer;
        }
    }
    // Before the grid window exists a WM_SIZE is left unanswered; Attach ends with a LayOut of its
    // own.
    if (grid_.Window() == HWND{}) {
        return std::nullopt;
    }
    switch (message) {
    case WM_SIZE:
        LayOut();
        return 0;
    case WM_SETFOCUS:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The keyboard is the grid's while the window has it, and a press
        // outside the window's controls gives it back from the toolbar.
        if (GetFocus() != grid_.Window()) {
            SetFocus(grid_.Window());
        }
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel turned over the toolbar or the status bar, or over a
        // child that passes it on, scrolls the grid.
        return platform::Send(grid_.Window(), message, wParam, lParam);
    default:
        return std::nullopt;
    }
}

HostMenuHooks HostWindowParts::MenuHooks()
{
    HostMenuHooks menuHooks;
    // Copies just the InstanceMenuHooks part of hooks_, so hooks_ must be initialised before
    // menus_.
    static_cast<InstanceMenuHooks &>(menuHooks) = hooks_;
    menuHooks.runCommand = [this](const std::string &functionText) {
        hooks_.runCommand(functionText);
    };
    menuHooks.statusChanged = [this] { Changed(); };
    return menuHooks;
}

ToolbarHooks HostWindowParts::ToolbarHooksFor()
{
    ToolbarHooks toolbarHooks;
    toolbarHooks.command = [this]() -> std::optional<std::string> {
        const auto &registrations = host_.Registrations();
        if (registrations.empty()) {
            return std::nullopt;
        }
        return registrations.front().functionText;
    };
    toolbarHooks.runCommand = [this](const std::string &functionText) {
        hooks_.runCommand(functionText);
    };
    toolbarHooks.zoom = [this] { return host_.ActiveWindow().zoom; };
    toolbarHooks.zoomWindow = [this](std::optional<int16_t> zoom) {
        const bool zoomed = host_.ZoomWindow(zoom);
        // Runs even when the host refuses the zoom; a field being typed in keeps its text, as Show
        // skips it while it has the focus.
        Changed();
        return zoomed;
    };
    toolbarHooks.sheetKeys = [this] { SetFocus(grid_.Window()); };
    return toolbarHooks;
}

} // namespace sheethost
