// What the window and dialog tests share: a clean desktop for every test,
// a journal of the messages they watch, a dialog procedure that a test
// steers with a lambda, the tests' own dialog templates, a "probe" window
// class that notes what reaches it, host windows, and snapshots taken while
// a dialog waits.
#pragma once

#include <win16.h>
#include <win16/control_class.h>
#include <win16/desktop.h>
#include <win16/module_resources.h>
#include <win16/scripted_input.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Control ids of the tests' templates.
enum : int16_t {
    kFirstEdit = 101,
    kSecondEdit = 102,
    kApply = 103,
    kHiddenButton = 104,
    kDisabledButton = 105,
    kList = 201,
    kFakeSlider = 202,
    kProbeControl = 301,
};

// "FIELDS", caption "Fields Dialog": OK (default), Cancel, "&First:" and
// edit kFirstEdit, "&Second:" and edit kSecondEdit, "&Apply", a hidden and
// a disabled tab stop, and a group box "&Group" last. "MS Sans Serif" 8.
// "PLAIN", caption "Plain Dialog": no font of its own; OK at 10, 10, 40, 14.
// "INNER", caption "Inner Dialog": OK and Cancel.
// "LONE", caption "Lone Dialog": an edit field and OK, no Cancel.
// "LISTS", caption "Lists Dialog": list box kList, fake slider kFakeSlider, OK.
// "BROKEN": a control of a class nobody registered.
// "PROBES", caption "Probe Dialog": probe kProbeControl (a tab stop), OK.
extern const char *const kFieldsCaption;
// The templates and strings, as a module hands them over.
const ModuleResources &TestResources();

// Strings of the tests' instance: 1 "Hello", 2 "A longer string of text".
constexpr UINT kHelloString = 1;
constexpr UINT kLongString = 2;

// What the tests watch, in the order it came: "command <id> <code> from
// <id>" for every WM_COMMAND the test dialog procedure gets, the probe
// class's notes, and whatever a test adds.
extern std::vector<std::string> journal;
void Note(const std::string &entry);
// The journal's entries that contain part.
std::vector<std::string> Matching(const std::string &part);

// A window's name in the journal: a child's control id, a top-level
// window's text, "none" for 0.
std::string Name(HWND window);

// The tests' dialog procedure. It notes every WM_COMMAND, then hands the
// message to dialogHook when one is set; without one it answers TRUE to
// WM_INITDIALOG and ends the dialog with the id of IDOK and IDCANCEL.
using DialogHook = std::function<BOOL(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)>;
extern DialogHook dialogHook;
BOOL TestDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// What TestDialogProc does without a hook.
BOOL DefaultTestDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The class "probe": notes "setfocus <name> old <name>", "killfocus <name>
// new <name>", "destroy <name>" and mouse messages as "<message> <name>
// <x>,<y>" in client coordinates; answers WM_GETDLGCODE from probeCodes
// (by control id); runs probeReactions[{id, message}] after noting.
extern std::map<int16_t, WORD> probeCodes;
extern std::map<std::pair<int16_t, UINT>, std::function<void(HWND)>> probeReactions;

// A host window's clicks run hostClick, after the window notes
// "<title> lbuttondown <x>,<y>".
extern std::function<void(HWND host)> hostClick;

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A host top-level window of the given task.
    HWND CreateHost(const char *title, RECT rect, uint16_t task);
    // A probe child (or top-level window when parent is 0).
    HWND CreateProbe(HWND parent, int16_t id, RECT rect, DWORD extraStyle = 0);
    // The window rectangle's centre, in screen pixels.
    static POINT CentreOf(HWND window);
    // The snapshot's view of a window, searched through every window.
    static const win16::WindowView *Find(const win16::Snapshot &snapshot, HWND window);

    HINSTANCE instance_ = 0; // the tests' own, with their templates and strings
};

// A host window "Host" of task 1, over which FIELDS is run to take
// snapshots while it waits.
class SnapshotTest : public DesktopTest {
protected:
    void SetUp() override;

    // The snapshot taken while FIELDS (of instance) waits, after prepare.
    win16::Snapshot WhileFieldsWaits(HINSTANCE instance, std::function<void()> prepare = nullptr);

    HWND host_ = 0;
};

// Feeds one event into the machine.
void Press(int16_t x, int16_t y); // button down and up
void KeyPress(uint16_t key, win16::Modifiers modifiers = {});
void Move(int16_t x, int16_t y);
