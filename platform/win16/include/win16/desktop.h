// The desktop: the machine's side of the window manager, for the host
// program, its front end and the tests: the screen and the pointer, input
// fed in as a person gives it, the modal loop's source of input, a snapshot
// of what is on the screen, beeps, help requests, and loading modules.
//
// One thread owns the machine: every call here and every Win16 call runs on
// it. A modal loop (DialogBox, MessageBox) takes its input from the current
// InputSource and dispatches it to whichever window it is for, also to
// windows of other tasks, as the platform's cooperative multitasking did.
#pragma once

#include <win16.h>
#include <win16/control_class.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win16 {

// The screen, in pixels; GetSystemMetrics answers it.
void SetScreenSize(int16_t width, int16_t height);

// Input as a person gives it. Positions are in screen pixels.
struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

struct InputEvent {
    enum class Kind {
        PointerMove,
        ButtonDown, // the left button
        ButtonUp,
        DoubleClick, // a second press of the left button, close after the first
        KeyDown,     // key: a virtual key code
        KeyUp,
        Character, // character: a typed character
        Wheel,     // delta: the wheel's turn, to the window under the pointer
        Quit,      // the machine is stopping: every modal loop ends with IDCANCEL
        // No input came before the next timer was due: the timers that are
        // due fire (a source's way of ending its wait at a timer).
        Timer,
    };
    Kind kind = Kind::PointerMove;
    int16_t x = 0;
    int16_t y = 0;
    uint16_t key = 0;
    char character = 0;
    int16_t delta = 0;
    Modifiers modifiers;
};

// Feeds one event into the machine at once: moves the pointer, finds the
// window under it or the one with the focus, and dispatches.
void DispatchInput(const InputEvent &event);

// Where modal loops wait for input. Next blocks until there is an event;
// a source that can give no more never returns (a scripted source fails the
// test instead, naming the dialog that waits). A source that keeps time
// waits no longer than MillisecondsToNextTimer and then answers a Timer
// event.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual InputEvent Next() = 0;
};
void SetInputSource(InputSource *source);

// The window a modal loop is waiting in, or 0; its caption names it.
HWND ActiveModalWindow();
// Whether that loop's dialog has ended while the loop waited: another
// task's loop, run on top of it, took the input that ended it. The loop
// returns at its next turn, as its own task would have gone on at once;
// an input source may end its wait with a Timer event instead of input.
bool ModalLoopEnded();

// An item of a menu bar or popup as it is shown, in screen pixels.
struct MenuItemView {
    std::string text;     // the label, with "&" before its mnemonic, without the shortcut
    std::string shortcut; // what follows the "\t": "Alt+F4"; empty for none
    char mnemonic = 0;    // MnemonicKey of the label
    RECT rect{};
    UINT id = 0; // the command; 0 for separators and items that open a popup
    bool separator = false;
    bool enabled = true; // neither MF_GRAYED nor MF_DISABLED: it can be chosen
    bool grayed = false; // MF_GRAYED: drawn gray
    bool checked = false;
    bool highlighted = false;
    bool popup = false; // opens a popup (a submenu, in a popup)
    bool open = false;  // its popup is open
};

// A snapshot of everything on the screen: every visible top-level window,
// lowest first, with its children in template order. A control's own part
// (pressed, caret, entries, slider) is the ControlView its class describes;
// the snapshot also says what a front end would otherwise work out from
// classes, styles and texts, by the window manager's own rules.
struct WindowView : ControlView {
    HWND handle = 0;
    std::string className;
    std::string text;
    int16_t id = 0;
    DWORD style = 0;
    RECT rect{};    // in screen pixels
    RECT client{};  // the client area, in screen pixels: inside the frame and caption
    RECT caption{}; // top-level windows: the caption bar, in screen pixels; empty without one
    bool enabled = true;
    bool focused = false;
    bool isDefault = false; // the default push button
    bool threeD = false;    // top-level windows: drawn with the 3-D look
    bool modal = false;     // top-level windows: a modal loop waits in it
    bool active = false;    // top-level windows: the one that takes the keyboard
    // Top-level windows: "dialog", "messagebox", "help", or the host's own.
    // Controls: ControlKind of their class and style.
    std::string kind;
    // The key of the control's own mnemonic, where the dialog manager acts
    // on it (push buttons and labels, while enabled); 0 for none.
    char mnemonic = 0;
    // Statics with SS_NOPREFIX: the text is shown as it is, "&" and all.
    bool noPrefix = false;
    // Controls of a dialog: the label whose mnemonic gives this control the
    // focus (once both are enabled), and the group box it lies in; 0 for
    // none.
    HWND label = 0;
    HWND group = 0;
    // Sliders: the position written as the labels at the ends of its scale
    // write the range's ends ("150%" beside "10%" and "400%"); empty when
    // no such labels share its group box.
    std::string valueText;
    std::vector<WindowView> children;
    // The window's own scroll bars, at its right and bottom, and the
    // blank square where both meet (empty unless both are shown).
    ScrollBarView verticalBar;
    ScrollBarView horizontalBar;
    RECT scrollCorner{};

    // Menus. A top-level window with a menu bar: the bar's rectangle and
    // items (an item is highlighted in menu mode, open while its popup
    // is); with WS_SYSMENU, the system menu box at the caption's left and
    // whether it is highlighted or its menu open. Every popup open in menu
    // mode is a top-level view of its own, of kind "menu" and class
    // "#32768", above every window: its items, whether it is the system
    // menu (or one of its submenus), its menu handle and the window whose
    // menu it is (handle is 0: the platform's popup windows are not the
    // program's to use).
    RECT menuBarRect{};
    std::vector<MenuItemView> menuBar;
    RECT systemMenuBox{};
    bool systemMenuHighlighted = false;
    bool systemMenuOpen = false;
    std::vector<MenuItemView> menuItems;
    bool systemMenu = false;
    HMENU menu = 0;
    HWND menuWindow = 0;
};

// What kind of control a window of the class and style is: "push",
// "default-push", "group-box", "static-left", "static-centre",
// "static-right", "edit", "list", "combobox", "slider", "icon", "scrollbar"; "" for a class the
// platform knows no kind of.
std::string ControlKind(const std::string &className, DWORD style);

// The key a text's mnemonic is: the character after its first single "&"
// ("&&" stands for an ampersand itself), in upper case as the key names
// it; 0 when the text marks none.
char MnemonicKey(const std::string &text);

struct Snapshot {
    int16_t screenWidth = 0;
    int16_t screenHeight = 0;
    POINT pointer{};
    int beeps = 0;     // every MessageBeep since the machine started
    UINT lastBeep = 0; // the type of the last one
    std::vector<WindowView> windows;
};
Snapshot TakeSnapshot();

// A number that changes whenever anything the snapshot shows changes.
uint64_t ScreenVersion();

// Every MessageBeep so far, and every WinHelp request: file, command, data.
int BeepCount();
struct HelpRequest {
    std::string file;
    UINT command = 0;
    DWORD data = 0;
};
const std::vector<HelpRequest> &HelpRequests();

// Top-level windows of the host program itself: a window procedure, a
// kind for the snapshot ("host"), and the task the window belongs to.
// Dispatching to such a window first makes its task current, through the
// callback the host program gives, so that the add-in's calls reach the
// right host. extraStyle adds to its caption (WS_SYSMENU for a system
// menu).
HWND CreateTopLevelWindow(const std::string &kind, LPCSTR text, RECT rect, WNDPROC procedure,
                          uint16_t task, DWORD extraStyle = 0);
void SetTaskSwitchCallback(std::function<void(uint16_t task)> callback);

// Modules. LoadModule opens a shared object, gives it an instance handle
// and calls its initialisation entry (the object's ELF entry point) with
// it; FreeModule calls its WEP export and closes it. Errors come back as a
// text in `error`.
HINSTANCE LoadModule(const std::filesystem::path &path, std::string *error);
void FreeModule(HINSTANCE instance);
// An export by name, without regard to case, as the platform's modules
// kept their names in capitals; null when there is none.
void *GetModuleProc(HINSTANCE instance, const char *name);
// An instance handle for code linked into the program itself (the tests'
// static add-in), so that it can register resources as a module does.
HINSTANCE NewInstanceHandle(const std::string &name);

// For the 3-D controls library: while on, dialogs that DialogBox creates
// for the instance carry the 3-D look, and the snapshot says so.
void SetThreeDLook(HINSTANCE instance, bool on);
bool HasThreeDLook(HINSTANCE instance);

// Puts the desktop back as it started: no windows, no classes but the
// platform's own, no modules, no beeps, no help requests. For tests.
void ResetDesktop();

// The window manager's clock, in milliseconds: what timers are due by and
// GetTickCount answers. Without one of a test's own it is the machine's
// steady clock, counted from the first time it was read.
class Clock {
public:
    virtual ~Clock() = default;
    virtual uint64_t Now() = 0;
};
// A clock that stands still until the test moves it, so that a test
// waits for timer messages, never for time. It is the window manager's
// clock from its construction to its destruction, which puts back the
// one before.
class ManualClock : public Clock {
public:
    explicit ManualClock(uint64_t start = 0);
    ~ManualClock() override;
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;
    uint64_t Now() override;
    void Advance(uint64_t milliseconds);
    // Moves the clock to the time the next timer is due (not back, when
    // one is already due); answers false, leaving it, when no timer is set.
    bool AdvanceToNextTimer();

private:
    uint64_t now_;
    Clock *previous_;
};
uint64_t ClockNow();

// How long until the next timer is due, 0 when one is due now; none while
// no timer is set. Whoever waits for input waits no longer than this,
// then answers a Timer event.
std::optional<uint64_t> MillisecondsToNextTimer();
// Fires every timer that is due, each once, earliest first: WM_TIMER to
// its window, after any posted messages. What a Timer event does.
void DispatchDueTimers();

} // namespace win16
