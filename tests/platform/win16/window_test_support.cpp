/*
 * Drives the window system with made-up input and records what its windows hear as short texts in
 * one shared journal, which the tests compare with the expected sequence. SetUp brings the
 * desktop, the journal and the hooks back to a known state and registers the dialogs and the
 * "probe" class, so it must run before a test creates windows. Press, KeyPress and Move turn into
 * input events; the window procedures they reach write to the journal first and then call whatever
 * the test has hooked in.
 */
#include "window_test_support.h"
#include "support/notification_names.h"

#include <string>

using namespace win16;

const char *const kFieldsCaption = "Fields Dialog";

std::vector<std::string> journal;
// When set, this replaces DefaultTestDialog entirely, so a hook has to handle WM_INITDIALOG and
// the closing by OK or Cancel itself.
DialogHook dialogHook;
// Answers to WM_GETDLGCODE by control id; a probe without an entry answers 0.
std::map<int16_t, WORD> probeCodes;
// Keyed by control id and message. Top-level probes created with id 0 share their entries, and
// only messages that ProbeProc notes can trigger a reaction.
std::map<std::pair<int16_t, UINT>, std::function<void(HWND)>> probeReactions;
std::function<void(HWND host)> hostClick;

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
// Includes WS_VISIBLE, which is why the hidden button in the fields dialog spells out its style
// instead of using this or kPush.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kPush = kChild | WS_TABSTOP | BS_PUSHBUTTON;
constexpr DWORD kDefault = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kLabel = kChild | WS_GROUP | SS_LEFT;
constexpr DWORD kField = kChild | WS_BORDER | WS_TABSTOP | ES_LEFT;

// clang-format off
const DialogItem fieldsItems[] = {
    {"button", IDOK,            kDefault,                       127, 6,  54, 14, "OK"},
    {"button", IDCANCEL,        kPush,                          127, 24, 54, 14, "Cancel"},
    {"static", -1,              kLabel,                         6,   8,  40, 8,  "&First:"},
    {"edit",   kFirstEdit,      kField,                         50,  6,  60, 12, ""},
    {"static", -1,              kLabel,                         6,   24, 40, 8,  "&Second:"},
    {"edit",   kSecondEdit,     kField,                         50,  22, 60, 12, ""},
    {"button", kApply,          kPush,                          127, 42, 54, 14, "&Apply"},
    {"button", kHiddenButton,   WS_CHILD | WS_TABSTOP,          127, 60, 54, 14, "&Hidden"},
    {"button", kDisabledButton, kPush | WS_DISABLED,            127, 78, 54, 14, "&Disabled"},
    {"button", -1,              kChild | BS_GROUPBOX,           2,   0,  116, 40, "&Group"},
};
const DialogItem plainItems[] = {
    {"button", IDOK,            kDefault,                       10,  10, 40, 14, "OK"},
};
const DialogItem innerItems[] = {
    {"button", IDOK,            kDefault,                       10,  10, 40, 14, "OK"},
    {"button", IDCANCEL,        kPush,                          60,  10, 40, 14, "Cancel"},
};
const DialogItem loneItems[] = {
    {"edit",   kFirstEdit,      kField,                         10,  10, 60, 12, ""},
    {"button", IDOK,            kDefault,                       80,  10, 40, 14, "OK"},
};
// LBS_NOINTEGRALHEIGHT keeps the list box at the height given here instead of shrinking it to
// whole lines. SetUp registers only "probe", so the "fakeslider" class has to exist before LISTS
// is opened.
const DialogItem listsItems[] = {
    {"listbox", kList,          kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY |
                                LBS_NOINTEGRALHEIGHT,           8,   8,  40, 41, ""},
    {"fakeslider", kFakeSlider, kChild | WS_TABSTOP,            60,  8,  100, 15, ""},
    {"button", IDOK,            kDefault,                       60,  40, 40, 14, "OK"},
};
const DialogItem probesItems[] = {
    {"probe",  kProbeControl,   kChild | WS_TABSTOP,            10,  10, 40, 14, ""},
    {"button", IDOK,            kDefault,                       60,  10, 40, 14, "OK"},
};
// The first control is valid and the second names an unknown class, so creation fails when part of
// the dialog already exists.
const DialogItem brokenItems[] = {
    {"button",  IDOK,           kDefault,                       10,  10, 40, 14, "OK"},
    {"nosuchclass", 300,        kChild,                         10,  30, 40, 14, ""},
};

// The last number of a row is the length of its item array and is kept by hand: an item added
// above is not seen until the count is raised. DS_SETFONT goes together with a font size and name;
// PLAIN has neither.
const DialogTemplate dialogs[] = {
    {"FIELDS", kDialogStyle, 10, 20, 189, 100, kFieldsCaption, 8, "MS Sans Serif", fieldsItems, 10},
    {"PLAIN",  WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 100, 50, "Plain Dialog", 0, nullptr,
     plainItems, 1},
    {"INNER",  kDialogStyle, 20, 20, 110, 30, "Inner Dialog", 8, "MS Sans Serif", innerItems, 2},
    {"LONE",   kDialogStyle, 0, 0, 130, 30, "Lone Dialog", 8, "MS Sans Serif", loneItems, 2},
    {"LISTS",  kDialogStyle, 0, 0, 170, 60, "Lists Dialog", 8, "MS Sans Serif", listsItems, 3},
    {"BROKEN", kDialogStyle, 0, 0, 60, 60, "Broken Dialog", 8, "MS Sans Serif", brokenItems, 2},
    {"PROBES", kDialogStyle, 0, 0, 110, 30, "Probe Dialog", 8, "MS Sans Serif", probesItems, 2},
};
// clang-format on

const StringResource strings[] = {
    {kHelloString, "Hello"},
    {kLongString, "A longer string of text"},
};

// The 7 and the 2 count the templates and the strings, and must follow when either table grows.
const ModuleResources resources = {dialogs, 7, strings, 2};

std::string MouseName(UINT message)
{
    switch (message) {
    case WM_LBUTTONDOWN:
        return "lbuttondown";
    case WM_LBUTTONUP:
        return "lbuttonup";
    case WM_LBUTTONDBLCLK:
        return "lbuttondblclk";
    default:
        return "mousemove";
    }
}

// The words are read as signed, because a window with the capture also gets positions to the left
// of or above its client area: a low word of 0xFFFB is -5, not 65531.
std::string Position(LPARAM lParam)
{
    return std::to_string(static_cast<int16_t>(LOWORD(lParam))) + "," +
           std::to_string(static_cast<int16_t>(HIWORD(lParam)));
}

// Notes the message, then runs the test's reaction, so that whatever a reaction sets off is
// journaled after its cause. Cases that break end in the reaction lookup and answer 0;
// WM_GETDLGCODE and unlisted messages return before it.
LRESULT ProbeProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    int16_t id = GetDlgCtrlID(window);
    switch (message) {
    case WM_SETFOCUS:
        Note("setfocus " + Name(window) + " old " + Name(wParam));
        break;
    case WM_KILLFOCUS:
        Note("killfocus " + Name(window) + " new " + Name(wParam));
        break;
    case WM_DESTROY:
        Note("destroy " + Name(window));
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        Note(MouseName(message) + " " + Name(window) + " " + Position(lParam));
        break;
    case WM_KEYDOWN:
        Note("keydown " + Name(window) + " " + std::to_string(wParam));
        break;
    case WM_CHAR:
        Note("char " + Name(window) + " " + std::string(1, static_cast<char>(wParam)));
        break;
    case WM_GETDLGCODE: {
        auto code = probeCodes.find(id);
        return code == probeCodes.end() ? 0 : code->second;
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
    // A reaction may destroy the window, as nothing here uses the handle afterwards. It must not
    // erase its own entry, since that would destroy the function while it runs.
    auto reaction = probeReactions.find({id, message});
    if (reaction != probeReactions.end()) {
        reaction->second(window);
    }
    return 0;
}

// Puts the window name before the message, the other way round from ProbeProc, so "First
// lbuttondown 96,78" is a host and "lbuttondown probe 50,150" a probe. The release of the button
// is not noted.
LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONDOWN) {
        Note(Name(window) + " lbuttondown " + Position(lParam));
        if (hostClick) {
            hostClick(window);
        }
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

InputEvent EventOf(InputEvent::Kind kind)
{
    InputEvent event;
    event.kind = kind;
    return event;
}

} // namespace

const ModuleResources &TestResources()
{
    return resources;
}

void Note(const std::string &entry)
{
    journal.push_back(entry);
}

// Matches any part of an entry and keeps the journal's order, so "lbuttondown" finds the entries
// of hosts and probes alike.
std::vector<std::string> Matching(const std::string &part)
{
    std::vector<std::string> found;
    for (const std::string &entry : journal) {
        if (entry.find(part) != std::string::npos) {
            found.push_back(entry);
        }
    }
    return found;
}

std::string Name(HWND window)
{
    if (window == 0) {
        return "none";
    }
    // Has to precede the style query, which is fatal for a stale handle. Children are named by id
    // and other windows by their text, cut to 63 characters.
    if (!IsWindow(window)) {
        return "stale";
    }
    if (GetWindowStyle(window) & WS_CHILD) {
        return std::to_string(GetDlgCtrlID(window));
    }
    char text[64];
    GetWindowText(window, text, sizeof text);
    return text;
}

BOOL DefaultTestDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(dialog, static_cast<int16_t>(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        HWND from = LOWORD(lParam);
        // The id is shown signed, so a control with id -1 appears as -1 and not as 65535. The low
        // word of lParam is the control's handle and the high word its notification code. The
        // entry is made before the hook runs, so a hook cannot suppress it.
        Note("command " + std::to_string(static_cast<int16_t>(wParam)) + " " +
             NotificationName(HIWORD(lParam)) + " from " + (from == 0 ? "none" : Name(from)));
    }
    if (dialogHook) {
        return dialogHook(dialog, message, wParam, lParam);
    }
    return DefaultTestDialog(dialog, message, wParam, lParam);
}

void DesktopTest::SetUp()
{
    // The reset comes before the journal is cleared, so anything noted while old windows go is
    // wiped too. The hooks are emptied because they may refer to locals of the test before.
    ResetDesktop();
    journal.clear();
    dialogHook = nullptr;
    probeCodes.clear();
    probeReactions.clear();
    hostClick = nullptr;
    instance_ = NewInstanceHandle("tests");
    ASSERT_TRUE(RegisterModuleResources(instance_, &resources));
    RegisterControlClass("probe", ProbeProc, nullptr);
}

void DesktopTest::TearDown()
{
    SetInputSource(nullptr);
    ResetDesktop();
}

HWND DesktopTest::CreateHost(const char *title, RECT rect, uint16_t task)
{
    return CreateTopLevelWindow("host", title, rect, HostProc, task);
}

HWND DesktopTest::CreateProbe(HWND parent, int16_t id, RECT rect, DWORD extraStyle)
{
    // Any parent makes the probe a child with an empty text, known by its id; without one it is a
    // popup with the text "probe". The rectangle is turned into a size, so {10, 20, 50, 40}
    // becomes 40 by 20 at 10, 20 in the parent's client area.
    DWORD style = WS_VISIBLE | extraStyle | (parent != 0 ? WS_CHILD : WS_POPUP);
    return CreateWindow("probe", parent != 0 ? "" : "probe", style, rect.left, rect.top,
                        static_cast<int16_t>(rect.right - rect.left),
                        static_cast<int16_t>(rect.bottom - rect.top), parent, static_cast<WORD>(id),
                        instance_, nullptr);
}

// In screen coordinates, as Press expects them. The sums are formed as int, so they do not wrap at
// 16 bits before they are halved.
POINT DesktopTest::CentreOf(HWND window)
{
    RECT rect;
    GetWindowRect(window, &rect);
    return {static_cast<int16_t>((rect.left + rect.right) / 2),
            static_cast<int16_t>((rect.top + rect.bottom) / 2)};
}

void SnapshotTest::SetUp()
{
    DesktopTest::SetUp();
    host_ = CreateHost("Host", {0, 0, 800, 600}, 1);
}

// DialogBox does not return until the dialog has ended, so the snapshot is taken by a step of the
// script while the dialog waits, after the caller's preparation. Escape then cancels the dialog; a
// dialogHook set by the test must still let that end it.
Snapshot SnapshotTest::WhileFieldsWaits(HINSTANCE instance, std::function<void()> prepare)
{
    Snapshot taken;
    ScriptedInput script;
    script
        .Run([&] {
            if (prepare) {
                prepare();
            }
            taken = TakeSnapshot();
        })
        .Key(VK_ESCAPE);
    EXPECT_TRUE(RunScripted(script, [&] { DialogBox(instance, "FIELDS", host_, TestDialogProc); }));
    return taken;
}

namespace {

// Searches depth first, a view before its children. The result points into the given views, so the
// snapshot must outlive it.
const WindowView *FindIn(const std::vector<WindowView> &views, HWND window)
{
    for (const WindowView &view : views) {
        if (view.handle == window) {
            return &view;
        }
        if (const WindowView *found = FindIn(view.children, window)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

const WindowView *DesktopTest::Find(const Snapshot &snapshot, HWND window)
{
    return FindIn(snapshot.windows, window);
}

void Press(int16_t x, int16_t y)
{
    InputEvent down = EventOf(InputEvent::Kind::ButtonDown);
    down.x = x;
    down.y = y;
    DispatchInput(down);
    // The release copies the press, so both have the same position and go through separate
    // dispatches.
    InputEvent up = down;
    up.kind = InputEvent::Kind::ButtonUp;
    DispatchInput(up);
}

void KeyPress(uint16_t key, Modifiers modifiers)
{
    InputEvent down = EventOf(InputEvent::Kind::KeyDown);
    down.key = key;
    // The modifiers travel as flags with the key, on press and release alike; no separate events
    // for Shift, Control or Alt are sent.
    down.modifiers = modifiers;
    DispatchInput(down);
    InputEvent up = down;
    up.kind = InputEvent::Kind::KeyUp;
    DispatchInput(up);
}

void Move(int16_t x, int16_t y)
{
    InputEvent move = EventOf(InputEvent::Kind::PointerMove);
    move.x = x;
    move.y = y;
    DispatchInput(move);
}
