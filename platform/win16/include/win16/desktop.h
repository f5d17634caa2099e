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
// test instead, naming the dialog that waits).
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual InputEvent Next() = 0;
};
void SetInputSource(InputSource *source);

// The window a modal loop is waiting in, or 0; its caption names it.
HWND ActiveModalWindow();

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
};

// What kind of control a window of the class and style is: "push",
// "default-push", "group-box", "static-left", "static-centre",
// "static-right", "edit", "list", "combobox", "slider", "icon"; "" for a class the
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
// right host.
HWND CreateTopLevelWindow(const std::string &kind, LPCSTR text, RECT rect, WNDPROC procedure,
                          uint16_t task);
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

} // namespace win16
