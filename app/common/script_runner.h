// The script language of the host programs (docs/script.md), run against
// one platform: sheethost on our stand-ins, sheethost.exe on Win32. The
// runner reads the lines, performs the host's verbs and prints; a driver
// supplies the host instances, its windows as the printing reads them, and
// the input verbs as its own input.
//
// The input verbs feed the modal loop that waits: the platform's loop,
// whenever it waits for input, asks Continue for more, which runs lines up
// to and including the next one that gave input. A `run` line blocks in
// the command's modal loops, which call Continue again: the runner is
// re-entered, a line at a time. On a platform where each host instance is
// a task of its own, a `run` in another instance's task hands the lines on
// to that task's loop (Driver::LineHandedOn).
#pragma once

#include "script_printing.h"
#include "script_words.h"

#include "sheet/host.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace script {

// A line's failure: the runner prefixes it with "script:LINE: ".
struct ScriptError {
    std::string message;
};

// The longest line a script may have, in bytes without its line end, and
// the most of a longer one that its error quotes.
inline constexpr size_t kMaxLineBytes = 1024;
inline constexpr size_t kQuotedStartBytes = 40;

// The largest script file, in bytes.
inline constexpr uint64_t kMaxScriptBytes = 1024 * 1024;

struct Line {
    size_t number = 0;
    std::string verb;
    std::vector<std::string> words; // after the verb
    std::string rest;               // the text after the verb and one blank
    size_t restColumn = 1;          // where rest starts in the line, in characters from 1
    bool overlong = false;          // longer than kMaxLineBytes: rest holds its start alone
    // A carriage return before the line's end: the file's lines end in CR
    // alone, which the reader does not take, and this one holds them all.
    bool strayCarriageReturn = false;
};
// Blank lines and those starting with '#' are left out.
std::vector<Line> ParseLines(const std::string &text);

// Reads the script file: a regular file of at most kMaxScriptBytes bytes.
// Answers its text, or nothing with the reason in error ("script FILE: is
// a pipe, not a regular file").
std::optional<std::string> ReadScriptFile(const std::filesystem::path &path, std::string &error);

// One host instance.
class Instance {
public:
    virtual ~Instance() = default;
    virtual sheet::Host &Host() = 0;
    virtual void OpenAddIn() = 0;
    virtual void CloseAddIn() = 0;
    // The add-in manager entry's answer, as the host's value text.
    virtual std::string AskManager(int16_t action) = 0;
    // Runs a registered command; answers why it could not, or nothing.
    virtual std::string RunCommand(const std::string &name) = 0;
    virtual void SetWindowSize(int width, int height) = 0;
    // Makes the instance's top window the active one, as a person's click
    // on it would: the topmost window its host window owns (its dialog, a
    // message box), or the host window itself.
    virtual void Activate() = 0;
    // The script changed the host's state (its zoom, cells, selection).
    virtual void Changed() = 0;
    // Its main window's toolbar as the platform's windows show it.
    virtual ShownToolbar Toolbar() = 0;
};

// A list box of the waiting dialog, for a click on one of its entries.
struct ListShown {
    int count = 0;
    int topIndex = 0;
    int visibleCount = 0;
};

// What the runner drives: one host program on its platform.
class Driver {
public:
    virtual ~Driver() = default;
    virtual Instance &FirstInstance() = 0;
    virtual Instance &SecondInstance() = 0; // opened on first use
    // Whether the second instance is open: it closes by its window's
    // Close (Alt+F4), after which the lines act on the first again.
    virtual bool SecondInstanceOpen() = 0;
    virtual void SetScreenSize(int width, int height) = 0;

    // The settings file as the platform reads it; nothing when there is none.
    virtual std::optional<std::string> SettingsText() = 0;
    // The top window, as `print controls` shows it; its rectangle, and
    // the screen's size.
    virtual std::optional<ShownWindow> TopWindow() = 0;
    virtual std::optional<ScreenRect> TopWindowRect() = 0;
    virtual std::pair<int, int> ScreenSize() = 0;
    // The menus in use, as `print menu` shows them; nothing outside menu
    // mode.
    virtual std::optional<ShownMenus> Menus() = 0;

    // The last request the add-in made of the platform's help, if any.
    virtual std::optional<HelpAsked> LastHelp() = 0;

    // The caption of the dialog (or message box) that waits for input.
    virtual std::optional<std::string> WaitingDialog() = 0;
    // Whether it has the control, and whether a person could reach it.
    enum class ControlPresence { Absent, Hidden, Shown };
    virtual ControlPresence WaitingDialogControl(int16_t id) = 0;
    // A list box of the waiting dialog, or nothing when the control is none.
    virtual std::optional<ListShown> ListOf(int16_t id) = 0;

    // The input verbs, as the platform's own input. Each goes to the
    // dialog that waits, or, at the top level, to the host's window.
    virtual void Key(const KeyPress &press) = 0;
    virtual void Type(const std::string &text) = 0;
    virtual void Click(int16_t id, bool twice) = 0;
    virtual void ClickEntry(int16_t id, int index, bool twice) = 0;
    virtual void DragSlider(int16_t id, int value) = 0;
    virtual void MovePointer(int x, int y) = 0;
    virtual void ClickAt(int x, int y) = 0;
    // The left button pressed at a screen point and held, and released at
    // one; a MovePointer between them moves it held, as a drag.
    virtual void PressAt(int x, int y) = 0;
    virtual void ReleaseAt(int x, int y) = 0;
    // The wheel turned with the pointer at a screen point; delta in the
    // platform's units, WHEEL_DELTA (120) a notch, positive away from the
    // person.
    // With control, Ctrl is held as the wheel turns.
    virtual void Wheel(int x, int y, int delta, bool control) = 0;
    // Input given at the top level, when no modal loop takes it: the
    // platform handles it all before the next line.
    virtual void Settle() = 0;
    // Whether the line just run left the following ones to another task's
    // modal loop: a command run in an instance whose task is not the one
    // that waits, and whose dialog now waits there. The loop that waits
    // then goes back to its wait, as after input.
    virtual bool LineHandedOn() { return false; }

    // For a line that waits for what the platform's timers do while the
    // button is held (a scroll bar's repeat): lets them run on, on the
    // stand-ins up to the next one due, on Win32 in the platform's own
    // loop, which the lines then give back to. Answers false when nothing
    // held runs a timer.
    virtual bool LetTimersRun() = 0;

    // Saves a picture of the screen as a PNG file; a platform that draws
    // no pixels of its own throws ScriptError.
    virtual void Picture(const std::string &path) = 0;
};

class Runner {
public:
    // The script's text is read as UTF-8, or as Windows-1252 when it is not
    // UTF-8; what the machine is given and prints is converted at this edge.
    Runner(const std::string &text, Driver &driver, std::ostream &out);

    // Runs the lines at the top level; answers the failure, if any.
    std::optional<std::string> Run();

    // For a modal loop that waits: runs lines until one gives input.
    // Answers false when there is none to give: the script has failed, or
    // ended while the dialog waits, which fails it ("script:END: ..."); the
    // platform then ends its modal loops.
    bool Continue();
    // For a loop of the platform's own that tracks a held button at the
    // top level (a scroll bar's): as Continue, but a script that ends there
    // has simply ended, as it would at the top level.
    bool ContinueHolding();
    const std::optional<std::string> &Failure() const { return failure_; }
    // The number of the line that ran last, for a platform's timeout.
    size_t LastLine() const { return lastLine_; }

private:
    friend struct VerbLines; // what each verb does, script_verbs.cpp

    bool Continue(bool endFails);
    // The failure of a script that ended while a loop waits for input.
    std::string EndedWhileWaiting();
    void Execute(const Line &line);
    // The line just run waits on: it is the next to run again. Answers
    // whether it was.
    bool RunAgainIfWaiting();
    void Perform(const Line &line);

    std::vector<Line> lines_;
    size_t next_ = 0;
    size_t lastLine_ = 0;
    Driver &driver_;
    std::ostream &out_;
    // The instance the lines act on, by number, and that instance.
    int target_ = 1;
    Instance &Target();
    // Whether `press-at` holds the left button down, until `release-at`.
    bool buttonHeld_ = false;
    // The line just run waits on: it runs again once the platform has let
    // its timers run.
    bool again_ = false;
    std::optional<std::string> failure_;
};

} // namespace script
