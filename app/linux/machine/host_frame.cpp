#include "machine/host_frame.h"

#include <win16/control_class.h>
#include <win16/desktop.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <string_view>

namespace sheethost {

namespace {

using Frame = Machine::Frame;

// Alt and this key give the zoom box the keyboard, as its tip says.
constexpr char kZoomBoxKey = 'Z';
constexpr std::string_view kZoomBoxTip = "Zoom box (Alt+Z)";
// "400%" and a little more: what the box takes of a typed zoom.
constexpr size_t kZoomBoxTextLimit = 6;
// The zooms the host's own zoom box offers; 0 stands for the selection.
constexpr int16_t kZoomPresets[] = {400, 200, 100, 75, 50, 25, 10, 0};

// The grid window's control id.
constexpr int kGridId = 1;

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
        frame.KeyDown(wParam);
        return 0;
    case WM_KILLFOCUS:
        frame.KeyboardLeft(wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if (frame.AltKey(wParam)) {
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_SYSCHAR:
        // The zoom box's key is no menu's mnemonic.
        if (std::toupper(static_cast<int>(wParam)) == kZoomBoxKey) {
            return 0;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        frame.Wheel(wParam, lParam);
        return 0;
    case WM_CHAR:
        frame.Character(static_cast<char>(wParam));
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

std::optional<int16_t> ReadZoomBoxText(std::string_view text)
{
    auto space = [](char c) { return c == ' '; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.back() == '%') {
        text.remove_suffix(1);
    }
    // Five digits already lie far beyond any zoom the host takes.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        value = value * 10 + (c - '0');
    }
    return static_cast<int16_t>(std::min(value, 0x7FFF));
}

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

FrameTexts Frame::Texts() const
{
    FrameTexts texts;
    texts.zoomListOpen = zoomListOpen_;
    if (zoomListOpen_) {
        for (size_t i = 0; i < std::size(kZoomPresets); ++i) {
            const int16_t preset = kZoomPresets[i];
            texts.zoomItems.push_back(
                {preset == 0 ? "Selection" : std::to_string(preset) + "%", {}, zoomItem_ == i});
        }
    }
    ToolbarButton zoom{"Zoom", "", {}, toolbarPressed_, false};
    if (!Host().Registrations().empty()) {
        zoom.tip = Host().Registrations().front().functionText;
        zoom.enabled = true;
    }
    texts.toolbar.push_back(zoom);
    texts.zoomBox.text = zoomFocused_ ? zoomTyped_ : ZoomText();
    texts.zoomBox.tip = kZoomBoxTip;
    texts.zoomBox.key = kZoomBoxKey;
    texts.zoomBox.focused = zoomFocused_;
    texts.zoomBox.allSelected = zoomFocused_ && zoomAllSelected_;
    return texts;
}

std::string Frame::ZoomText() const
{
    return std::to_string(Host().ActiveWindow().zoom) + "%";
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

void Frame::CloseZoomList()
{
    if (zoomListOpen_) {
        zoomListOpen_ = false;
        zoomItem_.reset();
        ReleaseCapture();
        KeyboardToWhereItBelongs();
        Changed();
    }
}

void Frame::OpenZoomList()
{
    zoomListOpen_ = true;
    zoomItem_.reset();
    // The open list takes the mouse, also over the grid window it drops
    // across, and the keys.
    SetCapture(window_);
    KeyboardToWhereItBelongs();
    Changed();
}

void Frame::KeyboardToWhereItBelongs()
{
    const HWND focus = GetFocus();
    if (focus != window_ && focus != grid_.Window()) {
        return;
    }
    SetFocus(zoomFocused_ || zoomListOpen_ ? window_ : grid_.Window());
}

void Frame::KeyboardLeft(HWND to)
{
    if (zoomFocused_ && to == grid_.Window()) {
        FocusZoomBox(false);
    }
}

void Frame::HighlightNextZoom(int step)
{
    const int count = static_cast<int>(std::size(kZoomPresets));
    int at = zoomItem_ ? static_cast<int>(*zoomItem_) : (step > 0 ? -1 : count);
    zoomItem_ = static_cast<size_t>(((at + step) % count + count) % count);
    Changed();
}

void Frame::ZoomListKey(uint16_t key)
{
    switch (key) {
    case VK_ESCAPE:
        CloseZoomList();
        break;
    case VK_UP:
        HighlightNextZoom(-1);
        break;
    case VK_DOWN:
        HighlightNextZoom(1);
        break;
    case VK_RETURN:
        if (zoomItem_) {
            ChooseZoom(*zoomItem_);
        }
        break;
    default:
        break;
    }
}

bool Frame::OnZoomList(int screenX, int screenY) const
{
    if (!zoomListOpen_) {
        return false;
    }
    // The client area lies below the caption and the menu bar, inside the
    // frame, where the window manager's view of the window says.
    POINT origin{0, 0};
    for (const win16::WindowView &window : win16::TakeSnapshot().windows) {
        if (window.handle == window_) {
            origin = {window.client.left, window.client.top};
        }
    }
    const int x = screenX - origin.x;
    const int y = screenY - origin.y;
    FrameView view = View();
    return Contains(view.zoomBox.rect, x, y) ||
           (view.zoomList && Contains(view.zoomList->rect, x, y));
}

void Frame::ChooseZoom(size_t entry)
{
    CloseZoomList();
    if (entry < std::size(kZoomPresets)) {
        const int16_t preset = kZoomPresets[entry];
        Host().ZoomWindow(preset == 0 ? std::nullopt : std::optional(preset));
        Changed();
    }
}

void Frame::ButtonDown(int x, int y)
{
    FrameView view = View();
    if (zoomFocused_ && !Contains(view.zoomBox.rect, x, y)) {
        FocusZoomBox(false);
    }
    if (zoomListOpen_) {
        for (size_t i = 0; view.zoomList && i < view.zoomList->items.size(); ++i) {
            if (Contains(view.zoomList->items[i].rect, x, y)) {
                ChooseZoom(i);
                return;
            }
        }
        // A click elsewhere, the box itself among it, only closes the list.
        CloseZoomList();
        return;
    }
    if (Contains(view.zoomBox.rect, x, y)) {
        OpenZoomList();
        return;
    }
    for (const ToolbarButton &button : view.toolbar) {
        if (Contains(button.rect, x, y) && button.enabled) {
            toolbarPressed_ = true;
            drag_ = Drag::Toolbar;
            SetCapture(window_);
            Changed();
            return;
        }
    }
}

void Frame::PointerMove(int x, int y)
{
    if (zoomListOpen_) {
        // The highlight follows the pointer over the list's entries.
        FrameView view = View();
        for (size_t i = 0; view.zoomList && i < view.zoomList->items.size(); ++i) {
            if (Contains(view.zoomList->items[i].rect, x, y) && zoomItem_ != i) {
                zoomItem_ = i;
                Changed();
            }
        }
        return;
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
    toolbarPressed_ = false;
    Changed();
    FrameView view = View();
    // The button runs its command when released over it; the capture is
    // gone first, so that the command's dialog takes the mouse.
    if (!view.toolbar.empty() && Contains(view.toolbar.front().rect, x, y) &&
        view.toolbar.front().enabled) {
        RunCommand(view.toolbar.front().tip);
    }
}

void Frame::KeyDown(uint16_t key)
{
    if (zoomListOpen_) {
        ZoomListKey(key);
        return;
    }
    if (zoomFocused_) {
        ZoomBoxKey(key);
        return;
    }
    if (key == VK_TAB) {
        // The grid and the zoom box are the window's two tab stops.
        FocusZoomBox(true);
    }
}

bool Frame::AltKey(uint16_t key)
{
    if (key != kZoomBoxKey) {
        return false;
    }
    CloseZoomList();
    FocusZoomBox(true);
    return true;
}

void Frame::Wheel(WPARAM wParam, LPARAM lParam)
{
    if (!zoomListOpen_) {
        SendMessage(grid_.Window(), WM_MOUSEWHEEL, wParam, lParam);
    }
}

void Frame::Character(char character)
{
    if (!zoomFocused_ || zoomListOpen_ || static_cast<unsigned char>(character) < ' ') {
        return;
    }
    if (zoomAllSelected_) {
        zoomTyped_.clear();
        zoomAllSelected_ = false;
    }
    if (zoomTyped_.size() < kZoomBoxTextLimit) {
        zoomTyped_ += character;
    } else {
        MessageBeep(0);
    }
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

void Frame::FocusZoomBox(bool focus)
{
    zoomFocused_ = focus;
    zoomTyped_ = ZoomText();
    zoomAllSelected_ = focus;
    KeyboardToWhereItBelongs();
    Changed();
}

void Frame::ZoomBoxKey(uint16_t key)
{
    switch (key) {
    case VK_TAB:
    case VK_ESCAPE:
        FocusZoomBox(false);
        break;
    case VK_RETURN:
        EnterZoom();
        break;
    case VK_BACK:
        if (zoomAllSelected_) {
            zoomTyped_.clear();
            zoomAllSelected_ = false;
        } else if (!zoomTyped_.empty()) {
            zoomTyped_.pop_back();
        }
        Changed();
        break;
    default:
        break;
    }
}

void Frame::EnterZoom()
{
    std::optional<int16_t> zoom = ReadZoomBoxText(zoomTyped_);
    if (zoom && Host().ZoomWindow(*zoom)) {
        FocusZoomBox(false);
        return;
    }
    MessageBeep(0);
    FocusZoomBox(true);
}

} // namespace sheethost
