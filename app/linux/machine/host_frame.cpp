// sheethost's host main window: the frame of one host instance on the
// stand-in window manager, its toolbar, grid, scroll bars and status bar.
#include "machine/host_frame.h"

#include <win16/control_class.h>
#include <win16/desktop.h>

#include <map>

namespace sheethost {

namespace {

using Frame = Machine::Frame;

// The grid model names the platform's keys and the wheel's notch by their
// values.
static_assert(kGridKeyPageUp == VK_PRIOR && kGridKeyPageDown == VK_NEXT && kGridKeyEnd == VK_END &&
              kGridKeyHome == VK_HOME && kGridKeyLeft == VK_LEFT && kGridKeyUp == VK_UP &&
              kGridKeyRight == VK_RIGHT && kGridKeyDown == VK_DOWN);
static_assert(kWheelNotch == WHEEL_DELTA);

// The platform calls a window procedure by handle; each frame's window
// finds its frame here.
std::map<HWND, Frame *> &Frames()
{
    static std::map<HWND, Frame *> frames;
    return frames;
}

int16_t LowX(LPARAM lParam)
{
    return static_cast<int16_t>(LOWORD(lParam));
}

int16_t HighY(LPARAM lParam)
{
    return static_cast<int16_t>(HIWORD(lParam));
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
        frame.ButtonDown(LowX(lParam), HighY(lParam));
        return 0;
    case WM_MOUSEMOVE:
        frame.PointerMove(LowX(lParam), HighY(lParam));
        return 0;
    case WM_LBUTTONUP:
        frame.ButtonUp(LowX(lParam), HighY(lParam));
        return 0;
    case WM_KEYDOWN:
        frame.KeyDown(wParam, (lParam & win16::kKeyShiftHeld) != 0,
                      (lParam & win16::kKeyControlHeld) != 0);
        return 0;
    case WM_MOUSEWHEEL:
        frame.Wheel(static_cast<int16_t>(wParam));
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
      menus_(instance_.Host(), number, MenuHooks(), number == 1)
{
    window_ = win16::CreateTopLevelWindow("host", Title().c_str(), bounds, FrameProc,
                                          static_cast<uint16_t>(number), WS_SYSMENU);
    Frames()[window_] = this;
    toolbar_.emplace(window_, ToolbarHooksFor());
    SetMenu(window_, HostMenus::MakeMenuBar());
    menus_.StateClose(window_);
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
    RECT area = View().gridRect;
    instance_.SetCellArea(area.right - area.left, area.bottom - area.top);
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
    toolbarHooks.sheetKeys = [this] { SetFocus(window_); };
    return toolbarHooks;
}

void Frame::Changed()
{
    ++revision_;
    if (toolbar_) {
        toolbar_->Show();
    }
}

FrameTexts Frame::Texts() const
{
    FrameTexts texts;
    texts.scroll = Host().ActiveWindow().scroll;
    if (drag_ == Drag::VerticalBar) {
        texts.verticalPressed = barPressed_;
    } else if (drag_ == Drag::HorizontalBar) {
        texts.horizontalPressed = barPressed_;
    }
    return texts;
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
    FrameView view = LayOutFrame(Texts(), client.right - client.left, client.bottom - client.top);
    view.title = Title();
    view.status = menus_.Status().value_or(Host().StatusMessage().value_or("Ready"));
    return view;
}

GridGeometry Frame::Grid() const
{
    return LayOutGrid(Host(), ToGridRect(View().gridRect));
}

void Frame::ButtonDown(int x, int y)
{
    FrameView view = View();
    // A press on the window gives it the keyboard back from the toolbar.
    if (GetFocus() != window_) {
        SetFocus(window_);
    }
    for (const ScrollBar *bar : {&view.verticalBar, &view.horizontalBar}) {
        ScrollPart part = HitTestScrollBar(*bar, x, y);
        if (part != ScrollPart::None) {
            PressScrollBar(*bar, part, x, y);
            return;
        }
    }
    if (grid_.Press(Host(), LayOutGrid(Host(), ToGridRect(view.gridRect)), x, y)) {
        Changed();
        if (grid_.Dragging()) {
            drag_ = Drag::Grid;
            SetCapture(window_);
        }
    }
}

void Frame::PointerMove(int x, int y)
{
    if (drag_ == Drag::VerticalBar || drag_ == Drag::HorizontalBar) {
        DragThumb(x, y);
        return;
    }
    if (drag_ == Drag::Grid && grid_.PointerMove(Host(), Grid(), x, y)) {
        Changed();
    }
}

void Frame::ButtonUp(int x, int y)
{
    Drag ended = drag_;
    drag_ = Drag::None;
    if (ended == Drag::None) {
        return;
    }
    ReleaseCapture();
    if (ended == Drag::VerticalBar || ended == Drag::HorizontalBar) {
        drag_ = ended;
        DragThumb(x, y);
        drag_ = Drag::None;
        barPressed_ = ScrollPart::None;
        Changed();
        return;
    }
    grid_.Release();
}

void Frame::KeyDown(uint16_t key, bool shift, bool control)
{
    if (grid_.Key(Host(), key, shift, control)) {
        Changed();
    }
}

void Frame::Wheel(int delta)
{
    if (grid_.Wheel(Host(), delta)) {
        Changed();
    }
}

void Frame::PressScrollBar(const ScrollBar &bar, ScrollPart part, int x, int y)
{
    switch (part) {
    case ScrollPart::LineBack:
        GridModel::Scroll(Host(), bar.vertical, ScrollStep::LineBack);
        break;
    case ScrollPart::LineForward:
        GridModel::Scroll(Host(), bar.vertical, ScrollStep::LineForward);
        break;
    case ScrollPart::PageBack:
        GridModel::Scroll(Host(), bar.vertical, ScrollStep::PageBack);
        break;
    case ScrollPart::PageForward:
        GridModel::Scroll(Host(), bar.vertical, ScrollStep::PageForward);
        break;
    case ScrollPart::Thumb:
        thumbGrip_ = AlongBar(bar, x, y) - AlongBar(bar, bar.thumb.left, bar.thumb.top);
        break;
    case ScrollPart::None:
        return;
    }
    // The part shows pressed until the button is released.
    barPressed_ = part;
    drag_ = bar.vertical ? Drag::VerticalBar : Drag::HorizontalBar;
    SetCapture(window_);
    Changed();
}

void Frame::DragThumb(int x, int y)
{
    if (barPressed_ != ScrollPart::Thumb) {
        return;
    }
    FrameView view = View();
    const bool vertical = drag_ == Drag::VerticalBar;
    const ScrollBar &bar = vertical ? view.verticalBar : view.horizontalBar;
    ScrollTo(vertical, PositionAtThumb(bar, AlongBar(bar, x, y) - thumbGrip_));
}

void Frame::ScrollTo(bool vertical, int position)
{
    GridModel::ScrollTo(Host(), vertical, position);
    Changed();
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
