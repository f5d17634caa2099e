// sheethost's host main window: the frame of one host instance on the
// stand-in window manager, its toolbar, grid window and status bar.
#include "machine/host_frame.h"

#include <win16/control_class.h>
#include <win16/desktop.h>

#include <map>

namespace sheethost {

namespace {

using Frame = Machine::Frame;

// The grid window's control id.
constexpr int kGridId = 1;

// The platform calls a window procedure by handle; each frame's window
// finds its frame here.
std::map<HWND, Frame *> &Frames()
{
    static std::map<HWND, Frame *> frames;
    return frames;
}

LRESULT FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto found = Frames().find(window);
    if (found == Frames().end()) {
        return DefWindowProc(window, message, wParam, lParam);
    }
    Frame &frame = *found->second;
    if (std::optional<LRESULT> answer = frame.Menus().Handle(window, message, wParam, lParam)) {
        return *answer;
    }
    if (std::optional<LRESULT> answer = frame.Toolbar().Handle(window, message, wParam, lParam)) {
        return *answer;
    }
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        frame.ButtonDown();
        return 0;
    case WM_MOUSEWHEEL:
        frame.Wheel(wParam, lParam);
        return 0;
    case WM_CLOSE:
        frame.Close();
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

HWND RootOwner(HWND window)
{
    for (HWND owner = GetParent(window); owner != 0; owner = GetParent(owner)) {
        window = owner;
    }
    return window;
}

} // namespace

Frame::Frame(int number, const AddinModule &module, Hooks hooks, RECT bounds)
    : instance_(number, module), hooks_(std::move(hooks)),
      // The first instance closes only as sheethost stops, so that the page
      // always has a window to show.
      menus_(instance_.Host(), number, MenuHooks(), number == 1),
      grid_(instance_.Host(), [this] { Changed(); })
{
    window_ = win16::CreateTopLevelWindow("host", Title().c_str(), bounds, FrameProc,
                                          static_cast<uint16_t>(number), WS_SYSMENU);
    Frames()[window_] = this;
    toolbar_.emplace(window_, ToolbarHooksFor());
    SetMenu(window_, HostMenus::MakeMenuBar());
    menus_.StateClose(window_);
    RegisterGridWindowClass();
    grid_.Create(window_, kGridId);
    SetFocus(grid_.Window());
    Host().SetMainWindow(window_);
    SyncWindowSize();
}

Frame::~Frame()
{
    Frames().erase(window_);
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
}

void Frame::SetBounds(RECT bounds)
{
    MoveWindow(window_, bounds.left, bounds.top, static_cast<int16_t>(bounds.right - bounds.left),
               static_cast<int16_t>(bounds.bottom - bounds.top), TRUE);
    SyncWindowSize();
    Changed();
}

void Frame::SyncWindowSize()
{
    const RECT place = View().gridWindowRect;
    grid_.Place(place.left, place.top, place.right - place.left, place.bottom - place.top);
    RECT cells;
    GetClientRect(grid_.Window(), &cells);
    instance_.SetCellArea(cells.right, cells.bottom);
}

int16_t Frame::OpenAddIn()
{
    int16_t answer = instance_.OpenAddIn();
    Changed();
    return answer;
}

int16_t Frame::CloseAddIn()
{
    int16_t answer = instance_.CloseAddIn();
    Changed();
    return answer;
}

std::string Frame::RunCommand(const std::string &functionText)
{
    std::string error = instance_.RunCommand(functionText);
    if (error.empty()) {
        Changed();
    }
    return error;
}

HostMenuHooks Frame::MenuHooks()
{
    HostMenuHooks menuHooks;
    static_cast<InstanceMenuHooks &>(menuHooks) = hooks_;
    menuHooks.runCommand = [this](const std::string &functionText) { RunCommand(functionText); };
    menuHooks.statusChanged = [this] { Changed(); };
    return menuHooks;
}

ToolbarHooks Frame::ToolbarHooksFor()
{
    ToolbarHooks toolbarHooks;
    toolbarHooks.command = [this]() -> std::optional<std::string> {
        const auto &registrations = Host().Registrations();
        if (registrations.empty()) {
            return std::nullopt;
        }
        return registrations.front().functionText;
    };
    toolbarHooks.runCommand = [this](const std::string &functionText) { RunCommand(functionText); };
    toolbarHooks.zoom = [this] { return Host().ActiveWindow().zoom; };
    toolbarHooks.zoomWindow = [this](std::optional<int16_t> zoom) {
        const bool zoomed = Host().ZoomWindow(zoom);
        Changed();
        return zoomed;
    };
    toolbarHooks.sheetKeys = [this] { SetFocus(grid_.Window()); };
    return toolbarHooks;
}

void Frame::Changed()
{
    ++revision_;
    if (toolbar_) {
        toolbar_->Show();
    }
}

void Frame::Activate()
{
    HWND top = window_;
    for (const win16::WindowView &window : win16::TakeSnapshot().windows) {
        // The help window is a program of its own, and an open menu the
        // window manager's.
        if (window.kind != "help" && window.kind != "menu" && RootOwner(window.handle) == window_) {
            top = window.handle;
        }
    }
    SetActiveWindow(top);
}

FrameView Frame::View() const
{
    RECT client;
    GetClientRect(window_, &client);
    FrameView view = LayOutFrame(client.right - client.left, client.bottom - client.top);
    view.title = Title();
    // The grid window lies where the layout put it, its client area inside
    // its own bars.
    RECT cells;
    GetClientRect(grid_.Window(), &cells);
    view.gridRect = {view.gridWindowRect.left, view.gridWindowRect.top,
                     static_cast<int16_t>(view.gridWindowRect.left + cells.right),
                     static_cast<int16_t>(view.gridWindowRect.top + cells.bottom)};
    view.status = menus_.Status().value_or(Host().StatusMessage().value_or("Ready"));
    return view;
}

GridGeometry Frame::Grid() const
{
    return LayOutGrid(Host(), ToGridRect(View().gridRect));
}

void Frame::ButtonDown()
{
    // A press on the window gives the grid the keyboard back from the
    // toolbar.
    if (GetFocus() != grid_.Window()) {
        SetFocus(grid_.Window());
    }
}

void Frame::Wheel(WPARAM wParam, LPARAM lParam)
{
    SendMessage(grid_.Window(), WM_MOUSEWHEEL, wParam, lParam);
}

void Frame::Close()
{
    if (Number() == 1) {
        MessageBeep(0);
        return;
    }
    hooks_.closeInstance(Number());
}

} // namespace sheethost
