/*
 * Parses a script into lines up front and performs them in order against a driver, writing what
 * they print to one stream. Run and Continue take lines from the same index, next_, so a line
 * performed inside a modal loop is not performed again when control comes back to the top level.
 * Execute wraps each line and turns what it throws into failure_, the text that stops both loops.
 * Perform handles the verbs that act on the host and leaves the rest to Input, which checks the
 * words before it hands the driver any input.
 */
#include "script_runner.h"

#include "code_page.h"
#include "regular_file.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <string_view>
#include <variant>

namespace script {

using sheethost::CodePageToUtf8;
using sheethost::DescribeCharacter;
using sheethost::FileTextAsUtf8;
using sheethost::PositionOf;
using sheethost::Unencodable;
using sheethost::Utf8ToCodePage;

namespace {

// Tells Continue when to give control back to the loop that waits. The list has to name the same
// verbs as Input: one missing here would still be performed, but Continue would go on to later
// lines before the loop could handle it.
bool IsInputVerb(const std::string &verb)
{
    static const char *const kVerbs[] = {
        "key",  "type", "click",   "double-click", "click-entry", "double-click-entry",
        "drag", "move", "pointer", "click-at"};
    return std::find(std::begin(kVerbs), std::end(kVerbs), verb) != std::end(kVerbs);
}

void Need(const Line &line, size_t count, const char *usage)
{
    if (line.words.size() != count) {
        throw ScriptError{"usage: " + std::string(usage)};
    }
}

// Both bounds are allowed values. Callers that narrow the result to int16_t pass bounds within
// that type, as for the manager's action and the return code, so the cast keeps the value.
int Number(const std::string &word, int low, int high, const char *what)
{
    auto value = ParseNumber(word, low, high);
    if (!value) {
        throw ScriptError{std::string(what) + " must be a whole number from " +
                          std::to_string(low) + " to " + std::to_string(high) + ", not \"" + word +
                          "\""};
    }
    return *value;
}

// The range is that of a signed 16-bit number, so points left of or above the origin can be given
// too.
int Coordinate(const std::string &word)
{
    return Number(word, -32768, 32767, "a coordinate");
}

// The line's text from rest[from] on, in the machine's code page; a
// character it lacks is an error naming its column.
std::string MachineText(const Line &line, size_t from)
{
    // from counts bytes, not characters, and may equal the length of rest, which gives an empty
    // text; past that, substr throws.
    const std::string_view text = std::string_view(line.rest).substr(from);
    auto converted = Utf8ToCodePage(text);
    if (auto *lacking = std::get_if<Unencodable>(&converted)) {
        // Adds up three positions that each count from 1, hence the two subtractions. In "cell A1
        // xЖ" rest starts at column 6, the text at column 4 of rest, and the lacking character is
        // column 2 of the text: 6 + 4 - 1 + 2 - 1 = 10.
        const size_t column = line.restColumn + PositionOf(line.rest, from).column - 1 +
                              PositionOf(text, lacking->offset).column - 1;
        throw ScriptError{"column " + std::to_string(column) + ": " +
                          DescribeCharacter(lacking->character) +
                          " is not in Windows-1252, the machine's code page"};
    }
    return std::get<std::string>(converted);
}

} // namespace

std::vector<Line> ParseLines(const std::string &text)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    // The number goes up for skipped lines as well, so that errors name the line as an editor
    // counts it.
    for (size_t number = 1; std::getline(in, raw); ++number) {
        // getline splits at '\n' alone. The '\r' of a Windows line end has to go before the blank
        // test, or an empty line would count as one with text.
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#') {
            continue;
        }
        Line line;
        line.number = number;
        // Comes after the comment test, so a comment may have any length. The line is kept and
        // marked instead of failing here: the lines before it still run, and Perform reports it
        // when its turn comes.
        if (raw.size() > kMaxLineBytes) {
            line.overlong = true;
            line.rest = raw.substr(start, kQuotedStartBytes);
            lines.push_back(std::move(line));
            continue;
        }
        std::istringstream words(raw.substr(start));
        words >> line.verb;
        // Only one blank after the verb is dropped; further ones belong to the text. For "  type
        // hi", start is 2 and after is 6, so rest is " hi" from byte 7 on.
        size_t after = start + line.verb.size();
        line.rest = after < raw.size() ? raw.substr(after + 1) : "";
        line.restColumn = PositionOf(raw, after + 1).column;
        // The words lose their spacing, which is why verbs that take free text read rest instead.
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::string> ReadScriptFile(const std::filesystem::path &path, std::string &error)
{
    auto read = sheethost::ReadRegularFile(path, kMaxScriptBytes, "the largest script");
    if (auto *refusal = std::get_if<sheethost::FileRefusal>(&read)) {
        error = "script " + path.string() + ": " + refusal->reason;
        return std::nullopt;
    }
    // Moves the text out of the variant, which spares a copy of up to kMaxScriptBytes.
    return std::move(std::get<std::string>(read));
}

// lines_ is filled here and not changed afterwards, so the references to a Line that Run and
// Continue hold stay valid while nested calls advance next_. The driver and the stream are held by
// reference and must outlive the runner.
Runner::Runner(const std::string &text, Driver &driver, std::ostream &out)
    : lines_(ParseLines(FileTextAsUtf8(text))), driver_(driver), out_(out)
{
}

Instance &Runner::Target()
{
    // The second instance can close between two lines, so this is checked on each call. Once back
    // at 1, the target stays there until another `instance 2`.
    if (target_ == 2 && !driver_.SecondInstanceOpen()) {
        target_ = 1;
    }
    return target_ == 1 ? driver_.FirstInstance() : driver_.SecondInstance();
}

std::optional<std::string> Runner::Run()
{
    // next_ moves on before the line is performed: a Continue called from within that line must
    // start at the one after it.
    while (!failure_ && next_ < lines_.size()) {
        Execute(lines_[next_++]);
        // Input given at the top level goes in at once; it may start a
        // command whose loop reads the following lines.
        if (!failure_) {
            driver_.Settle();
        }
    }
    return failure_;
}

bool Runner::Continue()
{
    // Lines that give no input, such as `print controls`, are performed on the way to the next
    // input verb while the dialog stays open.
    while (!failure_) {
        // Running out of lines is a failure only here, where a dialog still waits; in Run it is
        // the normal end.
        if (next_ >= lines_.size()) {
            failure_ = "script:END: the script ended while " +
                       Quoted(driver_.WaitingDialog().value_or("")) + " waits for input";
            break;
        }
        const Line &line = lines_[next_++];
        Execute(line);
        // failure_ is tested again because the line may have failed itself, or a nested Continue
        // may have failed within it.
        if (!failure_ && IsInputVerb(line.verb)) {
            return true;
        }
    }
    return false;
}

void Runner::Execute(const Line &line)
{
    // Lines performed inside this one set lastLine_ too, and it is not set back when they return.
    lastLine_ = line.number;
    // ScriptError does not derive from std::exception, so it needs a handler of its own. The
    // second one takes what the standard library or a driver throws.
    try {
        Perform(line);
    } catch (const ScriptError &error) {
        failure_ = "script:" + std::to_string(line.number) + ": " + error.message;
    } catch (const std::exception &error) {
        failure_ = "script:" + std::to_string(line.number) + ": " + error.what();
    }
}

void Runner::Perform(const Line &line)
{
    // Must come first: an overlong line has no verb, and would otherwise end in Input as an
    // unknown one.
    if (line.overlong) {
        throw ScriptError{"the line is longer than " + std::to_string(kMaxLineBytes) +
                          " bytes: it starts " + Quoted(line.rest) + "..."};
    }
    const std::string &verb = line.verb;
    if (verb == "open") {
        Need(line, 0, "open");
        Target().OpenAddIn();
    } else if (verb == "close") {
        Need(line, 0, "close");
        Target().CloseAddIn();
    } else if (verb == "manager") {
        if (line.words.size() > 1) {
            throw ScriptError{"usage: manager [ACTION]"};
        }
        // Without a word the action is 1.
        int action = line.words.empty() ? 1 : Number(line.words[0], -32768, 32767, "the action");
        out_ << "manager: " << CodePageToUtf8(Target().AskManager(static_cast<int16_t>(action)))
             << '\n';
    } else if (verb == "run") {
        Need(line, 1, "run COMMAND");
        std::string error = Target().RunCommand(line.words[0]);
        // The hint is added only when the host has no registrations at all. With some present, a
        // misspelt name gets the plain error.
        if (!error.empty() && Target().Host().Registrations().empty()) {
            // The usual cause: the add-in registers its command as it opens.
            error += " (no command is: the add-in registers its own when it opens; `open` first)";
        }
        if (!error.empty()) {
            throw ScriptError{error};
        }
    } else if (verb == "instance") {
        Need(line, 1, "instance 1|2");
        int number = Number(line.words[0], 1, 2, "the instance");
        // Fetched before target_ changes, since this may have to open the second instance; if that
        // throws, the lines keep their old target.
        Instance &instance = number == 1 ? driver_.FirstInstance() : driver_.SecondInstance();
        target_ = number;
        instance.Activate();
    } else if (verb == "zoom") {
        Need(line, 1, "zoom PERCENT");
        Target().Host().ActiveWindow().zoom = static_cast<int16_t>(
            Number(line.words[0], sheet::kZoomMin, sheet::kZoomMax, "the zoom"));
        Target().Changed();
    } else if (verb == "window-size") {
        Need(line, 2, "window-size WIDTH HEIGHT");
        // Both sizes are parsed before the call, so a bad height leaves the window as it was.
        int width = Number(line.words[0], 1, 32767, "the width");
        int height = Number(line.words[1], 1, 32767, "the height");
        Target().SetWindowSize(width, height);
    } else if (verb == "screen") {
        Need(line, 2, "screen WIDTH HEIGHT");
        int width = Number(line.words[0], 1, 32767, "the width");
        int height = Number(line.words[1], 1, 32767, "the height");
        driver_.SetScreenSize(width, height);
    } else if (verb == "cell") {
        if (line.words.empty()) {
            throw ScriptError{"usage: cell CELL [TEXT]"};
        }
        auto cell = ParseCell(line.words[0]);
        if (!cell) {
            throw ScriptError{"\"" + line.words[0] + "\" is no cell"};
        }
        // Finds where the cell's name ends in rest, so that the text keeps its inner blanks. For
        // `cell B2 a  b` this is 2 and the text starts at 3, "a  b"; for `cell B2` it equals the
        // length and the cell gets an empty text.
        size_t text = line.rest.find(line.words[0]) + line.words[0].size();
        Target().Host().ActiveSheet().SetValue(
            *cell, text < line.rest.size() ? MachineText(line, text + 1) : "");
        Target().Changed();
    } else if (verb == "select") {
        Select(line);
    } else if (verb == "refuse") {
        Refuse(line);
    } else if (verb == "accept") {
        Need(line, 0, "accept");
        Target().Host().StopRefusing();
    } else if (verb == "print") {
        Need(line, 1, "print calls|status|settings|zoom|selection|controls|placement");
        Print(line.words[0]);
    } else if (verb == "picture") {
        Need(line, 1, "picture FILE");
        driver_.Picture(line.words[0]);
    } else {
        Input(line);
    }
}

void Runner::Select(const Line &line)
{
    if (line.words.empty() || line.words.size() > 2) {
        throw ScriptError{"usage: select AREA[,AREA...] [ACTIVE]"};
    }
    std::vector<sheet::Area> areas;
    std::istringstream list(line.words[0]);
    // The areas form a single word: a blank after a comma would make the next area the word for
    // the active cell.
    for (std::string part; std::getline(list, part, ',');) {
        auto area = ParseArea(part);
        if (!area) {
            throw ScriptError{"\"" + part + "\" is no cell or area"};
        }
        areas.push_back(*area);
    }
    // The list has an entry here, as a word is never empty and a part that is no area has thrown.
    // For `select B2:C5,E1` the active cell is B2; a second word may name another cell in B2:C5,
    // but not E1.
    sheet::Cell active = areas.front().TopLeft();
    if (line.words.size() == 2) {
        auto cell = ParseCell(line.words[1]);
        if (!cell || !areas.front().Contains(*cell)) {
            throw ScriptError{"the active cell \"" + line.words[1] +
                              "\" must lie in the first area"};
        }
        active = *cell;
    }
    // The window is touched only after all words have passed, so a failing line leaves the old
    // selection and active cell.
    sheet::Window &window = Target().Host().ActiveWindow();
    window.selection = areas;
    window.active = active;
    Target().Changed();
}

void Runner::Refuse(const Line &line)
{
    if (line.words.empty() || line.words.size() > 3) {
        throw ScriptError{"usage: refuse FUNCTION [always|next] [CODE]"};
    }
    auto function = ParseFunction(line.words[0]);
    if (!function) {
        throw ScriptError{"the host serves no function \"" + line.words[0] + "\""};
    }
    std::string how = line.words.size() > 1 ? line.words[1] : "always";
    // The code is the third word, so `always` or `next` must be written out to give one; otherwise
    // it is 32.
    int16_t code = static_cast<int16_t>(
        line.words.size() > 2 ? Number(line.words[2], 1, 32767, "the return code") : 32);
    if (how == "always") {
        Target().Host().RefuseAlways(*function, code);
    } else if (how == "next") {
        Target().Host().RefuseNext(*function, code);
    } else {
        throw ScriptError{"refuse takes \"always\" or \"next\", not \"" + how + "\""};
    }
}

void Runner::Print(const std::string &what)
{
    // Calls, status, zoom and selection come from the target instance; settings, controls and
    // placement come from the driver, whichever instance is the target.
    sheet::Host &host = Target().Host();
    if (what == "calls") {
        PrintCalls(host, out_);
    } else if (what == "status") {
        PrintStatus(host, out_);
    } else if (what == "settings") {
        PrintSettings(driver_.SettingsText(), out_);
    } else if (what == "zoom") {
        PrintZoom(host, out_);
    } else if (what == "selection") {
        PrintSelection(host, out_);
    } else if (what == "controls") {
        PrintWindow(driver_.TopWindow(), out_);
    } else if (what == "placement") {
        auto [width, height] = driver_.ScreenSize();
        PrintPlacement(driver_.TopWindowRect(), width, height, out_);
    } else {
        throw ScriptError{"print what? calls, status, settings, zoom, selection, controls or "
                          "placement, not \"" +
                          what + "\""};
    }
}

// Resolves the word, then makes sure that a dialog waits and has the control, so the driver gets
// no click or drag for an absent one. The verb serves the message alone.
int16_t Runner::ControlOf(const std::string &word, const std::string &verb)
{
    auto id = ParseControlId(word);
    if (!id) {
        throw ScriptError{"unknown control id \"" + word + "\""};
    }
    std::optional<std::string> dialog = driver_.WaitingDialog();
    if (!dialog) {
        throw ScriptError{verb + ": no dialog waits for input"};
    }
    if (!driver_.WaitingDialogHas(*id)) {
        throw ScriptError{"the dialog " + Quoted(*dialog) + " has no control " + word};
    }
    return *id;
}

void Runner::Input(const Line &line)
{
    const std::string &verb = line.verb;
    if (verb == "key") {
        Need(line, 1, "key [shift+|ctrl+|alt+]KEY");
        auto press = ParseKey(line.words[0]);
        if (!press) {
            throw ScriptError{"unknown key \"" + line.words[0] + "\""};
        }
        driver_.Key(*press);
    } else if (verb == "type") {
        // Tests rest, not the words, because blanks are text too.
        if (line.rest.empty()) {
            throw ScriptError{"usage: type TEXT"};
        }
        driver_.Type(MachineText(line, 0));
    } else if (verb == "click" || verb == "double-click") {
        Need(line, 1, "click|double-click ID");
        driver_.Click(ControlOf(line.words[0], verb), verb == "double-click");
    } else if (verb == "click-entry" || verb == "double-click-entry") {
        Need(line, 2, "click-entry|double-click-entry ID INDEX");
        int16_t id = ControlOf(line.words[0], verb);
        int index = Number(line.words[1], 0, 32767, "the entry");
        std::optional<ListShown> list = driver_.ListOf(id);
        if (!list) {
            throw ScriptError{"control " + ControlIdName(id) + " is no list box"};
        }
        // Entries count from 0 and must be in view to be clicked. With 10 entries, the first shown
        // 3 and 4 visible, 3 to 6 pass and 7 is refused. The message takes the smaller end, so a
        // list of 2 with room for 5 says "0 to 1".
        if (index >= list->count || index < list->topIndex ||
            index >= list->topIndex + list->visibleCount) {
            throw ScriptError{
                "entry " + std::to_string(index) + " of " + ControlIdName(id) +
                " is not shown (it shows " + std::to_string(list->topIndex) + " to " +
                std::to_string(std::min(list->topIndex + list->visibleCount, list->count) - 1) +
                ")"};
        }
        driver_.ClickEntry(id, index, verb == "double-click-entry");
    } else if (verb == "drag") {
        Need(line, 2, "drag SLIDER VALUE");
        int16_t id = ControlOf(line.words[0], verb);
        // Checks the 16-bit range only; the slider's own limits are not looked at here.
        driver_.DragSlider(id, Number(line.words[1], -32768, 32767, "the value"));
    } else if (verb == "move" || verb == "pointer") {
        Need(line, 2, "move X Y");
        driver_.MovePointer(Coordinate(line.words[0]), Coordinate(line.words[1]));
    } else if (verb == "click-at") {
        Need(line, 2, "click-at X Y");
        driver_.ClickAt(Coordinate(line.words[0]), Coordinate(line.words[1]));
    } else {
        // The last stop for verbs that neither Perform nor Input knows.
        throw ScriptError{"unknown verb \"" + verb + "\""};
    }
}

} // namespace script
