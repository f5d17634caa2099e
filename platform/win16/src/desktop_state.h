// The desktop's one state, shared by the modules of the window manager:
// the window table, the focus and the active window, the modal loops, the
// instances with their resources, the screen, the pointer and the beeps.
// Everything runs on the machine thread; nothing here is locked.
#pragma once

#include "menu_state.h"
#include "metrics.h"

#include <win16.h>
#include <win16/control_class.h>
#include <win16/desktop.h>
#include <win16/module_resources.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace win16::detail {

// The class of the dialogs that the platform creates.
inline constexpr const char *kDialogClass = "dialog";

struct WindowClass {
    std::string name; // as registered
    WNDPROC procedure = nullptr;
    DescribeProc describe = nullptr;
};

// What a window of the dialog class knows beyond an ordinary window.
struct DialogData {
    DLGPROC procedure = nullptr;
    int16_t defaultId = IDOK; // the template's default push button
    HWND defaultLook = 0;     // the push button that shows the default look now
    bool ended = false;       // EndDialog was called
    int16_t result = 0;
    bool modal = false; // a modal loop waits in it
};

// A scroll bar's range, position and disabled arrows (ESB_ flags): a
// window's own two, and a SCROLLBAR control's.
struct ScrollBarState {
    int16_t minimum = 0;
    int16_t maximum = 0;
    int16_t position = 0;
    UINT disabledArrows = 0;
};

struct Window {
    HWND handle = 0;
    std::string className;
    WNDPROC procedure = nullptr;
    DescribeProc describe = nullptr;
    DWORD style = 0;
    HWND parent = 0;      // children only
    HWND owner = 0;       // top-level windows only
    bool topmost = false; // top-level windows: stays above every other
    // Top-level windows: in screen pixels. Children: relative to the
    // parent's client area.
    RECT rect{};
    std::string text;
    WORD id = 0;
    std::unique_ptr<ControlState> state;
    std::vector<HWND> children; // in creation order, which is template order

    // Top-level windows only.
    std::string kind;
    uint16_t task = 0;
    bool threeD = false;
    HWND savedFocus = 0; // the focus to give back when it is active again
    std::unique_ptr<DialogData> dialog;

    // Lifetime: a window destroyed while one of its procedures runs stays
    // in memory (its handle already invalid) until that procedure returns.
    int busy = 0;
    bool destroying = false;

    // Scroll bars, by SB_HORZ, SB_VERT and SB_CTL: the window's own start
    // with the range 0 to 100, a SCROLLBAR control's with 0 to 0.
    ScrollBarState scrollBars[3] = {{0, 100, 0, 0}, {0, 100, 0, 0}, {0, 0, 0, 0}};
    // Menus, top-level windows only: the menu bar (SetMenu) and the system
    // menu, made on first use by GetSystemMenu.
    HMENU menu = 0;
    HMENU systemMenu = 0;
};

struct PostedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A timer: WM_TIMER to its window, or, for the window manager's own (a
// held scroll bar's repeat), its action instead.
struct Timer {
    HWND window = 0;
    UINT id = 0;
    uint32_t elapse = 0;
    uint64_t due = 0;
    std::function<void()> action;
    uint64_t order = 0; // when it was set: among timers due together, the first set goes first
};

// A press held on a scroll bar: whose, on which part, and where.
struct ScrollTracking {
    HWND window = 0;
    int16_t bar = SB_VERT;
    ScrollBarPart part = ScrollBarPart::None;
    bool onPart = true;        // the pointer is on the part: it is shown pressed, and it repeats
    int grab = 0;              // thumb: the pointer's distance from the thumb's leading edge
    int16_t trackPosition = 0; // thumb: the position it is dragged to
};

struct Instance {
    std::string name;
    const ModuleResources *resources = nullptr;
    bool threeD = false;
    void *library = nullptr;    // the dlopen handle of a loaded module
    std::filesystem::path file; // a loaded module's file
    uintptr_t base = 0;         // where it was loaded
};

struct Desktop {
    bool started = false;

    std::map<std::string, WindowClass> classes; // by lower-case name
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<Window>> graveyard; // destroyed while busy
    std::vector<HWND> zOrder;                       // top-level windows, lowest first
    HWND lastHandle = 0;

    HWND focus = 0;
    HWND losingFocus = 0; // the window being told of its loss of the focus
    uint64_t focusMoves = 0;
    HWND capture = 0;
    HWND active = 0; // the top-level window that takes the keyboard

    std::deque<PostedMessage> posted;
    std::vector<HWND> modalLoops; // the dialogs modal loops wait in, innermost last
    bool quitting = false;
    InputSource *input = nullptr;

    int16_t screenWidth = kDefaultScreenWidth;
    int16_t screenHeight = kDefaultScreenHeight;
    POINT pointer{};
    int beeps = 0;
    UINT lastBeep = 0;
    std::vector<HelpRequest> helpRequests;
    HWND helpWindow = 0;
    HWND helpAsker = 0; // the top-level window of the last request, while it lives

    std::function<void(uint16_t)> taskSwitch;

    std::map<HINSTANCE, Instance> instances;
    HINSTANCE lastInstance = 0;

    uint64_t version = 1;
    int snapshotting = 0; // a snapshot is being taken: it changes nothing

    std::vector<Timer> timers;
    uint64_t timersSet = 0;
    std::optional<ScrollTracking> scrollTracking;
    // Shift, Ctrl and Alt as the input being dispatched has them, for
    // GetKeyState.
    Modifiers keyState;
    // Menus (menus.cpp, menu_mode.cpp): every menu by handle, menu mode
    // while it runs, and the key (VK_MENU, VK_F10) that went down alone and
    // starts menu mode when it comes up again.
    std::map<HMENU, Menu> menus;
    HMENU lastMenu = 0;
    MenuMode menuMode;
    WPARAM menuKeyDown = 0;
};

// The desktop, started on first use.
Desktop &TheDesktop();

// A programmer error in a call of win16's: prints "win16: <text>" and
// aborts, as FailMisuse does for every library of the platform.
[[noreturn]] void Fail(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The window of handle; a missing or stale handle is a programmer error
// reported in the name of call.
Window &Require(HWND handle, const char *call);
// The window of handle, or null.
Window *Lookup(HWND handle);
// The instance of handle; an unknown handle fails in the name of call.
Instance &RequireInstance(HINSTANCE handle, const char *call);

// Something the snapshot shows has changed.
void Touch();
// Tells the front end after a dispatched event or posted message.
// Tells the host which task the next dispatch runs for.
void SwitchTask(uint16_t task);

// Calls the window's procedure (SendMessage without the handle check).
LRESULT Dispatch(Window &window, UINT message, WPARAM wParam, LPARAM lParam);

// Geometry, in screen pixels.
RECT ScreenRect(const Window &window);
RECT ClientScreenRect(const Window &window);
// The caption bar of a top-level window with one, between its frame and
// its client area; empty for other windows.
RECT CaptionScreenRect(const Window &window);
// The window rectangle of a top-level window of style whose client area
// is client.
RECT FrameAround(DWORD style, RECT client);
bool Contains(const RECT &rect, int16_t x, int16_t y);

// The top-level window that window belongs to (itself when top-level).
Window &TopLevelOf(Window &window);
// Whether window is ancestor or lies inside it.
bool IsWithin(HWND window, HWND ancestor);
bool OwnVisible(const Window &window);
bool OwnEnabled(const Window &window);

// A window record, entered in the table and sent WM_CREATE. Answers 0 when
// the procedure refuses the creation.
HWND CreateWindowRecord(std::unique_ptr<Window> window, void *parameter);

// What the window answers to WM_GETDLGCODE.
WORD DialogCode(HWND window);
bool IsPushButton(HWND window);

// Activation and z-order (focus.cpp).
void Raise(HWND topLevel);
void Activate(HWND topLevel);
// Activates another window when leaving stops being the active one.
void ActivateAfter(HWND leaving);
// Forgets a window that is being destroyed: focus, capture, activation.
void ForgetFocusIn(HWND window);

// Dialogs (dialogs.cpp).
HWND CreateDialogWindow(const std::string &kind, LPCSTR caption, DWORD style, RECT client,
                        HWND owner, HINSTANCE instance, DLGPROC procedure);
// Sends WM_INITDIALOG and gives the first tab stop the focus if it answers so.
void InitializeDialog(HWND dialog);
// Runs the modal loop of a dialog made by CreateDialogWindow until it ends,
// with its owner disabled, and destroys it; answers EndDialog's result.
int16_t RunModalDialog(HWND dialog);
// Moves the focus to a control as the dialog manager does (the first tab
// stop, Tab, Shift+Tab, a mnemonic): an edit field gets all its text
// selected first, and the default look follows the focus. A focus that
// moves by a click or by the program's SetFocus leaves the look where it
// was, as on the platform.
void DialogSetFocus(HWND control);
// Puts the default push button's look on the focus when it is a push
// button, else back on the template's default.
void UpdateDefaultLook(HWND newFocus);
// lParam of the keyboard message for event: the repeat count and the
// modifier keys held (see control_class.h).
inline LPARAM KeyParameter(const InputEvent &event)
{
    return 1 | (event.modifiers.shift ? kKeyShiftHeld : 0) |
           (event.modifiers.control ? kKeyControlHeld : 0) |
           (event.modifiers.alt ? kKeyAltHeld : 0);
}

// F6 between the help window and the window that asked for help
// (help.cpp); answers false, leaving the key alone, while there is no help
// window.
bool SwitchHelpWindow();

// The dialog's keyboard rules (dialog_keyboard.cpp).
void DialogKey(Window &dialog, HWND target, const InputEvent &event);
// The key of a control's mnemonic where the dialog manager acts on it
// while it is enabled: a visible push button or label (DLGC_STATIC) whose
// text marks one; 0 otherwise.
char MnemonicOf(HWND control);
// The control a label's mnemonic gives the focus: the next visible tab
// stop after it in the dialog's order, wrapping; 0 for none. Now: of the
// enabled ones, as a key press finds it. OnceEnabled: as if every control
// were enabled, which is how a label and its control belong together
// while the dialog disables and enables them.
enum class Reach { Now, OnceEnabled };
HWND MnemonicTarget(const Window &dialog, HWND label, Reach reach);

// Posted messages (input.cpp).
void DispatchPostedMessages();

// The platform's own classes: all of them (desktop.cpp), the push button,
// group box, static text and icon (buttons.cpp), the dialog (dialogs.cpp).
void RegisterPlatformClasses();
void RegisterPushButtonAndStaticClasses();
void RegisterDialogClass();

// What a control shows, from its class's DescribeProc.
ControlView DescribeControl(HWND window);

// Frees every loaded module (modules.cpp).
void FreeAllModules();

// A dialog's first enabled, visible control with a tab stop, or 0.
HWND FirstTabStop(HWND dialog);

// Lower-cases an ASCII text.
std::string Lower(const std::string &text);

// Timers (timers.cpp). The window manager's own timer for window, with
// an action in place of WM_TIMER; setting it again restarts it.
void SetSystemTimer(HWND window, UINT id, uint32_t elapse, std::function<void()> action);
void KillSystemTimer(HWND window, UINT id);
// Forgets every timer of a window that is being destroyed.
void ForgetTimersOf(HWND window);

// Scroll bars (scroll_bars.cpp).
// What a window's own bars take from its client area: right and bottom.
struct ScrollBarInsets {
    int16_t right = 0;
    int16_t bottom = 0;
};
ScrollBarInsets ScrollBarInsetsOf(const Window &window);
// A press at a screen point on one of the window's own bars starts
// tracking it; answers whether it was on one.
bool PressOnOwnScrollBar(Window &window, int16_t x, int16_t y);
// A press on a SCROLLBAR control, at a screen point.
void PressOnScrollBarControl(HWND control, int16_t x, int16_t y);
// While a press is held on a bar, the pointer's moves and its release
// are the bar's: answers whether the event was taken.
bool TrackScrollBarPointer(const InputEvent &event);
// Ends the tracking of a window that is being destroyed, silently.
void ForgetScrollTrackingOf(HWND window);
// A bar as drawn, in screen pixels.
ScrollBarView ViewOfScrollBar(const Window &window, int16_t bar);
// Sends the bar's scroll message: to the window for its own bars, to the
// control's parent for SB_CTL, with the Win16 packing.
void SendScrollCode(HWND window, int16_t bar, WORD code, int16_t position);
// The SCROLLBAR class (controls/scroll_bar_control.cpp).
void RegisterScrollBarControl();
// Menus (menus.cpp). The menu of handle; a bad handle fails in the name of
// call. A window going takes its menu bar and system menu with it.
Menu &RequireMenu(HMENU handle, const char *call);
void DestroyMenusOf(Window &window);
// The system menu of a top-level window with WS_SYSMENU, made on first
// use; 0 for other windows.
HMENU SystemMenuOf(Window &window);

// Their geometry (menu_layout.cpp), in screen pixels. The menu bar's
// height in a top-level window's non-client area: kMenuBarHeight with a
// menu, else 0.
int16_t MenuBarHeight(const Window &window);
RECT MenuBarScreenRect(const Window &window);
// The bar's items, one rectangle each, from the bar's left.
std::vector<RECT> MenuBarItemRects(const Window &window);
// The system menu box at the caption's left; empty without WS_SYSMENU.
RECT SystemMenuBoxRect(const Window &window);
// An item's text before the "\t", and the shortcut's after it.
std::string MenuLabel(const std::string &text);
std::string MenuShortcut(const std::string &text);
// A popup dropped from (left, top), kept on the screen: its rectangle and
// each item's.
struct PopupLayout {
    RECT rect{};
    std::vector<RECT> items;
};
PopupLayout LayOutPopup(const Menu &menu, int16_t left, int16_t top);

// Menu mode (menu_mode.cpp): WM_SYSCOMMAND's SC_KEYMENU (lParam the
// character, 0 for none) and SC_MOUSEMENU (lParam the point) as
// DefWindowProc handles them for a top-level window: a modal loop that
// ends when an item is chosen or the menus are left; the command goes to
// the window after the loop. The open popups' layouts, for the snapshot.
void RunMenuMode(HWND window, WPARAM command, LPARAM lParam);
// Whether a key comes as WM_SYSKEYDOWN and WM_SYSKEYUP: with Alt held, and
// Alt and F10 themselves.
inline bool IsSystemKey(const InputEvent &event)
{
    return event.modifiers.alt || event.key == VK_MENU || event.key == VK_F10;
}
PopupLayout LayOutOpenPopup(const OpenPopup &popup);
// The snapshot's menus (menu_snapshot.cpp): a top-level window's menu bar
// and system menu box in its view, and a view of kind "menu" for each
// popup open in menu mode, added above every window.
void AddMenuBarView(const Window &window, WindowView &view);
void AddOpenPopupViews(std::vector<WindowView> &windows);

} // namespace win16::detail
