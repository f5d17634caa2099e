// sheethost's host main window: the frame of one host instance on the
// stand-in window manager, its toolbar, grid window and status bar.
#include "machine/host_frame.h"

#include <win16/control_class.h>
#include <win16/desktop.h>

#include <map>

namespace sheethost {

namespace {

using Frame = Machine::Frame;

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
    if (std::optional<LRESULT> answer = frame.Parts().Handle(window, message, wParam, lParam)) {
        return *answer;
    }
    if (message == WM_CLOSE) {
        frame.Close();
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Follows the owners upwards until there is none, so a dialog leads to its frame and a window
// without an owner gives itself.
HWND RootOwner(HWND window)
{
    for (HWND owner = GetParent(window); owner != 0; owner = GetParent(owner)) {
        window = owner;
    }
    return window;
}

} // namespace

Frame::Frame(int number, const AddinModule &module, Hooks hooks, RECT bounds)
    : instance_(number, module), closeInstance_(std::move(hooks.closeInstance)),
      // The first instance closes only as sheethost stops, so that the page
      // always has a window to show.
      parts_(instance_.Host(), number, PartsHooks(hooks), number == 1)
{
    window_ = win16::CreateTopLevelWindow("host", Title().c_str(), bounds, FrameProc,
                                          static_cast<uint16_t>(number), WS_SYSMENU);
    Frames()[window_] = this;
    SetMenu(window_, HostMenus::MakeMenuBar());
    RegisterGridWindowClass();
    parts_.Attach(window_);
    Host().SetMainWindow(window_);
}

Frame::~Frame()
{
    // The entry goes first, so that messages sent by DestroyWindow take the default path and don't
    // reach a frame that is being torn down.
    Frames().erase(window_);
    // The window may already be gone by now, destroyed by other means.
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
}

HostWindowParts::Hooks Frame::PartsHooks(InstanceMenuHooks menuHooks)
{
    HostWindowParts::Hooks partsHooks;
    static_cast<InstanceMenuHooks &>(partsHooks) = std::move(menuHooks);
    partsHooks.runCommand = [this](const std::string &functionText) {
        return RunCommand(functionText);
    };
    partsHooks.changed = [this] { ++revision_; };
    return partsHooks;
}

void Frame::SetBounds(RECT bounds)
{
    // The window's WM_SIZE lays its parts out again.
    MoveWindow(window_, bounds.left, bounds.top, static_cast<int16_t>(bounds.right - bounds.left),
               static_cast<int16_t>(bounds.bottom - bounds.top), TRUE);
    Changed();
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

// An empty result means success. On an error the text goes back to the caller and Changed is not
// called.
std::string Frame::RunCommand(const std::string &functionText)
{
    std::string error = instance_.RunCommand(functionText);
    if (error.empty()) {
        Changed();
    }
    return error;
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
    const HostWindowLayout layout = parts_.Layout();
    FrameView view;
    view.title = Title();
    view.toolbarRect = ToRect(layout.toolbar);
    view.gridWindowRect = ToRect(layout.grid);
    view.statusRect = ToRect(layout.status);
    // The grid window lies where the layout put it, its client area inside
    // its own bars.
    RECT cells;
    GetClientRect(parts_.Grid().Window(), &cells);
    view.gridRect = {view.gridWindowRect.left, view.gridWindowRect.top,
                     static_cast<int16_t>(view.gridWindowRect.left + cells.right),
                     static_cast<int16_t>(view.gridWindowRect.top + cells.bottom)};
    view.status = parts_.Status();
    return view;
}

GridGeometry Frame::Grid() const
{
    return LayOutGrid(Host(), ToGridRect(View().gridRect));
}

void Frame::Close()
{
    if (Number() == 1) {
        MessageBeep(0);
        return;
    }
    closeInstance_(Number());
}

} // namespace sheethost
