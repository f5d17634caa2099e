// The grid window's procedure, once for both platforms: the mouse selects
// (holding it while a drag is under way), the keys move the selection, the
// wheel and the window's own scroll bars scroll, and every change puts the
// bars' thumbs where the sheet now stands. Keys it leaves go on to the host
// main window, whose keys they were before the grid had the keyboard.
#include "grid_window.h"

#ifdef _WIN32
#include "grid_painting.h"
#endif

#include <map>
#include <utility>

namespace sheethost {

namespace {

// The grid model names the platform's keys and the wheel's notch by their
// values.
static_assert(kGridKeyPageUp == VK_PRIOR && kGridKeyPageDown == VK_NEXT && kGridKeyEnd == VK_END &&
              kGridKeyHome == VK_HOME && kGridKeyLeft == VK_LEFT && kGridKeyUp == VK_UP &&
              kGridKeyRight == VK_RIGHT && kGridKeyDown == VK_DOWN);
static_assert(kWheelNotch == WHEEL_DELTA);

// The platform calls the procedure by handle; each window finds its
// GridWindow here. Win32 runs each host instance on a thread of its own,
// one at a time.
std::map<HWND, GridWindow *> &Windows()
{
    static std::map<HWND, GridWindow *> windows;
    return windows;
}

// The GridWindow whose Create runs, for the messages that come before
// CreateWindow answers the handle.
thread_local GridWindow *creating = nullptr;

LRESULT CALLBACK GridWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto found = Windows().find(window);
    if (found == Windows().end()) {
        if (creating == nullptr) {
            return DefWindowProc(window, message, wParam, lParam);
        }
        found = Windows().emplace(window, creating).first;
    }
    return found->second->Handle(window, message, wParam, lParam);
}

} // namespace

bool RegisterGridWindowClass()
{
    return platform::RegisterWindowClass(kGridWindowClass, GridWindowProc);
}

GridWindow::GridWindow(sheet::Host &host, std::function<void()> changed)
    : host_(host), changed_(std::move(changed))
{
}

GridWindow::~GridWindow()
{
    if (window_ && IsWindow(window_)) {
        DestroyWindow(window_);
    }
    Windows().erase(window_);
}

void GridWindow::Create(HWND parent, int id)
{
    creating = this;
    window_ = platform::CreateChild(kGridWindowClass, kGridWindowText, kGridWindowStyle, RECT{},
                                    parent, id);
    creating = nullptr;
    SetScrollRange(window_, SB_VERT, 0, sheet::kRowCount - 1, FALSE);
    SetScrollRange(window_, SB_HORZ, 0, sheet::kColumnCount - 1, FALSE);
    SyncScrollBars();
}

void GridWindow::Place(int left, int top, int width, int height)
{
    MoveWindow(window_, static_cast<int16_t>(left), static_cast<int16_t>(top),
               static_cast<int16_t>(width), static_cast<int16_t>(height), TRUE);
}

GridGeometry GridWindow::Grid() const
{
    RECT client;
    GetClientRect(window_, &client);
    return LayOutGrid(host_,
                      {0, 0, static_cast<int>(client.right), static_cast<int>(client.bottom)});
}

void GridWindow::SyncScrollBars()
{
    const sheet::Cell scroll = host_.ActiveWindow().scroll;
    SetScrollPos(window_, SB_VERT, static_cast<int16_t>(scroll.row), TRUE);
    SetScrollPos(window_, SB_HORZ, static_cast<int16_t>(scroll.column), TRUE);
}

void GridWindow::Changed()
{
    SyncScrollBars();
    InvalidateRect(window_, nullptr, FALSE);
    if (changed_) {
        changed_();
    }
}

void GridWindow::Scroll(bool vertical, UINT code, int thumbPosition)
{
    const int last = vertical ? sheet::kRowCount - 1 : sheet::kColumnCount - 1;
    switch (code) {
    case SB_LINEUP:
        GridModel::Scroll(host_, vertical, ScrollStep::LineBack);
        break;
    case SB_LINEDOWN:
        GridModel::Scroll(host_, vertical, ScrollStep::LineForward);
        break;
    case SB_PAGEUP:
        GridModel::Scroll(host_, vertical, ScrollStep::PageBack);
        break;
    case SB_PAGEDOWN:
        GridModel::Scroll(host_, vertical, ScrollStep::PageForward);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        GridModel::ScrollTo(host_, vertical, thumbPosition);
        break;
    case SB_TOP:
        GridModel::ScrollTo(host_, vertical, 0);
        break;
    case SB_BOTTOM:
        GridModel::ScrollTo(host_, vertical, last);
        break;
    default:
        // SB_ENDSCROLL: the bar is let go, and stands where the sheet does.
        SyncScrollBars();
        return;
    }
    Changed();
}

LRESULT GridWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A press gives the grid the keyboard, and the mouse while it drags
        // a selection.
        SetFocus(window);
        if (model_.Press(host_, Grid(), platform::PointX(lParam), platform::PointY(lParam))) {
            if (model_.Dragging()) {
                SetCapture(window);
            }
            Changed();
        }
        return 0;
    case WM_MOUSEMOVE:
        if (model_.Dragging() &&
            model_.PointerMove(host_, Grid(), platform::PointX(lParam), platform::PointY(lParam))) {
            Changed();
        }
        return 0;
    case WM_LBUTTONUP:
        if (model_.Release()) {
            ReleaseCapture();
        }
        return 0;
    case WM_KEYDOWN:
        if (model_.Key(host_, static_cast<uint16_t>(wParam), platform::ShiftHeld(lParam),
                       platform::ControlHeld(lParam))) {
            Changed();
            return 0;
        }
        return SendMessage(GetParent(window), message, wParam, lParam);
    case WM_KEYUP:
    case WM_CHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
        return SendMessage(GetParent(window), message, wParam, lParam);
    case WM_MOUSEWHEEL: {
        // With Ctrl the wheel zooms, as in a desktop spreadsheet.
        const int delta = platform::WheelDelta(wParam);
        if (platform::WheelWithControl(wParam) ? model_.ZoomWheel(host_, delta)
                                               : model_.Wheel(host_, delta)) {
            Changed();
        }
        return 0;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(message == WM_VSCROLL, platform::ScrollCode(wParam, lParam),
               platform::ScrollThumbPosition(wParam, lParam));
        return 0;
#ifdef _WIN32
    case WM_CAPTURECHANGED:
        model_.Release();
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        PaintGrid(dc, host_, Grid());
        EndPaint(window, &paint);
        return 0;
    }
    case WM_NCDESTROY:
        // The handle may name another window once this one is gone.
        Windows().erase(window);
        window_ = nullptr;
        return DefWindowProc(window, message, wParam, lParam);
#endif
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

} // namespace sheethost
