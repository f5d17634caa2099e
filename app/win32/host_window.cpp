/*
 * Puts a spreadsheet host behind a real window: messages become scrolling, menu choices and add-in
 * commands, and the host's state is drawn back with GDI. One window procedure finds the object by
 * its handle and passes the message to Handle, which puts that instance's host in scope first. The
 * scroll position, the sheet and the commands stay in the host and are read afresh at each paint,
 * so a change need only mark the window for drawing. A new size passes from the client area to the
 * grid, the host's cell area and the scroll bars. The class must be registered before a window is
 * constructed.
 */
#include "host_window.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace sheethost_win32 {

namespace {

constexpr char kClassName[] = "SheetHostWindow";

// Menu bar entries and the ids of their items.
constexpr int kMacroMenu = 0;
// These three are positions in the menu bar, as WM_INITMENUPOPUP reports them, so they must follow
// the order in which the constructor appends the titles.
constexpr int kAddInsMenu = 1;
constexpr int kWindowMenu = 2;
constexpr int kToolbarId = 100;
// Command tells items apart by range alone: there is room for 1000 commands before the add-ins'
// ids begin.
constexpr int kCommandBase = 1000; // + the registration's index
constexpr int kAddInBase = 2000;   // + the add-in's index
constexpr int kNewInstanceId = 3000;
constexpr int kVerticalBarId = 101;
constexpr int kHorizontalBarId = 102;
// The rows a notch of the wheel scrolls by, the platform's usual.
constexpr int kWheelRows = 3;
constexpr int kInstanceBase = 3100; // + the instance's number

// Borrowed pointers, not owned ones: an entry is made by a window's first message and goes with
// WM_NCDESTROY or the destructor.
std::map<HWND, HostWindow *> &Windows()
{
    static std::map<HWND, HostWindow *> windows;
    return windows;
}

HostWindow *creating = nullptr; // the window whose CreateWindow runs

// The first messages come while CreateWindowExA is still running, before the constructor has the
// handle. An unknown handle is therefore taken for the window being created; at other times it
// gets the platform's default handling.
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

// Answers false if the platform refuses the class, as it does when the name is already registered.
// The two redraw styles invalidate the whole client area on a resize, since the bars and the
// grid's edges move with it.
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
    : instance_(number, module), hooks_(std::move(hooks))
{
    HMENU bar = CreateMenu();
    for (const char *title : {"&Macro", "&Add-ins", "&Window"}) {
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), title);
    }
    // Set only around this one call, as HostWindowProc would tie any other unknown handle to this
    // object. The instance is already built by then, which Handle needs; window_ is still null.
    creating = this;
    window_ =
        CreateWindowExA(0, kClassName, Title().c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 640, 480, nullptr, bar, GetModuleHandleA(nullptr), nullptr);
    creating = nullptr;
    toolbarButton_ = CreateWindowExA(
        0, "BUTTON", "Zoom", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 4, 3, 48, kToolbarHeight - 6,
        window_, reinterpret_cast<HMENU>(kToolbarId), GetModuleHandleA(nullptr), nullptr);
    // The bars are made with no size; SyncWindowSize below places them once both exist.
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
    // DestroyWindow sends its last messages to Handle before it returns, so it must run here,
    // while the instance and the hooks still exist. WM_NCDESTROY then clears window_, and the
    // erase below finds nothing more to remove.
    if (IsWindow(window_)) {
        DestroyWindow(window_);
    }
    Windows().erase(window_);
}

void HostWindow::SetClientBounds(int left, int top, int width, int height)
{
    // The rectangle starts as the wanted client area and is grown outwards by the frame and the
    // menu bar (the TRUE), so left and top are where the client area begins, not the frame.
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
    // In a window too small for its bars the edges stop at the toolbar and at 0, so that width and
    // height never turn negative.
    const LONG bottom =
        std::max<LONG>(kToolbarHeight, client.bottom - kStatusBarHeight - kScrollBarSize);
    return {0, kToolbarHeight, std::max<LONG>(0, client.right - kScrollBarSize), bottom};
}

void HostWindow::SyncWindowSize()
{
    RECT grid = GridRect();
    // The host's cell area is the whole grid rectangle, headings included. The bars lie just
    // outside its right and bottom edges.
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

// Carries the host's scroll position to the bars, never the other way. No page size is given, so a
// thumb can travel to nMax itself and the last row or column can become the first one shown.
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

// Lines differ in size, so they are added up from the first one shown until the next no longer
// fits. With room for 100 and lines of 30, the sums 30, 60 and 90 fit and 120 does not: the answer
// is 3. It is at least 1, so that paging still moves when a single line is larger than the room.
int HostWindow::WholeLinesShown(bool vertical) const
{
    const sheet::Window &window = Host().ActiveWindow();
    const sheet::Sheet &sheet = Host().ActiveSheet();
    const int room = vertical ? window.CellHeight(window.zoom) : window.CellWidth(window.zoom);
    const int count = vertical ? sheet::kRowCount : sheet::kColumnCount;
    int total = 0;
    int shown = 0;
    for (int line = vertical ? window.scroll.row : window.scroll.column; line < count; ++line) {
        total += Host().Scaled(vertical ? sheet.RowHeight(static_cast<uint16_t>(line))
                                        : sheet.ColumnWidth(static_cast<uint8_t>(line)));
        if (total > room) {
            break;
        }
        ++shown;
    }
    return std::max(shown, 1);
}

// Callers may pass a position outside the sheet: a line up from row 0 asks for -1 and gets 0. The
// clamp has to come before the cast, which would turn -1 into 65535.
void HostWindow::ScrollTo(bool vertical, int position)
{
    sheet::Cell &scroll = Host().ActiveWindow().scroll;
    if (vertical) {
        scroll.row = static_cast<uint16_t>(std::clamp(position, 0, sheet::kRowCount - 1));
    } else {
        scroll.column = static_cast<uint8_t>(std::clamp(position, 0, sheet::kColumnCount - 1));
    }
    SyncScrollBars();
    Changed();
}

void HostWindow::Scroll(bool vertical, int request)
{
    const sheet::Cell scroll = Host().ActiveWindow().scroll;
    const int position = vertical ? scroll.row : scroll.column;
    switch (request) {
    case SB_LINEUP:
        ScrollTo(vertical, position - 1);
        break;
    case SB_LINEDOWN:
        ScrollTo(vertical, position + 1);
        break;
    case SB_PAGEUP:
        ScrollTo(vertical, position - WholeLinesShown(vertical));
        break;
    case SB_PAGEDOWN:
        ScrollTo(vertical, position + WholeLinesShown(vertical));
        break;
    case SB_THUMBTRACK:
    // The scroll message has only 16 bits for the thumb's position, and Handle passes on just the
    // request, so the full position is asked of the bar itself.
    case SB_THUMBPOSITION: {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(vertical ? verticalBar_ : horizontalBar_, SB_CTL, &info);
        ScrollTo(vertical, info.nTrackPos);
        break;
    }
    // Other requests, such as the end of a scroll, leave the position alone.
    default:
        break;
    }
}

int16_t HostWindow::OpenAddIn()
{
    // The window is redrawn whatever the answer, and the answer is handed on unchanged.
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
    // An empty text means the command ran; only then is the window marked for drawing.
    std::string error = instance_.RunCommand(functionText);
    if (error.empty()) {
        Changed();
    }
    return error;
}

void HostWindow::Changed()
{
    // Only marks the window: the drawing comes with a later WM_PAINT, so several changes in a row
    // can share one paint.
    InvalidateRect(window_, nullptr, TRUE);
}

void HostWindow::Refresh()
{
    // Paint notes the call count it drew at, so an equal count means no call has come in since.
    if (Host().CallCount() != drawnCalls_) {
        Changed();
    }
}

// Runs each time a menu is about to open and builds it anew from the current lists, so nothing has
// to update the menus when commands, add-ins or instances change.
void HostWindow::FillMenu(HMENU menu, int which)
{
    while (GetMenuItemCount(menu) > 0) {
        DeleteMenu(menu, 0, MF_BYPOSITION);
    }
    if (which == kMacroMenu) {
        const auto &registrations = Host().Registrations();
        for (size_t i = 0; i < registrations.size(); ++i) {
            AppendMenuA(menu, MF_STRING, kCommandBase + i, registrations[i].functionText.c_str());
        }
        if (registrations.empty()) {
            AppendMenuA(menu, MF_STRING | MF_GRAYED, 0, "(no commands)");
        }
    } else if (which == kAddInsMenu) {
        const auto &addIns = Host().AddIns();
        for (size_t i = 0; i < addIns.size(); ++i) {
            std::string text = addIns[i].name.empty() ? addIns[i].path : addIns[i].name;
            // Choosing an add-in only shows that it is loaded.
            AppendMenuA(menu, MF_STRING | MF_CHECKED, kAddInBase + i, text.c_str());
        }
    } else if (which == kWindowMenu) {
        // The two hooks for a second instance may be left empty, which greys the item.
        // instanceTitles may not: calling an empty function throws.
        bool can = hooks_.canOpenSecondInstance && hooks_.canOpenSecondInstance();
        AppendMenuA(menu, MF_STRING | (can ? 0 : MF_GRAYED), kNewInstanceId, "&New Instance");
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        std::vector<std::string> titles = hooks_.instanceTitles();
        for (size_t i = 0; i < titles.size(); ++i) {
            // Titles are taken in the order of the instances' numbers, which count from 1: the
            // first gets id 3101 and the digit 1 as its access key.
            int number = static_cast<int>(i + 1);
            std::string text = "&" + std::to_string(number) + " " + titles[i];
            AppendMenuA(menu, MF_STRING | (number == Number() ? MF_CHECKED : 0),
                        kInstanceBase + number, text.c_str());
        }
    }
}

// The lists are looked up again here, and an id beyond their present end does nothing: 1002 runs
// the third command if there are three, and is ignored if there are two. The toolbar button stands
// for the first command.
void HostWindow::Command(int id)
{
    const auto &registrations = Host().Registrations();
    if (id == kToolbarId && !registrations.empty()) {
        RunCommand(registrations.front().functionText);
    } else if (id >= kCommandBase && id < kCommandBase + static_cast<int>(registrations.size())) {
        RunCommand(registrations[static_cast<size_t>(id - kCommandBase)].functionText);
    } else if (id == kNewInstanceId && hooks_.openSecondInstance) {
        hooks_.openSecondInstance();
    } else if (id > kInstanceBase &&
               id <= kInstanceBase + static_cast<int>(hooks_.instanceTitles().size())) {
        hooks_.activateInstance(id - kInstanceBase);
    }
}

void HostWindow::PaintGrid(HDC dc, RECT area)
{
    const sheet::Window &window = Host().ActiveWindow();
    const sheet::Sheet &sheet = Host().ActiveSheet();
    // A negative height asks for the size of the characters themselves. It is kept from reaching
    // 0, which GDI takes as a request for its default size.
    HFONT font = CreateFontA(-std::max(1, Host().Scaled(sheethost::kCellFontHeight)), 0, 0, 0,
                             FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HFONT headingFont =
        CreateFontA(-std::max(1, Host().Scaled(sheethost::kCellFontHeight)), 0, 0, 0, FW_NORMAL,
                    FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    // The font found here is selected again at the end, so that neither of the two made above is
    // still in use when it is deleted.
    HGDIOBJ old = SelectObject(dc, headingFont);
    SetBkMode(dc, TRANSPARENT);
    HPEN gridPen = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    SelectObject(dc, gridPen);
    FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    RECT cells{area.left + Host().Scaled(kHeaderWidth), area.top + Host().Scaled(kHeaderHeight),
               area.right, area.bottom};
    // A selection can consist of several areas; a cell in any of them is shaded.
    auto inSelection = [&](sheet::Cell cell) {
        return std::any_of(window.selection.begin(), window.selection.end(),
                           [&](const sheet::Area &a) { return a.Contains(cell); });
    };
    HBRUSH selected = CreateSolidBrush(RGB(200, 215, 240));
    HBRUSH heading = GetSysColorBrush(COLOR_BTNFACE);
    RECT corner{area.left, area.top, cells.left, cells.top};
    FillRect(dc, &corner, heading);
    int y = cells.top;
    // Starts at the first row scrolled to and stops once y passes the bottom. The last row may be
    // cut off: it is drawn in full height, and Paint covers what runs over.
    for (int row = window.scroll.row; row < sheet::kRowCount && y < cells.bottom; ++row) {
        int height = Host().Scaled(sheet.RowHeight(static_cast<uint16_t>(row)));
        RECT rowHeading{area.left, y, cells.left, y + height};
        FillRect(dc, &rowHeading, heading);
        SelectObject(dc, headingFont);
        std::string number = std::to_string(row + 1);
        DrawTextA(dc, number.c_str(), -1, &rowHeading,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        int x = cells.left;
        for (int column = window.scroll.column; column < sheet::kColumnCount && x < cells.right;
             ++column) {
            int width = Host().Scaled(sheet.ColumnWidth(static_cast<uint8_t>(column)));
            sheet::Cell cell{static_cast<uint16_t>(row), static_cast<uint8_t>(column)};
            RECT box{x, y, x + width, y + height};
            if (inSelection(cell)) {
                FillRect(dc, &box, selected);
            }
            SelectObject(dc, font);
            std::string text = sheet.Value(cell);
            if (!text.empty()) {
                RECT inside{box.left + 2, box.top, box.right - 2, box.bottom};
                DrawTextA(dc, text.c_str(), -1, &inside,
                          DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            }
            // LineTo leaves out its end point, so the lower line must aim at box.left - 1 to cover
            // box.left as well.
            MoveToEx(dc, box.right - 1, box.top, nullptr);
            LineTo(dc, box.right - 1, box.bottom);
            LineTo(dc, box.left - 1, box.bottom);
            x += width;
        }
        y += height;
    }
    // The column headings repeat the walk over the columns with the same start and scaled widths;
    // both loops must step alike or headings and cells drift apart.
    int x = cells.left;
    SelectObject(dc, headingFont);
    for (int column = window.scroll.column; column < sheet::kColumnCount && x < cells.right;
         ++column) {
        int width = Host().Scaled(sheet.ColumnWidth(static_cast<uint8_t>(column)));
        RECT columnHeading{x, area.top, x + width, cells.top};
        FillRect(dc, &columnHeading, heading);
        std::string name;
        // Columns count from 0: 25 is Z, 26 gives 26 / 26 - 1 = 0 and 26 % 26 = 0, so AA, and 255
        // gives 8 and 21, so IV.
        if (column >= 26) {
            name += static_cast<char>('A' + column / 26 - 1);
        }
        name += static_cast<char>('A' + column % 26);
        DrawTextA(dc, name.c_str(), -1, &columnHeading,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        x += width;
    }
    SelectObject(dc, old);
    DeleteObject(gridPen);
    DeleteObject(selected);
    DeleteObject(font);
    DeleteObject(headingFont);
}

void HostWindow::Paint(HDC dc)
{
    // Taken before anything is drawn, so that a call counted later makes Refresh draw again.
    drawnCalls_ = Host().CallCount();
    RECT client;
    GetClientRect(window_, &client);
    RECT toolbar{0, 0, client.right, kToolbarHeight};
    FillRect(dc, &toolbar, GetSysColorBrush(COLOR_BTNFACE));
    // The grid comes before the corner and the status bar, which paint over cells that reach past
    // its edge.
    PaintGrid(dc, GridRect());
    RECT sizeBox{client.right - kScrollBarSize, client.bottom - kStatusBarHeight - kScrollBarSize,
                 client.right, client.bottom - kStatusBarHeight};
    FillRect(dc, &sizeBox, GetSysColorBrush(COLOR_BTNFACE));
    RECT status{0, client.bottom - kStatusBarHeight, client.right, client.bottom};
    FillRect(dc, &status, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &status, BDR_SUNKENOUTER, BF_RECT);
    RECT text{status.left + 6, status.top, status.right, status.bottom};
    HGDIOBJ old = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    // The fallback shows only when no message is set; a message that is set but empty leaves the
    // bar blank.
    std::string message = Host().StatusMessage().value_or("Ready");
    DrawTextA(dc, message.c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

LRESULT HostWindow::Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Whatever the add-in does while this window handles a message reaches
    // this instance's host.
    sheet::Host::Scope scope(Host());
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window_, &paint);
        Paint(dc);
        EndPaint(window_, &paint);
        return 0;
    }
    // Answers that the background is done: Paint fills its areas itself, and erasing them first
    // would flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        // Sizes reported during creation come before window_ is set; the constructor catches up at
        // its end.
        if (window_ != nullptr) {
            SyncWindowSize();
        }
        return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
        Scroll(message == WM_VSCROLL, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        // A turn of less than a notch is kept until the next makes one up.
        wheelTurned_ += GET_WHEEL_DELTA_WPARAM(wParam);
        // With a notch of 120, three turns of 50 add up to 150: one notch is scrolled and 30 kept.
        // Division rounds towards zero, so turning back works alike. A turn away from the user is
        // positive and lowers the row.
        const int notches = wheelTurned_ / WHEEL_DELTA;
        wheelTurned_ -= notches * WHEEL_DELTA;
        if (notches != 0) {
            ScrollTo(true, Host().ActiveWindow().scroll.row - notches * kWheelRows);
        }
        return 0;
    }
    case WM_INITMENUPOPUP:
        FillMenu(reinterpret_cast<HMENU>(wParam), LOWORD(lParam));
        return 0;
    case WM_COMMAND:
        Command(LOWORD(wParam));
        return 0;
    case WM_NCDESTROY:
        // The handle may name another window once this one is gone.
        Windows().erase(window_);
        // Keeps the destructor from destroying the window again. The default handling below needs
        // the parameter, as the member is now null.
        window_ = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    // Sent while a modal loop owned by this window is idle, which is the chance to show what the
    // add-in changed during its dialog.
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
            // This object is still in use here and until the host's scope ends on return, so the
            // hook must not delete it at once.
            hooks_.instanceClosed(Number());
            return 0;
        }
        // The program ends its instances itself, closing the add-in first,
        // once the first one's window is put away.
        ShowWindow(window, SW_HIDE);
        // WM_NULL does nothing itself, but it makes a waiting GetMessage return, so that the
        // program's loop gets a turn after the hiding.
        PostMessageA(window, WM_NULL, 0, 0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace sheethost_win32
