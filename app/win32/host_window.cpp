// sheethost.exe's host main window on real Win32: its toolbar, menus,
// grid painted with GDI, scroll bars and status bar.
#include "host_window.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

namespace sheethost_win32 {

namespace {

constexpr char kClassName[] = "SheetHostWindow";

// The scroll bars' ids; the menus' are host_menus.h's, the toolbar's
// host_toolbar.h's.
constexpr int kVerticalBarId = 101;
constexpr int kHorizontalBarId = 102;

// The grid model names the platform's keys and the wheel's notch by their
// values.
static_assert(sheethost::kGridKeyPageUp == VK_PRIOR && sheethost::kGridKeyPageDown == VK_NEXT &&
              sheethost::kGridKeyEnd == VK_END && sheethost::kGridKeyHome == VK_HOME &&
              sheethost::kGridKeyLeft == VK_LEFT && sheethost::kGridKeyUp == VK_UP &&
              sheethost::kGridKeyRight == VK_RIGHT && sheethost::kGridKeyDown == VK_DOWN);
static_assert(sheethost::kWheelNotch == WHEEL_DELTA);

// The selection's shade, the page's: a fifth of navy over white.
constexpr COLORREF kSelectionShade = RGB(209, 209, 232);
constexpr COLORREF kGridlineColour = RGB(192, 192, 192);

RECT ToRect(const sheethost::GridRect &rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

int16_t LowX(LPARAM lParam)
{
    return static_cast<int16_t>(LOWORD(lParam));
}

int16_t HighY(LPARAM lParam)
{
    return static_cast<int16_t>(HIWORD(lParam));
}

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
    return RegisterClassA(&windowClass) != 0;
}

HostWindow::HostWindow(int number, const AddinLibrary &module, Hooks hooks)
    : instance_(number, module), hooks_(std::move(hooks)),
      menus_(instance_.Host(), number, MenuHooks(), false)
{
    HMENU bar = sheethost::HostMenus::MakeMenuBar();
    creating = this;
    window_ =
        CreateWindowExA(0, kClassName, Title().c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 640, 480, nullptr, bar, GetModuleHandleA(nullptr), nullptr);
    creating = nullptr;
    toolbar_.emplace(window_, ToolbarHooksFor());
    for (auto [id, style] :
         {std::pair{kVerticalBarId, SBS_VERT}, std::pair{kHorizontalBarId, SBS_HORZ}}) {
        HWND bar = CreateWindowExA(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                                   window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                   GetModuleHandleA(nullptr), nullptr);
        (id == kVerticalBarId ? verticalBar_ : horizontalBar_) = bar;
    }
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

RECT HostWindow::GridRect() const
{
    RECT client;
    GetClientRect(window_, &client);
    const LONG bottom =
        std::max<LONG>(kToolbarHeight, client.bottom - kStatusBarHeight - kScrollBarSize);
    return {0, kToolbarHeight, std::max<LONG>(0, client.right - kScrollBarSize), bottom};
}

void HostWindow::SyncWindowSize()
{
    RECT grid = GridRect();
    instance_.SetCellArea(static_cast<int>(grid.right - grid.left),
                          static_cast<int>(grid.bottom - grid.top));
    if (verticalBar_ != nullptr) {
        MoveWindow(verticalBar_, grid.right, grid.top, kScrollBarSize, grid.bottom - grid.top,
                   TRUE);
        MoveWindow(horizontalBar_, grid.left, grid.bottom, grid.right - grid.left, kScrollBarSize,
                   TRUE);
    }
    SyncScrollBars();
}

void HostWindow::SyncScrollBars()
{
    if (verticalBar_ == nullptr) {
        return;
    }
    const sheet::Cell scroll = Host().ActiveWindow().scroll;
    for (auto [bar, position, last] :
         {std::tuple{verticalBar_, static_cast<int>(scroll.row), sheet::kRowCount - 1},
          std::tuple{horizontalBar_, static_cast<int>(scroll.column), sheet::kColumnCount - 1}}) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_RANGE | SIF_POS;
        info.nMin = 0;
        info.nMax = last;
        info.nPos = position;
        SetScrollInfo(bar, SB_CTL, &info, TRUE);
    }
}

sheethost::GridGeometry HostWindow::Grid() const
{
    const RECT rect = GridRect();
    return sheethost::LayOutGrid(Host(),
                                 {static_cast<int>(rect.left), static_cast<int>(rect.top),
                                  static_cast<int>(rect.right), static_cast<int>(rect.bottom)});
}

void HostWindow::Scroll(bool vertical, int request)
{
    switch (request) {
    case SB_LINEUP:
        sheethost::GridModel::Scroll(Host(), vertical, sheethost::ScrollStep::LineBack);
        break;
    case SB_LINEDOWN:
        sheethost::GridModel::Scroll(Host(), vertical, sheethost::ScrollStep::LineForward);
        break;
    case SB_PAGEUP:
        sheethost::GridModel::Scroll(Host(), vertical, sheethost::ScrollStep::PageBack);
        break;
    case SB_PAGEDOWN:
        sheethost::GridModel::Scroll(Host(), vertical, sheethost::ScrollStep::PageForward);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(vertical ? verticalBar_ : horizontalBar_, SB_CTL, &info);
        sheethost::GridModel::ScrollTo(Host(), vertical, info.nTrackPos);
        break;
    }
    default:
        return;
    }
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
    SyncScrollBars();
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
    toolbarHooks.sheetKeys = [this] { SetFocus(window_); };
    return toolbarHooks;
}

void HostWindow::PaintGrid(HDC dc, const sheethost::GridGeometry &grid)
{
    const sheet::Window &window = Host().ActiveWindow();
    const sheet::Sheet &sheet = Host().ActiveSheet();
    const RECT rect = ToRect(grid.rect);
    const sheethost::GridRect cells = grid.CellArea();
    HFONT font = CreateFontA(-grid.fontSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    // The selection shaded, the active cell left white, as the page has it.
    HBRUSH shade = CreateSolidBrush(kSelectionShade);
    for (const sheet::Area &area : window.selection) {
        if (std::optional<sheethost::GridRect> box = sheethost::AreaBox(grid, area)) {
            RECT fill = ToRect(*box);
            FillRect(dc, &fill, shade);
        }
    }
    DeleteObject(shade);
    const std::optional<sheethost::GridRect> active =
        sheethost::AreaBox(grid, sheet::Area::Of(window.active));
    if (active) {
        RECT fill = ToRect(*active);
        FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

    // The gridlines on the last pixel of each line shown.
    HPEN pen = CreatePen(PS_SOLID, 1, kGridlineColour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (const sheethost::GridLine &column : grid.columns) {
        const int x = cells.left + column.start + column.size - 1;
        MoveToEx(dc, x, cells.top, nullptr);
        LineTo(dc, x, cells.bottom);
    }
    for (const sheethost::GridLine &row : grid.rows) {
        const int y = cells.top + row.start + row.size - 1;
        MoveToEx(dc, cells.left, y, nullptr);
        LineTo(dc, cells.right, y);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);

    // The filled cells of each row shown, found in the sheet's values in
    // their order rather than asked for one by one.
    std::array<const sheethost::GridLine *, sheet::kColumnCount> shownColumns{};
    for (const sheethost::GridLine &column : grid.columns) {
        shownColumns[static_cast<size_t>(column.index)] = &column;
    }
    const auto &values = sheet.Values();
    for (const sheethost::GridLine &row : grid.rows) {
        if (grid.columns.empty()) {
            break;
        }
        const sheet::Cell from{static_cast<uint16_t>(row.index),
                               static_cast<uint8_t>(grid.columns.front().index)};
        for (auto it = values.lower_bound(from); it != values.end() && it->first.row == row.index &&
                                                 it->first.column <= grid.columns.back().index;
             ++it) {
            const sheethost::GridLine *column = shownColumns[it->first.column];
            if (column == nullptr || it->second.empty()) {
                continue;
            }
            sheethost::CellTextPlace place =
                sheethost::PlaceCellText(grid, *column, row, it->second);
            RECT box = ToRect(place.box);
            const UINT side = place.alignment == sheet::Alignment::Right ? DT_RIGHT : DT_LEFT;
            DrawTextA(dc, it->second.c_str(), -1, &box,
                      side | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }

    // The headings over the cells' edges.
    HBRUSH heading = GetSysColorBrush(COLOR_BTNFACE);
    RECT corner{rect.left, rect.top, cells.left, cells.top};
    FillRect(dc, &corner, heading);
    for (const sheethost::GridLine &column : grid.columns) {
        RECT box{cells.left + column.start, rect.top, cells.left + column.start + column.size,
                 cells.top};
        FillRect(dc, &box, heading);
        DrawTextA(dc, sheethost::ColumnName(column.index).c_str(), -1, &box,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    for (const sheethost::GridLine &row : grid.rows) {
        RECT box{rect.left, cells.top + row.start, cells.left, cells.top + row.start + row.size};
        FillRect(dc, &box, heading);
        DrawTextA(dc, std::to_string(row.index + 1).c_str(), -1, &box,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    // The active cell's frame, two pixels wide.
    if (active) {
        RECT frame = ToRect(*active);
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FrameRect(dc, &frame, black);
        InflateRect(&frame, -1, -1);
        FrameRect(dc, &frame, black);
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

void HostWindow::Paint(HDC dc)
{
    drawnCalls_ = Host().CallCount();
    RECT client;
    GetClientRect(window_, &client);
    RECT toolbar{0, 0, client.right, kToolbarHeight};
    FillRect(dc, &toolbar, GetSysColorBrush(COLOR_BTNFACE));
    PaintGrid(dc, Grid());
    RECT sizeBox{client.right - kScrollBarSize, client.bottom - kStatusBarHeight - kScrollBarSize,
                 client.right, client.bottom - kStatusBarHeight};
    FillRect(dc, &sizeBox, GetSysColorBrush(COLOR_BTNFACE));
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
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(message == WM_VSCROLL, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        if (grid_.Wheel(Host(), GET_WHEEL_DELTA_WPARAM(wParam))) {
            Changed();
        }
        return 0;
    case WM_LBUTTONDOWN:
        // A press on the grid gives it the keyboard back from the toolbar,
        // and holds the mouse while it drags a selection.
        SetFocus(window_);
        if (grid_.Press(Host(), Grid(), LowX(lParam), HighY(lParam))) {
            if (grid_.Dragging()) {
                SetCapture(window_);
            }
            Changed();
        }
        return 0;
    case WM_MOUSEMOVE:
        if (grid_.Dragging() && grid_.PointerMove(Host(), Grid(), LowX(lParam), HighY(lParam))) {
            Changed();
        }
        return 0;
    case WM_LBUTTONUP:
        if (grid_.Release()) {
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        grid_.Release();
        return 0;
    case WM_KEYDOWN:
        if (grid_.Key(Host(), static_cast<uint16_t>(wParam), GetKeyState(VK_SHIFT) < 0,
                      GetKeyState(VK_CONTROL) < 0)) {
            Changed();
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
