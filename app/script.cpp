/*
 * Runs a text script against a simulated machine, one line at a time, and stops at the first line
 * that fails. ParseLines cuts the text into numbered lines up front, then ScriptRunner performs
 * them. Lines are taken from one shared position by two readers: Run at the top level, and Next
 * whenever a modal loop asks for input while a command is still running. Input verbs turn into
 * events that wait in one of two queues, chosen by whether a dialog is open. A failure is kept as
 * text with its line number, ends open dialogs through Quit events and becomes the exit code 2.
 */
#include "script.h"

#include "code_page.h"
#include "host_frame.h"
#include "script_words.h"

#include "settings/settings_file.h"

#include <win16/atomic_file.h>
#include <win16/profile.h>
#include <win16/profile_file.h>
#include <win16/scripted_input.h>

#include <deque>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>
#include <variant>
#include <vector>

namespace sheethost {

namespace {

using Kind = win16::InputEvent::Kind;

// Thrown by the verbs for mistakes in the script. It does not derive from std::exception, so
// Execute needs a catch clause of its own for it; the line number is added there, not here.
struct ScriptError {
    std::string message;
};

// A script line kept in two forms: split into words for verbs with plain arguments, and as raw
// text for those whose blanks count (type, cell).
struct Line {
    size_t number = 0;
    std::string verb;
    std::vector<std::string> words; // after the verb
    std::string rest;               // the text after the verb and one blank
    size_t restColumn = 1;          // where rest starts in the line, in characters from 1
};

// Blank lines and lines whose first visible character is # are dropped but still counted, so an
// error names the line as an editor shows it.
std::vector<Line> ParseLines(const std::string &text)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    for (size_t number = 1; std::getline(in, raw); ++number) {
        // getline leaves the carriage return of a CRLF file in place; it would otherwise end up in
        // rest and be typed or stored in a cell.
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#') {
            continue;
        }
        Line line;
        line.number = number;
        std::istringstream words(raw.substr(start));
        words >> line.verb;
        size_t after = start + line.verb.size();
        // Just one blank after the verb is dropped; more of them belong to the text. "  type hi"
        // has start 2 and after 6, so rest is "hi" from byte 7 and restColumn is 8. With nothing
        // after the verb, rest stays empty.
        line.rest = after < raw.size() ? raw.substr(after + 1) : "";
        line.restColumn = PositionOf(raw, after + 1).column;
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A text of the machine, quoted, in UTF-8 as everything the script prints.
std::string Quoted(const std::string &text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
        }
        quoted += c;
    }
    // Escaping goes byte by byte on the code page text, and the whole is converted once at the
    // end.
    return CodePageToUtf8(quoted + "\"");
}

// Searches depth first, a child before its own children, so of two controls with the same id the
// first in that order wins. The window itself is not tested. The pointer leads into the tree
// passed in and is good only as long as that snapshot lives.
const win16::WindowView *FindChild(const win16::WindowView &window, int16_t id)
{
    for (const win16::WindowView &child : window.children) {
        if (child.id == id) {
            return &child;
        }
        if (const win16::WindowView *found = FindChild(child, id)) {
            return found;
        }
    }
    return nullptr;
}

// One control as one line without its line end. The flags default and pressed appear only when
// set, while enabled and focused are printed in either state; edit, listbox and slider add their
// own state at the end, such as entries=["A","B"] selected=0 top=0.
std::string DescribeControl(const win16::WindowView &control)
{
    std::ostringstream line;
    line << ControlIdName(control.id) << ' ' << control.className << ' ' << Quoted(control.text)
         << " enabled=" << (control.enabled ? "yes" : "no")
         << " focused=" << (control.focused ? "yes" : "no");
    if (control.isDefault) {
        line << " default=yes";
    }
    if (control.pressed) {
        line << " pressed=yes";
    }
    if (control.className == "edit") {
        line << " caret=" << control.caret << " selection=" << control.selectionStart << ".."
             << control.selectionEnd;
    } else if (control.className == "listbox") {
        line << " entries=[";
        for (size_t i = 0; i < control.entries.size(); ++i) {
            line << (i == 0 ? "" : ",") << Quoted(control.entries[i]);
        }
        line << "] selected=" << control.selected << " top=" << control.topIndex;
    } else if (control.className == "slider") {
        line << " position=" << control.position << " range=" << control.rangeMin << ".."
             << control.rangeMax;
    }
    return line.str();
}

// Prints each control before those inside it, without indentation, so nesting does not show. The
// window passed in gets no line itself.
void DescribeChildren(const win16::WindowView &window, std::ostream &out)
{
    for (const win16::WindowView &child : window.children) {
        out << DescribeControl(child) << '\n';
        DescribeChildren(child, out);
    }
}

// A single cell gives B2, a larger area its two corners, B2:C4.
std::string AreaName(const sheet::Area &area)
{
    std::string name = CellName(area.TopLeft());
    if (!area.IsCell()) {
        name += ":" + CellName({area.lastRow, area.lastColumn});
    }
    return name;
}

// Lines can nest. With the lines "run X", "type abc" and "print zoom", Run performs the first; if
// X opens a dialog, its loop calls Next, which performs "type abc" and hands out its events while
// "run X" has not yet returned. Once X is done, Run goes on with whichever line the dialog left
// unread.
class ScriptRunner : public win16::InputSource {
public:
    ScriptRunner(std::vector<Line> lines, Machine &machine, std::ostream &out)
        : lines_(std::move(lines)), machine_(machine), out_(out), target_(&machine.FirstFrame())
    {
    }

    // Runs the lines at the top level; a command's modal loop takes those
    // after it through Next. Answers the failure, if any.
    std::optional<std::string> Run()
    {
        while (!failure_ && next_ < lines_.size()) {
            // The position moves on before the line is performed, so a Next called from inside it
            // starts at the following line. The reference stays good throughout, as lines_ is not
            // changed after construction.
            const Line &line = lines_[next_++];
            Execute(line);
            // Input given at the top level goes in at once; it may start a
            // command whose loop reads the following lines.
            while (!failure_ && !topLevel_.empty()) {
                // HandleInput may come back only after a whole dialog has run. If a line read by
                // that dialog fails, the loop condition drops the events still queued here.
                win16::InputEvent event = topLevel_.front();
                topLevel_.pop_front();
                machine_.HandleInput(event);
            }
        }
        return failure_;
    }

    // Called by a modal loop that wants its next event. Lines such as print queue nothing for the
    // dialog, so lines are performed until one does, the script ends or one fails.
    win16::InputEvent Next() override
    {
        while (pending_.empty()) {
            // Running out of lines with a dialog still open is a failure of its own, under END
            // instead of a number. The test of failure_ keeps this message from replacing an
            // earlier one when further loops ask again.
            if (!failure_ && next_ >= lines_.size()) {
                HWND dialog = win16::ActiveModalWindow();
                failure_ = "script:END: the script ended while " + Quoted(WindowText(dialog)) +
                           " waits for input";
            }
            if (failure_) {
                // Every modal loop ends, and the commands return.
                win16::InputEvent quit;
                // failure_ is not cleared, so each later call with nothing pending answers Quit
                // too, which lets dialogs nested in one another end in turn.
                quit.kind = Kind::Quit;
                return quit;
            }
            // This may come back into Next, when the line starts a command with a dialog of its
            // own.
            Execute(lines_[next_++]);
        }
        win16::InputEvent event = pending_.front();
        pending_.pop_front();
        return event;
    }

private:
    // The text is in the machine's code page, so callers pass it through Quoted before it is
    // shown. The buffer starts empty and holds at most 255 characters and the ending zero; a
    // longer title is cut.
    static std::string WindowText(HWND window)
    {
        char text[256] = "";
        GetWindowText(window, text, sizeof text);
        return text;
    }

    // Errors stop here and become failure_. Next calls this from within a dialog's loop, and an
    // exception let through would unwind that loop and the command around it instead of ending
    // them by Quit.
    void Execute(const Line &line)
    {
        try {
            Perform(line);
        } catch (const ScriptError &error) {
            failure_ = "script:" + std::to_string(line.number) + ": " + error.message;
        } catch (const std::exception &error) {
            failure_ = "script:" + std::to_string(line.number) + ": " + error.what();
        }
    }

    // Counts words exactly, so a surplus word is an error as much as a lacking one.
    static void Need(const Line &line, size_t count, const char *usage)
    {
        if (line.words.size() != count) {
            throw ScriptError{"usage: " + std::string(usage)};
        }
    }

    // Both bounds are included. Callers choose bounds that fit int16_t where they narrow the
    // result, so the cast keeps the value. A width of 0 gives: the width must be a whole number
    // from 1 to 32767, not "0".
    static int Number(const std::string &word, int low, int high, const char *what)
    {
        auto value = ParseNumber(word, low, high);
        if (!value) {
            throw ScriptError{std::string(what) + " must be a whole number from " +
                              std::to_string(low) + " to " + std::to_string(high) + ", not \"" +
                              word + "\""};
        }
        return *value;
    }

    // The line's text from rest[from] on, in the machine's code page; a
    // character it lacks is an error naming its column.
    static std::string MachineText(const Line &line, size_t from)
    {
        // from must not exceed the length of rest, or substr throws.
        const std::string_view text = std::string_view(line.rest).substr(from);
        auto converted = Utf8ToCodePage(text);
        if (auto *lacking = std::get_if<Unencodable>(&converted)) {
            // Three columns counted from 1 are added, hence the two subtractions. In "cell B2 5Ω"
            // rest starts at column 6, the text at column 4 of rest and Ω at column 2 of the text:
            // 6 + 3 + 1 = 10. Columns count characters, so a letter of two bytes before it moves
            // the result by one.
            const size_t column = line.restColumn + PositionOf(line.rest, from).column - 1 +
                                  PositionOf(text, lacking->offset).column - 1;
            throw ScriptError{"column " + std::to_string(column) + ": " +
                              DescribeCharacter(lacking->character) +
                              " is not in Windows-1252, the machine's code page"};
        }
        return std::get<std::string>(converted);
    }

    static int16_t Coordinate(const std::string &word)
    {
        return static_cast<int16_t>(Number(word, -32768, 32767, "a coordinate"));
    }

    // Performs one line on the frame in target_. Verbs not listed here fall through to Input,
    // which also reports the unknown ones. A verb that starts a command may return only after
    // later lines have been performed.
    void Perform(const Line &line)
    {
        const std::string &verb = line.verb;
        if (verb == "open") {
            Need(line, 0, "open");
            target_->OpenAddIn();
        } else if (verb == "close") {
            Need(line, 0, "close");
            target_->CloseAddIn();
        } else if (verb == "manager") {
            if (line.words.size() > 1) {
                throw ScriptError{"usage: manager [ACTION]"};
            }
            // Without a word the action is 1.
            int action =
                line.words.empty() ? 1 : Number(line.words[0], -32768, 32767, "the action");
            out_ << "manager: "
                 << CodePageToUtf8(target_->AskManager(static_cast<int16_t>(action)).value) << '\n';
        } else if (verb == "run") {
            Need(line, 1, "run COMMAND");
            // An empty text means success. The answer arrives only when the command has returned,
            // after any dialog it ran.
            std::string error = target_->RunCommand(line.words[0]);
            if (!error.empty()) {
                throw ScriptError{error};
            }
        } else if (verb == "instance") {
            Need(line, 1, "instance 1|2");
            int number = Number(line.words[0], 1, kMaxInstances, "the instance");
            // The choice holds for the lines after it until another instance line. Input verbs do
            // not look at target_: they go to the open dialog or to the machine.
            target_ = number == 1 ? &machine_.FirstFrame() : &machine_.OpenSecondInstance();
        } else if (verb == "zoom") {
            Need(line, 1, "zoom PERCENT");
            // Written straight into the host's state, as cell and select do too, so Changed has to
            // follow each such write.
            target_->Host().ActiveWindow().zoom = static_cast<int16_t>(
                Number(line.words[0], sheet::kZoomMin, sheet::kZoomMax, "the zoom"));
            target_->Changed();
        } else if (verb == "window-size") {
            Need(line, 2, "window-size WIDTH HEIGHT");
            RECT bounds;
            // The upper left corner stays where it is and the size is counted from it: with left
            // at 10, a width of 300 puts right at 310.
            GetWindowRect(target_->Window(), &bounds);
            int width = Number(line.words[0], 1, 32767, "the width");
            int height = Number(line.words[1], 1, 32767, "the height");
            target_->SetBounds({bounds.left, bounds.top, static_cast<int16_t>(bounds.left + width),
                                static_cast<int16_t>(bounds.top + height)});
        } else if (verb == "screen") {
            Need(line, 2, "screen WIDTH HEIGHT");
            machine_.SetScreenSize(
                static_cast<int16_t>(Number(line.words[0], 1, 32767, "the width")),
                static_cast<int16_t>(Number(line.words[1], 1, 32767, "the height")));
        } else if (verb == "cell") {
            if (line.words.empty()) {
                throw ScriptError{"usage: cell CELL [TEXT]"};
            }
            auto cell = ParseCell(line.words[0]);
            if (!cell) {
                throw ScriptError{"\"" + line.words[0] + "\" is no cell"};
            }
            // Finds where the cell's name ends in the raw text, so that the blanks of the value
            // survive. "cell A1  x" stores " x": one blank separates, the other belongs to the
            // value. "cell A1" alone stores an empty text.
            size_t text = line.rest.find(line.words[0]) + line.words[0].size();
            target_->Host().ActiveSheet().SetValue(
                *cell, text < line.rest.size() ? MachineText(line, text + 1) : "");
            target_->Changed();
        } else if (verb == "select") {
            Select(line);
        } else if (verb == "refuse") {
            Refuse(line);
        } else if (verb == "accept") {
            Need(line, 0, "accept");
            target_->Host().StopRefusing();
        } else if (verb == "print") {
            Need(line, 1, "print calls|status|settings|zoom|selection|controls");
            Print(line.words[0]);
        } else {
            Input(line);
        }
    }

    // All words are checked before the window is touched, so a line that fails leaves the old
    // selection and active cell in place.
    void Select(const Line &line)
    {
        if (line.words.empty() || line.words.size() > 2) {
            throw ScriptError{"usage: select AREA[,AREA...] [ACTIVE]"};
        }
        std::vector<sheet::Area> areas;
        std::istringstream list(line.words[0]);
        for (std::string part; std::getline(list, part, ',');) {
            auto area = ParseArea(part);
            if (!area) {
                throw ScriptError{"\"" + part + "\" is no cell or area"};
            }
            areas.push_back(*area);
        }
        // The first area exists here: the word is not empty, so it gives at least one part, and a
        // part that is no area has already thrown.
        sheet::Cell active = areas.front().TopLeft();
        if (line.words.size() == 2) {
            auto cell = ParseCell(line.words[1]);
            // Lying in a later area is not enough: "select B2:C4,E1 E1" fails, while "select
            // B2:C4,E1 C3" is accepted. Without the second word the active cell would be B2.
            if (!cell || !areas.front().Contains(*cell)) {
                throw ScriptError{"the active cell \"" + line.words[1] +
                                  "\" must lie in the first area"};
            }
            active = *cell;
        }
        sheet::Window &window = target_->Host().ActiveWindow();
        window.selection = areas;
        window.active = active;
        target_->Changed();
    }

    void Refuse(const Line &line)
    {
        if (line.words.empty() || line.words.size() > 3) {
            throw ScriptError{"usage: refuse FUNCTION [always|next] [CODE]"};
        }
        auto function = ParseFunction(line.words[0]);
        if (!function) {
            throw ScriptError{"the host serves no function \"" + line.words[0] + "\""};
        }
        // The words count by position, so a code can be given only after always or next; "refuse F
        // 5" takes 5 for the mode and fails. Left out, they are always and 32.
        std::string how = line.words.size() > 1 ? line.words[1] : "always";
        int16_t code = static_cast<int16_t>(
            line.words.size() > 2 ? Number(line.words[2], 1, 32767, "the return code") : 32);
        if (how == "always") {
            target_->Host().RefuseAlways(*function, code);
        } else if (how == "next") {
            target_->Host().RefuseNext(*function, code);
        } else {
            throw ScriptError{"refuse takes \"always\" or \"next\", not \"" + how + "\""};
        }
    }

    // Reads the state of target_, except for settings and controls, which belong to the whole
    // machine. An absent settings file or window is printed as a note and does not fail the
    // script.
    void Print(const std::string &what)
    {
        sheet::Host &host = target_->Host();
        if (what == "calls") {
            if (uint64_t dropped = host.CallsDropped()) {
                out_ << "(" << dropped << " earlier calls no longer in the log)\n";
            }
            for (const sheet::CallRecord &call : host.Log()) {
                out_ << CodePageToUtf8(sheet::FormatCall(call)) << '\n';
            }
            // Printing empties the log, so the next "print calls" shows only what was called
            // since.
            host.ClearLog();
        } else if (what == "status") {
            out_ << "status: " << CodePageToUtf8(host.StatusMessage().value_or("Ready")) << '\n';
        } else if (what == "settings") {
            // Read as the platform reads it: a pipe or a device there is
            // no settings file, and is not read.
            win16::ProfileFile file = win16::LoadProfileFile(win16::ProfilePath(ZOOM_PROFILE_FILE));
            if (file.state != win16::ProfileFile::State::Loaded) {
                out_ << "(no " << ZOOM_PROFILE_FILE << ")\n";
                return;
            }
            const std::string &text = file.text;
            out_ << CodePageToUtf8(text);
            // Ends the last line if the file does not, so that the next output starts on a line of
            // its own.
            if (!text.empty() && text.back() != '\n') {
                out_ << '\n';
            }
        } else if (what == "zoom") {
            out_ << "zoom: " << host.ActiveWindow().zoom << '\n';
        } else if (what == "selection") {
            const sheet::Window &window = host.ActiveWindow();
            // For two areas the line reads: selection: B2:C4 E1 active B2.
            out_ << "selection:";
            for (const sheet::Area &area : window.selection) {
                out_ << ' ' << AreaName(area);
            }
            out_ << " active " << CellName(window.active) << '\n';
        } else if (what == "controls") {
            win16::Snapshot snapshot = win16::TakeSnapshot();
            if (snapshot.windows.empty()) {
                out_ << "(no window)\n";
                return;
            }
            // Only the last window of the snapshot is described. back() needs a list that is not
            // empty, which the return above ensures.
            const win16::WindowView &top = snapshot.windows.back();
            out_ << "window " << Quoted(top.text) << ' ' << top.kind << '\n';
            DescribeChildren(top, out_);
        } else {
            throw ScriptError{"print what? calls, status, settings, zoom, selection or controls, "
                              "not \"" +
                              what + "\""};
        }
    }

    // The dialog the input is for, and its control by the line's id word.
    int16_t ControlOf(const std::string &word, const char *verb)
    {
        auto id = ParseControlId(word);
        if (!id) {
            throw ScriptError{"unknown control id \"" + word + "\""};
        }
        // Verbs that name a control need an open dialog, and the control must exist in it now.
        // Checking here puts the error on the line that caused it, before any event is queued.
        HWND dialog = win16::ActiveModalWindow();
        if (dialog == 0) {
            throw ScriptError{std::string(verb) + ": no dialog waits for input"};
        }
        if (GetDlgItem(dialog, *id) == 0) {
            throw ScriptError{"the dialog " + Quoted(WindowText(dialog)) + " has no control " +
                              word};
        }
        return *id;
    }

    // Turns one input line into events and queues them without delivering any; Run or Next hands
    // them out. key, type, move and click-at also work with no dialog open, while the verbs that
    // name a control do not.
    void Input(const Line &line)
    {
        win16::ScriptedInput steps;
        const std::string &verb = line.verb;
        if (verb == "key") {
            Need(line, 1, "key [shift+|ctrl+|alt+]KEY");
            auto press = ParseKey(line.words[0]);
            if (!press) {
                throw ScriptError{"unknown key \"" + line.words[0] + "\""};
            }
            steps.Key(press->key, press->modifiers);
        } else if (verb == "type") {
            // Tests the raw text, not the words, so that blanks alone can be typed: "type"
            // followed by two blanks types one.
            if (line.rest.empty()) {
                throw ScriptError{"usage: type TEXT"};
            }
            steps.Type(MachineText(line, 0));
        } else if (verb == "click" || verb == "double-click") {
            Need(line, 1, "click|double-click ID");
            int16_t id = ControlOf(line.words[0], verb.c_str());
            verb == "click" ? steps.Click(id) : steps.DoubleClick(id);
        } else if (verb == "click-entry" || verb == "double-click-entry") {
            Need(line, 2, "click-entry|double-click-entry ID INDEX");
            int16_t id = ControlOf(line.words[0], verb.c_str());
            int index = Number(line.words[1], 0, 32767, "the entry");
            // Must come before the step is built, since an entry scrolled out of view is refused.
            RequireShownEntry(id, index);
            verb == "click-entry" ? steps.ClickEntry(id, index) : steps.DoubleClickEntry(id, index);
        } else if (verb == "drag") {
            Need(line, 2, "drag SLIDER VALUE");
            int16_t id = ControlOf(line.words[0], verb.c_str());
            steps.DragSlider(id, Number(line.words[1], -32768, 32767, "the value"));
        } else if (verb == "move" || verb == "pointer") {
            Need(line, 2, "move X Y");
            steps.MovePointer(Coordinate(line.words[0]), Coordinate(line.words[1]));
        } else if (verb == "click-at") {
            Need(line, 2, "click-at X Y");
            steps.ClickAt(Coordinate(line.words[0]), Coordinate(line.words[1]));
        } else {
            throw ScriptError{"unknown verb \"" + verb + "\""};
        }
        // The step becomes its events now, against the dialog as it is; the
        // marker after it tells where they end.
        bool done = false;
        steps.Run([&done] { done = true; });
        // The queue is chosen once for the whole step, by whether a dialog is open at this moment.
        // Only Next empties pending_, and only Run empties topLevel_.
        auto &into = win16::ActiveModalWindow() != 0 ? pending_ : topLevel_;
        // The call to Next that runs the marker sets done, and the event it returns is not part of
        // the step and is dropped. For a step of two events, the first two calls are queued and
        // the third ends the loop.
        for (win16::InputEvent event = steps.Next(); !done; event = steps.Next()) {
            into.push_back(event);
        }
    }

    // Looks only at the active dialog, in a fresh snapshot, so scrolling done by earlier lines
    // counts.
    void RequireShownEntry(int16_t id, int index)
    {
        win16::Snapshot snapshot = win16::TakeSnapshot();
        for (const win16::WindowView &window : snapshot.windows) {
            if (window.handle != win16::ActiveModalWindow()) {
                continue;
            }
            const win16::WindowView *list = FindChild(window, id);
            if (list == nullptr || list->className != "listbox") {
                throw ScriptError{"control " + ControlIdName(id) + " is no list box"};
            }
            // With 10 entries, topIndex 4 and visibleCount 8, the entries 4 to 9 pass. The list
            // ends before its visible rows do, so the message takes the smaller of 12 and 10, less
            // one: it shows 4 to 9.
            if (index >= static_cast<int>(list->entries.size()) || index < list->topIndex ||
                index >= list->topIndex + list->visibleCount) {
                throw ScriptError{"entry " + std::to_string(index) + " of " + ControlIdName(id) +
                                  " is not shown (it shows " + std::to_string(list->topIndex) +
                                  " to " +
                                  std::to_string(std::min<int>(list->topIndex + list->visibleCount,
                                                               list->entries.size()) -
                                                 1) +
                                  ")"};
            }
        }
    }

    std::vector<Line> lines_;
    // Index of the next line to perform, shared by Run and Next and only ever counted up, so no
    // line is performed twice.
    size_t next_ = 0;
    Machine &machine_;
    std::ostream &out_;
    // Not null from the constructor on. The frame belongs to the machine, which has to outlive the
    // runner.
    Machine::Frame *target_;
    std::deque<win16::InputEvent> pending_;  // for the modal loop that waits
    std::deque<win16::InputEvent> topLevel_; // for the top level, given at once
    // Once set it stays set: Run reads no more lines, and Next answers Quit when nothing is
    // pending.
    std::optional<std::string> failure_;
};

} // namespace

// Answers 0 when every line was performed, 1 when the machine did not start and 2 when the script
// failed.
int RunScriptText(const std::string &text, const MachineOptions &options, std::ostream &out,
                  std::ostream &err)
{
    MachineOptions scripted = options;
    // Changed in a copy, so the caller's options stay as they are. The script opens the add-in
    // itself, with the verb open.
    scripted.openAddIn = false;
    Machine machine;
    std::string error = machine.Start(scripted);
    if (!error.empty()) {
        err << "sheethost: " << error << '\n';
        return 1;
    }
    // Read as UTF-8, or as Windows-1252 when it is not UTF-8.
    ScriptRunner runner(ParseLines(FileTextAsUtf8(text)), machine, out);
    // The source is a plain pointer to a local object, so it is taken back below before the runner
    // goes out of scope.
    win16::SetInputSource(&runner);
    std::optional<std::string> failure = runner.Run();
    win16::SetInputSource(nullptr);
    // Flushed before the failure is written, so that where both streams end in one place, the
    // output of the script comes before the error.
    out.flush();
    if (failure) {
        err << *failure << '\n';
        return 2;
    }
    return 0;
}

// The file is read to its end before a machine is started, so one that cannot be read answers 1
// with nothing run.
int RunScript(const std::filesystem::path &script, const MachineOptions &options, std::ostream &out,
              std::ostream &err)
{
    std::optional<std::string> text = win16::ReadWholeFile(script);
    if (!text) {
        err << "sheethost: cannot read the script " << script.string() << '\n';
        return 1;
    }
    return RunScriptText(*text, options, out, err);
}

} // namespace sheethost
