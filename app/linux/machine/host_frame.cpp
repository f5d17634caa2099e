#include "machine/host_frame.h"

#include <win16/control_class.h>
#include <win16/desktop.h>

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

namespace sheethost {

namespace {

using Frame = Machine::Frame;

constexpr int kMacroMenu = 0;
constexpr int kAddInsMenu = 1;
constexpr int kWindowMenu = 2;
constexpr std::array<std::string_view, 3> kMenuBar{"&Macro", "&Add-ins", "&Window"};
// The zoom box's drop-down opens as the menu just past the menu bar's, the
// system menu as the next one.
constexpr size_t kZoomMenu = kMenuBar.size();
constexpr size_t kSystemMenu = kMenuBar.size() + 1;
// Alt and this key give the zoom box the keyboard, as its tip says.
constexpr char kZoomBoxKey = 'Z';
constexpr std::string_view kZoomBoxTip = "Zoom box (Alt+Z)";
// "400%" and a little more: what the box takes of a typed zoom.
constexpr size_t kZoomBoxTextLimit = 6;
constexpr std::string_view kFirstInstanceStays = "The first instance closes when sheethost stops.";
// The zooms the host's own zoom box offers; 0 stands for the selection.
constexpr int16_t kZoomPresets[] = {400, 200, 100, 75, 50, 25, 10, 0};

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
    case WM_SYSKEYDOWN:
        frame.MenuKey(wParam);
        return 0;
    case WM_MOUSEWHEEL:
        frame.Wheel(static_cast<int16_t>(wParam));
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

MenuEntry Entry(std::string text, bool enabled, bool separator = false)
{
    MenuEntry entry;
    entry.text = std::move(text);
    entry.enabled = enabled;
    entry.separator = separator;
    return entry;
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
    : instance_(number, module), hooks_(std::move(hooks))
{
    window_ = win16::CreateTopLevelWindow("host", Title().c_str(), bounds, FrameProc,
                                          static_cast<uint16_t>(number));
    Frames()[window_] = this;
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

std::vector<Frame::MenuItem> Frame::MenuItems(size_t menu) const
{
    std::vector<MenuItem> items;
    // The actions run after the menu has closed; they find the frame again
    // through its handle, as the frame may not outlive a command's dialog.
    HWND window = window_;
    auto frameOf = [window]() -> Frame * {
        auto found = Frames().find(window);
        return found == Frames().end() ? nullptr : found->second;
    };
    switch (menu) {
    case kMacroMenu:
        for (const auto &registration : Host().Registrations()) {
            std::string text = registration.functionText;
            items.push_back({Entry(text, true), [frameOf, text] {
                                 if (Frame *frame = frameOf()) {
                                     frame->RunCommand(text);
                                 }
                             }});
        }
        if (items.empty()) {
            items.push_back({Entry("(no commands)", false), nullptr});
        }
        break;
    case kAddInsMenu:
        // The host's add-in list has no const form; this only reads it.
        for (const auto &addIn : const_cast<sheet::Host &>(Host()).AddIns()) {
            // Choosing an add-in only shows that it is loaded.
            items.push_back({Entry(addIn.name.empty() ? addIn.path : addIn.name, true), nullptr});
        }
        if (items.empty()) {
            items.push_back({Entry("(no add-ins)", false), nullptr});
        }
        break;
    case kWindowMenu: {
        items.push_back(
            {Entry("&New Instance", hooks_.canOpenSecondInstance()), hooks_.openSecondInstance});
        items.push_back({Entry("", false, true), nullptr});
        std::vector<std::string> titles = hooks_.instanceTitles();
        for (size_t i = 0; i < titles.size(); ++i) {
            int number = static_cast<int>(i + 1);
            MenuEntry entry = Entry("&" + std::to_string(number) + " " + titles[i], true);
            entry.checked = number == Number();
            auto activate = hooks_.activateInstance;
            items.push_back({entry, [activate, number] { activate(number); }});
        }
        break;
    }
    case kSystemMenu: {
        MenuEntry close = Entry("&Close", Number() > 1);
        close.shortcut = "Alt+F4";
        if (Number() == 1) {
            close.note = kFirstInstanceStays;
        }
        items.push_back({close, [window] { SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0); }});
        break;
    }
    case kZoomMenu:
        for (int16_t preset : kZoomPresets) {
            std::string text = preset == 0 ? "Selection" : std::to_string(preset) + "%";
            items.push_back({Entry(text, true), [frameOf, preset] {
                                 if (Frame *frame = frameOf()) {
                                     frame->Host().ZoomWindow(preset == 0 ? std::nullopt
                                                                          : std::optional(preset));
                                     frame->Changed();
                                 }
                             }});
        }
        break;
    default:
        break;
    }
    return items;
}

FrameTexts Frame::Texts() const
{
    FrameTexts texts;
    texts.menuBar.assign(kMenuBar.begin(), kMenuBar.end());
    texts.openMenu = openMenu_;
    if (openMenu_) {
        for (const MenuItem &item : MenuItems(*openMenu_)) {
            texts.openItems.push_back(item.entry);
            texts.openItems.back().highlighted = menuItem_ == texts.openItems.size() - 1;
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
    texts.captionHeight = CaptionHeight();
    texts.scroll = Host().ActiveWindow().scroll;
    if (drag_ == Drag::VerticalBar) {
        texts.verticalPressed = barPressed_;
    } else if (drag_ == Drag::HorizontalBar) {
        texts.horizontalPressed = barPressed_;
    }
    return texts;
}

std::string Frame::ZoomText() const
{
    return std::to_string(Host().ActiveWindow().zoom) + "%";
}

int Frame::CaptionHeight() const
{
    RECT window;
    GetWindowRect(window_, &window);
    RECT client;
    GetClientRect(window_, &client);
    // The client area sits at the bottom of the frame, inside its sides;
    // the caption fills what lies above it.
    int side = ((window.right - window.left) - client.right) / 2;
    return (window.bottom - window.top) - 2 * side - client.bottom;
}

void Frame::Activate()
{
    HWND top = window_;
    for (const win16::WindowView &window : win16::TakeSnapshot().windows) {
        if (window.kind != "help" && RootOwner(window.handle) == window_) {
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
    view.status = Host().StatusMessage().value_or("Ready");
    return view;
}

GridGeometry Frame::Grid() const
{
    return LayOutGrid(Host(), ToGridRect(View().gridRect));
}

void Frame::CloseMenu()
{
    if (openMenu_) {
        openMenu_.reset();
        menuItem_.reset();
        Changed();
    }
}

void Frame::OpenMenu(size_t menu, bool fromKeyboard)
{
    openMenu_ = menu;
    menuItem_.reset();
    if (fromKeyboard) {
        HighlightNext(1);
    }
    Changed();
}

void Frame::HighlightNext(int step)
{
    std::vector<MenuItem> items = MenuItems(*openMenu_);
    const int count = static_cast<int>(items.size());
    int at = menuItem_ ? static_cast<int>(*menuItem_) : (step > 0 ? -1 : count);
    for (int tried = 0; tried < count; ++tried) {
        at = ((at + step) % count + count) % count;
        if (items[at].entry.enabled && !items[at].entry.separator) {
            menuItem_ = static_cast<size_t>(at);
            Changed();
            return;
        }
    }
}

void Frame::MenuNavigationKey(uint16_t key)
{
    const size_t menus = kMenuBar.size();
    switch (key) {
    case VK_ESCAPE:
        CloseMenu();
        break;
    case VK_UP:
        HighlightNext(-1);
        break;
    case VK_DOWN:
        HighlightNext(1);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // The zoom box's drop-down is no menu of the bar to move along.
        if (*openMenu_ < menus) {
            OpenMenu((*openMenu_ + (key == VK_LEFT ? menus - 1 : 1)) % menus, true);
        }
        break;
    case VK_RETURN:
        if (menuItem_) {
            Choose(*openMenu_, *menuItem_);
        }
        break;
    default: {
        // An item's mnemonic chooses it.
        std::vector<MenuItem> items = MenuItems(*openMenu_);
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].entry.enabled && win16::MnemonicKey(items[i].entry.text) == key &&
                key != 0) {
                Choose(*openMenu_, i);
                return;
            }
        }
        break;
    }
    }
}

bool Frame::OnMenu(int screenX, int screenY) const
{
    if (!openMenu_) {
        return false;
    }
    RECT window;
    GetWindowRect(window_, &window);
    RECT client;
    GetClientRect(window_, &client);
    // The client area sits at the bottom of the frame, inside its sides.
    int side = ((window.right - window.left) - client.right) / 2;
    int x = screenX - window.left - side;
    int y = screenY - (window.bottom - side - client.bottom);
    FrameView view = View();
    for (const MenuBarEntry &entry : view.menuBar) {
        if (Contains(entry.rect, x, y)) {
            return true;
        }
    }
    return Contains(view.zoomBox.rect, x, y) || Contains(view.systemMenuBox, x, y) ||
           (view.menu && Contains(view.menu->rect, x, y));
}

void Frame::Choose(size_t menu, size_t item)
{
    std::vector<MenuItem> items = MenuItems(menu);
    CloseMenu();
    if (item < items.size() && items[item].entry.enabled && items[item].action) {
        items[item].action();
    }
}

void Frame::ButtonDown(int x, int y)
{
    FrameView view = View();
    if (zoomFocused_ && !Contains(view.zoomBox.rect, x, y)) {
        FocusZoomBox(false);
    }
    if (openMenu_) {
        if (view.menu) {
            for (size_t i = 0; i < view.menu->items.size(); ++i) {
                if (Contains(view.menu->items[i].rect, x, y)) {
                    Choose(*openMenu_, i);
                    return;
                }
            }
        }
        for (size_t i = 0; i < view.menuBar.size(); ++i) {
            if (Contains(view.menuBar[i].rect, x, y) && i != *openMenu_) {
                OpenMenu(i, false);
                return;
            }
        }
        if (Contains(view.zoomBox.rect, x, y) && *openMenu_ != kZoomMenu) {
            OpenMenu(kZoomMenu, false);
            return;
        }
        if (Contains(view.systemMenuBox, x, y) && *openMenu_ != kSystemMenu) {
            OpenMenu(kSystemMenu, false);
            return;
        }
        // A click elsewhere only closes the menu.
        CloseMenu();
        return;
    }
    for (size_t i = 0; i < view.menuBar.size(); ++i) {
        if (Contains(view.menuBar[i].rect, x, y)) {
            OpenMenu(i, false);
            return;
        }
    }
    if (Contains(view.zoomBox.rect, x, y)) {
        OpenMenu(kZoomMenu, false);
        return;
    }
    if (Contains(view.systemMenuBox, x, y)) {
        OpenMenu(kSystemMenu, false);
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
    if (openMenu_) {
        // The highlight follows the pointer over the items that can be chosen.
        FrameView view = View();
        for (size_t i = 0; view.menu && i < view.menu->items.size(); ++i) {
            const MenuEntry &item = view.menu->items[i];
            if (Contains(item.rect, x, y) && item.enabled && !item.separator && menuItem_ != i) {
                menuItem_ = i;
                Changed();
            }
        }
        return;
    }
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
    if (ended == Drag::Grid) {
        grid_.Release();
        return;
    }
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

void Frame::KeyDown(uint16_t key, bool shift, bool control)
{
    if (openMenu_) {
        MenuNavigationKey(key);
        return;
    }
    if (zoomFocused_) {
        ZoomBoxKey(key);
        return;
    }
    if (key == VK_TAB) {
        // The grid and the zoom box are the window's two tab stops.
        FocusZoomBox(true);
        return;
    }
    if (grid_.Key(Host(), key, shift, control)) {
        Changed();
    }
}

void Frame::MenuKey(uint16_t key)
{
    if (key == VK_SPACE) {
        OpenMenu(kSystemMenu, true);
        return;
    }
    if (key == kZoomBoxKey) {
        CloseMenu();
        FocusZoomBox(true);
        return;
    }
    for (size_t i = 0; i < kMenuBar.size(); ++i) {
        size_t mark = kMenuBar[i].find('&');
        if (mark != std::string::npos && mark + 1 < kMenuBar[i].size() &&
            std::toupper(static_cast<unsigned char>(kMenuBar[i][mark + 1])) == key) {
            OpenMenu(i, true);
            return;
        }
    }
}

void Frame::Wheel(int delta)
{
    if (openMenu_) {
        return;
    }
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

void Frame::Character(char character)
{
    if (!zoomFocused_ || openMenu_ || static_cast<unsigned char>(character) < ' ') {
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
