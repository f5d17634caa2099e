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

constexpr char kClassName[] = "SheetHostWindow";

// The grid window's id; the menus' are host_menus.h's, the toolbar's
// host_toolbar.h's.
constexpr int kGridId = 101;

std::map<HWND, HostWindow *> &Windows()
{
    static std::map<HWND, HostWindow *> windows;
    return windows;
}

HostWindow *creating = nullptr; // the window whose CreateWindow runs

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

HostWindow::HostWindow(int number, const AddinLibrary &module, Hooks hooks)
    : instance_(number, module), hooks_(std::move(hooks)),
      menus_(instance_.Host(), number, MenuHooks(), false),
      grid_(instance_.Host(), [this] { Changed(); })
{
    HMENU bar = sheethost::HostMenus::MakeMenuBar();
    creating = this;
    window_ =
        CreateWindowExA(0, kClassName, Title().c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 640, 480, nullptr, bar, GetModuleHandleA(nullptr), nullptr);
    creating = nullptr;
    toolbar_.emplace(window_, ToolbarHooksFor());
    grid_.Create(window_, kGridId);
    // The host answers its window's 16 bits, as its call interface always has.
    Host().SetMainWindow(LOWORD(reinterpret_cast<uintptr_t>(window_)));
    SyncWindowSize();
}

HostWindow::~HostWindow()
{
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
    Windows().erase(window_);
}

void HostWindow::SetClientBounds(int left, int top, int width, int height)
{
    RECT bounds{left, top, left + width, top + height};
    AdjustWindowRectEx(&bounds, static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), TRUE, 0);
    MoveWindow(window_, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, TRUE);
    SyncWindowSize();
    Changed();
}

void HostWindow::SyncWindowSize()
{
    if (grid_.Window() == nullptr) {
        return;
    }
    // The grid lies between the toolbar and the status bar, its own bars
    // at its right and bottom; its client area is the host's window.
    RECT client;
    GetClientRect(window_, &client);
    const LONG bottom = std::max<LONG>(kToolbarHeight, client.bottom - kStatusBarHeight);
    grid_.Place(0, kToolbarHeight, client.right, bottom - kToolbarHeight);
    RECT cells;
    GetClientRect(grid_.Window(), &cells);
    instance_.SetCellArea(static_cast<int>(cells.right), static_cast<int>(cells.bottom));
    grid_.SyncScrollBars();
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
    if (error.empty()) {
        Changed();
    }
    return error;
}

void HostWindow::Changed()
{
    if (toolbar_) {
        toolbar_->Show();
    }
    if (grid_.Window() != nullptr) {
        grid_.SyncScrollBars();
        InvalidateRect(grid_.Window(), nullptr, FALSE);
    }
    InvalidateRect(window_, nullptr, TRUE);
}

void HostWindow::Refresh()
{
    if (Host().CallCount() != drawnCalls_) {
        Changed();
    }
}

sheethost::HostMenuHooks HostWindow::MenuHooks()
{
    sheethost::HostMenuHooks menuHooks;
    static_cast<sheethost::InstanceMenuHooks &>(menuHooks) = hooks_;
    menuHooks.runCommand = [this](const std::string &functionText) { RunCommand(functionText); };
    menuHooks.statusChanged = [this] { Changed(); };
    return menuHooks;
}

sheethost::ToolbarHooks HostWindow::ToolbarHooksFor()
{
    sheethost::ToolbarHooks toolbarHooks;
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

void HostWindow::Paint(HDC dc)
{
    drawnCalls_ = Host().CallCount();
    RECT client;
    GetClientRect(window_, &client);
    RECT toolbar{0, 0, client.right, kToolbarHeight};
    FillRect(dc, &toolbar, GetSysColorBrush(COLOR_BTNFACE));
    RECT status{0, client.bottom - kStatusBarHeight, client.right, client.bottom};
    FillRect(dc, &status, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &status, BDR_SUNKENOUTER, BF_RECT);
    RECT text{status.left + 6, status.top, status.right, status.bottom};
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    std::string message = menus_.Status().value_or(Host().StatusMessage().value_or("Ready"));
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
    if (toolbar_) {
        if (std::optional<LRESULT> answer = toolbar_->Handle(window, message, wParam, lParam)) {
            return *answer;
        }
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
        return 1;
    case WM_SIZE:
        if (window_ != nullptr) {
            SyncWindowSize();
        }
        return 0;
    case WM_SETFOCUS:
        // The keyboard is the grid's while the window has it.
        if (grid_.Window() != nullptr) {
            SetFocus(grid_.Window());
        }
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel turned over a child that passes it on (the toolbar's
        // button) scrolls the grid too.
        if (grid_.Window() != nullptr) {
            return SendMessageA(grid_.Window(), message, wParam, lParam);
        }
        return 0;
    case WM_INITMENUPOPUP:
    case WM_MENUSELECT:
        return *menus_.Handle(window, message, wParam, lParam);
    case WM_COMMAND:
        menus_.Handle(window, message, wParam, lParam);
        return 0;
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
            hooks_.instanceClosed(Number());
            return 0;
        }
        // The program ends its instances itself, closing the add-in first,
        // once the first one's window is put away.
        ShowWindow(window, SW_HIDE);
        PostMessageA(window, WM_NULL, 0, 0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace sheethost_win32
