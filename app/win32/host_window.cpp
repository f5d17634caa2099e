// sheethost.exe's host main window on real Win32: its toolbar, menus,
// grid window and status bar.
#include "host_window.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace sheethost_win32 {

namespace {

// Runs a host instance's main window. One window procedure serves every instance: it finds the
// HostWindow behind a handle in a shared map, and that object offers the message to parts_ before
// dealing with painting, waits and closing itself. State changes are reported to parts_, which was
// given a hook that invalidates the grid and the window. Painting notes the host's call count, and
// Refresh compares against it to tell whether the picture is stale. RegisterHostWindowClass has to
// succeed before the first HostWindow is made.
constexpr char kClassName[] = "SheetHostWindow";

std::map<HWND, HostWindow *> &Windows()
{
    static std::map<HWND, HostWindow *> windows;
    return windows;
}

HostWindow *creating = nullptr; // the window whose CreateWindow runs

// CreateWindowExA sends messages before it returns the handle, so the first one for an unknown
// handle enters it in the map under the object in creating. An unknown handle at any other time,
// such as one already erased, gets the platform's default handling.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto found = Windows().find(window);
    if (found == Windows().end()) {
        if (creating == nullptr) {
            return DefWindowProcA(window, message, wParam, lParam);
        }
        found = Windows().emplace(window, creating).first;
    }
    return found->second->Handle(window, message, wParam, lParam);
}

} // namespace

bool RegisterHostWindowClass()
{
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassA(&windowClass) != 0 && sheethost::RegisterGridWindowClass();
}

// Members are initialised in the order the class declares them: PartsHooks copies from hooks_ and
// parts_ takes the host of instance_, so both must stay declared before parts_.
HostWindow::HostWindow(int number, const AddinLibrary &module, Hooks hooks)
    : instance_(number, module), hooks_(std::move(hooks)),
      parts_(instance_.Host(), number, PartsHooks(), false)
{
    HMENU bar = sheethost::HostMenus::MakeMenuBar();
    creating = this;
    window_ =
        CreateWindowExA(0, kClassName, Title().c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 640, 480, nullptr, bar, GetModuleHandleA(nullptr), nullptr);
    creating = nullptr;
    parts_.Attach(window_);
    // The host answers its window's 16 bits, as its call interface always has.
    Host().SetMainWindow(LOWORD(reinterpret_cast<uintptr_t>(window_)));
}

HostWindow::~HostWindow()
{
    // Destroying the window sends WM_NCDESTROY back through Handle while the members still live;
    // that erases the map entry and nulls window_, so the erase below then finds nothing.
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
    Windows().erase(window_);
}

void HostWindow::SetClientBounds(int left, int top, int width, int height)
{
    // The frame and menu bar are added around the wanted client area: with borders 8 wide, left
    // 100 and width 640 give 92 to 748, a window 656 wide.
    RECT bounds{left, top, left + width, top + height};
    AdjustWindowRectEx(&bounds, static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), TRUE, 0);
    MoveWindow(window_, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, TRUE);
    Changed();
}

int16_t HostWindow::OpenAddIn()
{
    int16_t answer = instance_.OpenAddIn();
    Changed();
    return answer;
}

int16_t HostWindow::CloseAddIn()
{
    int16_t answer = instance_.CloseAddIn();
    Changed();
    return answer;
}

std::string HostWindow::RunCommand(const std::string &functionText)
{
    std::string error = instance_.RunCommand(functionText);
    // A command that fails leaves the display as it was; opening and closing the add-in refresh it
    // whatever the answer.
    if (error.empty()) {
        Changed();
    }
    return error;
}

void HostWindow::Changed()
{
    parts_.Changed();
}

void HostWindow::Refresh()
{
    if (Host().CallCount() != drawnCalls_) {
        Changed();
    }
}

sheethost::HostWindowParts::Hooks HostWindow::PartsHooks()
{
    sheethost::HostWindowParts::Hooks partsHooks;
    // Copies just the base part of hooks_, the menu's hooks. The lambdas below hold this, and use
    // parts_ only when called, since it is not yet built here.
    static_cast<sheethost::InstanceMenuHooks &>(partsHooks) = hooks_;
    partsHooks.runCommand = [this](const std::string &functionText) {
        return RunCommand(functionText);
    };
    partsHooks.changed = [this] {
        InvalidateRect(parts_.Grid().Window(), nullptr, FALSE);
        InvalidateRect(window_, nullptr, TRUE);
    };
    return partsHooks;
}

void HostWindow::Paint(HDC dc)
{
    drawnCalls_ = Host().CallCount();
    const sheethost::HostWindowLayout layout = parts_.Layout();
    RECT toolbar{layout.toolbar.left, layout.toolbar.top, layout.toolbar.right,
                 layout.toolbar.bottom};
    FillRect(dc, &toolbar, GetSysColorBrush(COLOR_BTNFACE));
    RECT status{layout.status.left, layout.status.top, layout.status.right, layout.status.bottom};
    FillRect(dc, &status, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &status, BDR_SUNKENOUTER, BF_RECT);
    RECT text{status.left + 6, status.top, status.right, status.bottom};
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    const std::string message = parts_.Status();
    // DT_NOPREFIX shows an ampersand in the status text as itself instead of underlining the next
    // letter.
    DrawTextA(dc, message.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

LRESULT HostWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_APP && hooks_.programMessage) {
        return hooks_.programMessage(message, lParam);
    }
    // Whatever the add-in does while this window handles a message reaches
    // this instance's host.
    sheet::Host::Scope scope(Host());
    // The optional is tested, not its value, so an answer of 0 also ends the handling here.
    if (std::optional<LRESULT> answer = parts_.Handle(window, message, wParam, lParam)) {
        return *answer;
    }
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        Paint(dc);
        EndPaint(window_, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nonzero says the background is dealt with, so the class brush is not painted first;
        // Paint fills its own strips.
        return 1;
    case WM_NCDESTROY:
        // The handle may name another window once this one is gone.
        Windows().erase(window_);
        window_ = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    case WM_ENTERIDLE:
        Refresh();
        if (hooks_.dialogWaits) {
            hooks_.dialogWaits(reinterpret_cast<HWND>(lParam));
        }
        return 0;
    case WM_CLOSE:
        if (Number() > 1) {
            // A further instance goes alone, its add-in closed first as the
            // host closes it.
            if (AddInOpen()) {
                CloseAddIn();
            }
            DestroyWindow(window);
            // The hook has to be set for any instance after the first, and must not delete this
            // object at once: the scope above still refers to its host until Handle returns.
            hooks_.instanceClosed(Number());
            return 0;
        }
        // The program ends its instances itself, closing the add-in first,
        // once the first one's window is put away.
        ShowWindow(window, SW_HIDE);
        // WM_NULL does nothing in itself, but makes a message loop blocked in GetMessage return
        // and go round again.
        PostMessageA(window, WM_NULL, 0, 0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace sheethost_win32
