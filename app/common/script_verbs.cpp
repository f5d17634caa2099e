// The script's verbs: the table and what each verb does, against the
// runner's driver and the instance its lines act on.
#include "script_verbs.h"

#include "code_page.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <sstream>
#include <string>
#include <variant>

namespace script {

using sheethost::CodePageToUtf8;
using sheethost::DescribeCharacter;
using sheethost::PositionOf;
using sheethost::Unencodable;
using sheethost::Utf8ToCodePage;

namespace {

// Turns an unreadable word into a ScriptError, so a verb can use the result without a check. Both
// bounds are included, and ParseNumber must consume the whole word. Number("3", 1, 2, "the
// instance") throws: the instance must be a whole number from 1 to 2, not "3".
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

// Negative coordinates are accepted. The range is that of a signed 16-bit number, and a value
// outside it is an error rather than being cut to fit.
int Coordinate(const std::string &word)
{
    return Number(word, -32768, 32767, "a coordinate");
}

// The line's text from rest[from] on, in the machine's code page; a
// character it lacks is an error naming its column.
std::string MachineText(const Line &line, size_t from)
{
    const std::string_view text = std::string_view(line.rest).substr(from);
    auto converted = Utf8ToCodePage(text);
    if (auto *lacking = std::get_if<Unencodable>(&converted)) {
        // The offset of the lacking character counts from the start of text, not of rest, so two
        // distances are added to the column where rest begins. Each loses 1 because columns count
        // from 1: with rest at column 6, text at column 4 of rest and the character at column 2 of
        // text, 6 + 4 - 1 + 2 - 1 gives 10.
        const size_t column = line.restColumn + PositionOf(line.rest, from).column - 1 +
                              PositionOf(text, lacking->offset).column - 1;
        throw ScriptError{"column " + std::to_string(column) + ": " +
                          DescribeCharacter(lacking->character) +
                          " is not in Windows-1252, the machine's code page"};
    }
    return std::get<std::string>(converted);
}

} // namespace

// What each verb does; a friend of the runner, for its driver and the
// instance its lines act on.
struct VerbLines {
    static void Open(Runner &runner, const Line &) { runner.Target().OpenAddIn(); }
    static void Close(Runner &runner, const Line &) { runner.Target().CloseAddIn(); }

    static void Manager(Runner &runner, const Line &line)
    {
        // Without a word the action is 1. The range is that of int16_t, so the cast below changes
        // no value. The answer comes back in the machine's code page and is converted, as the
        // output is UTF-8.
        int action = line.words.empty() ? 1 : Number(line.words[0], -32768, 32767, "the action");
        runner.out_ << "manager: "
                    << CodePageToUtf8(runner.Target().AskManager(static_cast<int16_t>(action)))
                    << '\n';
    }

    static void Run(Runner &runner, const Line &line)
    {
        // An empty string means the command ran. The hint is added only when the host has no
        // registrations at all; with some present, the error is passed on as it came.
        std::string error = runner.Target().RunCommand(line.words[0]);
        if (!error.empty() && runner.Target().Host().Registrations().empty()) {
            // The usual cause: the add-in registers its command as it opens.
            error += " (no command is: the add-in registers its own when it opens; `open` first)";
        }
        if (!error.empty()) {
            throw ScriptError{error};
        }
    }

    static void Instance(Runner &runner, const Line &line)
    {
        int number = Number(line.words[0], 1, 2, "the instance");
        // The type needs its namespace here, because inside VerbLines the plain name Instance
        // means this method. Number has let only 1 and 2 through, so anything but 1 is the second
        // instance. The reference is taken before target_ changes: if getting the instance throws,
        // later lines still act on the former one.
        script::Instance &instance =
            number == 1 ? runner.driver_.FirstInstance() : runner.driver_.SecondInstance();
        runner.target_ = number;
        instance.Activate();
    }

    static void Zoom(Runner &runner, const Line &line)
    {
        // The zoom is written straight into the window's field, so Changed() has to follow, as it
        // does after Cell and Select write to the host. A number out of range throws before
        // anything is written.
        runner.Target().Host().ActiveWindow().zoom = static_cast<int16_t>(
            Number(line.words[0], sheet::kZoomMin, sheet::kZoomMax, "the zoom"));
        runner.Target().Changed();
    }

    static void WindowSize(Runner &runner, const Line &line)
    {
        // Both sizes are read before the instance is touched, so a bad height does not leave a
        // half-applied change.
        int width = Number(line.words[0], 1, 32767, "the width");
        int height = Number(line.words[1], 1, 32767, "the height");
        runner.Target().SetWindowSize(width, height);
    }

    static void Screen(Runner &runner, const Line &line)
    {
        int width = Number(line.words[0], 1, 32767, "the width");
        int height = Number(line.words[1], 1, 32767, "the height");
        // The screen belongs to the driver, not to the instance chosen by `instance`, so this does
        // not go through Target().
        runner.driver_.SetScreenSize(width, height);
    }

    static void Cell(Runner &runner, const Line &line)
    {
        auto cell = ParseCell(line.words[0]);
        if (!cell) {
            throw ScriptError{"\"" + line.words[0] + "\" is no cell"};
        }
        // The index just past the cell's name. One separating character is skipped and the rest is
        // kept as typed: for "B3  x" it is 2, and the text from index 3 on is " x", with its
        // blank. For "B3" alone it equals the size of rest, and the cell is set to empty text.
        // Testing it against the size also keeps text + 1 within the string that MachineText cuts.
        size_t text = line.rest.find(line.words[0]) + line.words[0].size();
        runner.Target().Host().ActiveSheet().SetValue(
            *cell, text < line.rest.size() ? MachineText(line, text + 1) : "");
        runner.Target().Changed();
    }

    static void Select(Runner &runner, const Line &line)
    {
        std::vector<sheet::Area> areas;
        std::istringstream list(line.words[0]);
        // A word that is not empty yields at least one piece, so areas.front() below exists. An
        // empty piece, as in "A1,,B2", is refused by ParseArea, while a comma at the very end adds
        // no piece.
        for (std::string part; std::getline(list, part, ',');) {
            auto area = ParseArea(part);
            if (!area) {
                throw ScriptError{"\"" + part + "\" is no cell or area"};
            }
            areas.push_back(*area);
        }
        // The active cell is the first area's top left unless a second word names another, which
        // must lie in the first area and not merely in some area. With "B3:D5,F1" the default is
        // B3; C4 is accepted and F1 is refused.
        sheet::Cell active = areas.front().TopLeft();
        if (line.words.size() == 2) {
            auto cell = ParseCell(line.words[1]);
            if (!cell || !areas.front().Contains(*cell)) {
                throw ScriptError{"the active cell \"" + line.words[1] +
                                  "\" must lie in the first area"};
            }
            active = *cell;
        }
        // The window is fetched and changed only once every word has been read, so a refused line
        // leaves the former selection and active cell in place.
        sheet::Window &window = runner.Target().Host().ActiveWindow();
        window.selection = areas;
        window.active = active;
        runner.Target().Changed();
    }

    static void Refuse(Runner &runner, const Line &line)
    {
        auto function = ParseFunction(line.words[0]);
        if (!function) {
            throw ScriptError{"the host serves no function \"" + line.words[0] + "\""};
        }
        // The optional words go by position: a code can be given only after "always" or "next". In
        // "refuse xlcZoom 5" the 5 is taken for the mode and refused. Without further words the
        // function is refused always, with code 32.
        std::string how = line.words.size() > 1 ? line.words[1] : "always";
        int16_t code = static_cast<int16_t>(
            line.words.size() > 2 ? Number(line.words[2], 1, 32767, "the return code") : 32);
        if (how == "always") {
            runner.Target().Host().RefuseAlways(*function, code);
        } else if (how == "next") {
            runner.Target().Host().RefuseNext(*function, code);
        } else {
            throw ScriptError{"refuse takes \"always\" or \"next\", not \"" + how + "\""};
        }
    }

    static void Accept(Runner &runner, const Line &) { runner.Target().Host().StopRefusing(); }

    // Defined after kPrintings, the table it searches.
    static void Print(Runner &runner, const Line &line);

    static void Picture(Runner &runner, const Line &line) { runner.driver_.Picture(line.words[0]); }

    // Shared by the verbs that act on a control by its id: it returns the id only if a dialog is
    // waiting and shows that control, and throws otherwise. The word is read first, so an unknown
    // name is reported as such even when no dialog waits. Call it before handing the id to the
    // driver, as Click, ClickEntry and Drag do.
    static int16_t ControlOf(Runner &runner, const std::string &word, const std::string &verb)
    {
        auto id = ParseControlId(word);
        if (!id) {
            throw ScriptError{"unknown control id \"" + word + "\""};
        }
        std::optional<std::string> dialog = runner.driver_.WaitingDialog();
        if (!dialog) {
            throw ScriptError{verb + ": no dialog waits for input"};
        }
        switch (runner.driver_.WaitingDialogControl(*id)) {
        case Driver::ControlPresence::Absent:
            throw ScriptError{"the dialog " + Quoted(*dialog) + " has no control " + word};
        case Driver::ControlPresence::Hidden:
            // As a person could not press it either.
            throw ScriptError{verb + ": control " + word + " of the dialog " + Quoted(*dialog) +
                              " is hidden"};
        case Driver::ControlPresence::Shown:
            break;
        }
        return *id;
    }

    static void Key(Runner &runner, const Line &line)
    {
        auto press = ParseKey(line.words[0]);
        if (!press) {
            throw ScriptError{"unknown key \"" + line.words[0] + "\""};
        }
        runner.driver_.Key(*press);
    }

    static void Type(Runner &runner, const Line &line)
    {
        // Starting at 0 takes the whole rest of the line, blanks included, instead of separate
        // words.
        runner.driver_.Type(MachineText(line, 0));
    }

    static void Click(Runner &runner, const Line &line)
    {
        // Two rows of kVerbs lead here; the verb as written in the line tells a single click from
        // a double one. ClickEntry does the same with its two names.
        runner.driver_.Click(ControlOf(runner, line.words[0], line.verb),
                             line.verb == "double-click");
    }

    static void ClickEntry(Runner &runner, const Line &line)
    {
        int16_t id = ControlOf(runner, line.words[0], line.verb);
        int index = Number(line.words[1], 0, 32767, "the entry");
        std::optional<ListShown> list = runner.driver_.ListOf(id);
        if (!list) {
            throw ScriptError{"control " + ControlIdName(id) + " is no list box"};
        }
        // Entries count from 0, and only one in view can be clicked. With 20 entries, 3 at the top
        // and 8 visible, 3 to 10 pass. The test against count is needed as well, since a list may
        // have room for more than it holds: with 5 entries, 2 at the top and room for 10, the last
        // one shown is 4.
        if (index >= list->count || index < list->topIndex ||
            index >= list->topIndex + list->visibleCount) {
            throw ScriptError{
                "entry " + std::to_string(index) + " of " + ControlIdName(id) +
                " is not shown (it shows " + std::to_string(list->topIndex) + " to " +
                std::to_string(std::min(list->topIndex + list->visibleCount, list->count) - 1) +
                ")"};
        }
        runner.driver_.ClickEntry(id, index, line.verb == "double-click-entry");
    }

    static void Drag(Runner &runner, const Line &line)
    {
        int16_t id = ControlOf(runner, line.words[0], line.verb);
        // Only the 16-bit range is checked here; the slider's own limits are not compared with the
        // value.
        runner.driver_.DragSlider(id, Number(line.words[1], -32768, 32767, "the value"));
    }

    static void Move(Runner &runner, const Line &line)
    {
        runner.driver_.MovePointer(Coordinate(line.words[0]), Coordinate(line.words[1]));
    }

    static void ClickAt(Runner &runner, const Line &line)
    {
        runner.driver_.ClickAt(Coordinate(line.words[0]), Coordinate(line.words[1]));
    }

    static void PressAt(Runner &runner, const Line &line)
    {
        int x = Coordinate(line.words[0]);
        int y = Coordinate(line.words[1]);
        if (runner.buttonHeld_) {
            throw ScriptError{"press-at: the button is held already (release-at first)"};
        }
        // The flag is set after the driver's call, so a press that throws does not count as held.
        // ReleaseAt and WaitScroll rely on this flag.
        runner.driver_.PressAt(x, y);
        runner.buttonHeld_ = true;
    }

    static void ReleaseAt(Runner &runner, const Line &line)
    {
        int x = Coordinate(line.words[0]);
        int y = Coordinate(line.words[1]);
        if (!runner.buttonHeld_) {
            throw ScriptError{"release-at: the button is not held (press-at first)"};
        }
        // Cleared before the driver's call, the reverse of PressAt: even if the release throws,
        // the script can press again.
        runner.buttonHeld_ = false;
        runner.driver_.ReleaseAt(x, y);
    }

    // The button held on a scroll bar's arrow or track: the platform's
    // timer repeats the press, and the line waits for what it does, not
    // for a time. The line runs again each time the platform has gone on,
    // until the sheet shows the cell at its top left.
    static void WaitScroll(Runner &runner, const Line &line)
    {
        auto cell = ParseCell(line.words[0]);
        if (!cell) {
            throw ScriptError{"\"" + line.words[0] + "\" is no cell"};
        }
        if (!runner.buttonHeld_) {
            throw ScriptError{"wait-scroll: the button is not held (press-at first)"};
        }
        // The position is compared before any timer runs, so a sheet already at the cell ends the
        // line at once. Otherwise LetTimersRun decides: false means no more scrolling can come,
        // which is an error instead of an endless wait; true sets again_ so that the line is run
        // once more. Waiting for A5 with the sheet at A3 takes the second way until A5 is at the
        // top left.
        const sheet::Cell now = runner.Target().Host().ActiveWindow().scroll;
        if (now == *cell) {
            return;
        }
        if (!runner.driver_.LetTimersRun()) {
            throw ScriptError{"wait-scroll: the sheet shows " + CellName(now) +
                              " and nothing held would scroll it to " + CellName(*cell)};
        }
        runner.again_ = true;
    }

    static void Wheel(Runner &runner, const Line &line)
    {
        int x = Coordinate(line.words[0]);
        int y = Coordinate(line.words[1]);
        const int delta = Number(line.words[2], -32768, 32767, "the wheel's turn");
        // The table allows three or four words, so a fourth can only be the modifier. It must be
        // exactly "ctrl": case counts here, unlike in the modifiers that ParseKey reads.
        const bool control = line.words.size() == 4;
        if (control && line.words[3] != "ctrl") {
            throw ScriptError{"the wheel turns with ctrl or alone, not with \"" + line.words[3] +
                              "\""};
        }
        runner.driver_.Wheel(x, y, delta, control);
    }
};

namespace {

// One `print` word and what it prints. Each function gets both the instance and the driver and
// ignores the one it does not need, which lets a single pointer type serve the whole table.
struct Printing {
    std::string_view word;
    void (*print)(Instance &instance, Driver &driver, std::ostream &out);
};

// The order here is also that of PrintWords() and of the error message. The usage text of `print`
// in kVerbs repeats the words by hand, so a new entry must be added there too. Entries that read
// the instance follow the `instance` verb, as Print passes them the runner's target.
constexpr auto kPrintings = std::to_array<Printing>({
    {"calls", [](Instance &instance, Driver &, std::ostream &out) {
         PrintCalls(instance.Host(), out);
     }},
    {"status", [](Instance &instance, Driver &, std::ostream &out) {
         PrintStatus(instance.Host(), out);
     }},
    {"settings", [](Instance &, Driver &driver, std::ostream &out) {
         PrintSettings(driver.SettingsText(), out);
     }},
    {"zoom", [](Instance &instance, Driver &, std::ostream &out) {
         PrintZoom(instance.Host(), out);
     }},
    {"selection", [](Instance &instance, Driver &, std::ostream &out) {
         PrintSelection(instance.Host(), out);
     }},
    {"scroll", [](Instance &instance, Driver &, std::ostream &out) { PrintScroll(instance.Host(), out); }},
    {"toolbar", [](Instance &instance, Driver &, std::ostream &out) {
         PrintToolbar(instance.Toolbar(), out);
     }},
    {"controls", [](Instance &, Driver &driver, std::ostream &out) {
         PrintWindow(driver.TopWindow(), out);
     }},
    {"menu", [](Instance &, Driver &driver, std::ostream &out) {
         PrintMenus(driver.Menus(), out);
     }},
    {"help", [](Instance &, Driver &driver, std::ostream &out) {
         PrintHelp(driver.LastHelp(), out);
     }},
    {"placement", [](Instance &, Driver &driver, std::ostream &out) {
         auto [width, height] = driver.ScreenSize();
         PrintPlacement(driver.TopWindowRect(), width, height, out);
     }},
});

// Derived from kPrintings at compile time, so the two cannot drift apart. Being a static array, it
// can be handed out as a span by PrintWords().
constexpr auto kPrintWords = [] {
    std::array<std::string_view, kPrintings.size()> words{};
    for (size_t i = 0; i < kPrintings.size(); ++i) {
        words[i] = kPrintings[i].word;
    }
    return words;
}();

// "calls, status, ... or placement"
std::string PrintWordList()
{
    std::string list;
    for (size_t i = 0; i < kPrintWords.size(); ++i) {
        if (i > 0) {
            // No separator comes before the first word, and " or " comes before the last: with
            // eleven words, index 10 gets it and indexes 1 to 9 get a comma.
            list += i + 1 == kPrintWords.size() ? " or " : ", ";
        }
        list += kPrintWords[i];
    }
    return list;
}

} // namespace

// Looks for an exact match, case included, and stops at the first. A word found nowhere falls
// through to the error, which lists the accepted ones.
void VerbLines::Print(Runner &runner, const Line &line)
{
    const std::string &what = line.words[0];
    for (const Printing &printing : kPrintings) {
        if (printing.word == what) {
            printing.print(runner.Target(), runner.driver_, runner.out_);
            return;
        }
    }
    throw ScriptError{"print what? " + PrintWordList() + ", not \"" + what + "\""};
}

namespace {

// The two counts are what the verbs rely on when they index line.words without a check: Zoom reads
// words[0] because its row asks for one word, WindowSize also words[1] because its row asks for
// two. Raising a maximum or lowering a minimum therefore means changing the method too. A second
// name, such as "double-click" or "pointer", has its own row with the same method and usage.
constexpr auto kVerbs = std::to_array<Verb>({
    {"open", 0, 0, "open", false, VerbLines::Open},
    {"close", 0, 0, "close", false, VerbLines::Close},
    {"manager", 0, 1, "manager [ACTION]", false, VerbLines::Manager},
    {"run", 1, 1, "run COMMAND", false, VerbLines::Run},
    {"instance", 1, 1, "instance 1|2", false, VerbLines::Instance},
    {"zoom", 1, 1, "zoom PERCENT", false, VerbLines::Zoom},
    {"window-size", 2, 2, "window-size WIDTH HEIGHT", false, VerbLines::WindowSize},
    {"screen", 2, 2, "screen WIDTH HEIGHT", false, VerbLines::Screen},
    {"cell", 1, kAnyWords, "cell CELL [TEXT]", false, VerbLines::Cell},
    {"select", 1, 2, "select AREA[,AREA...] [ACTIVE]", false, VerbLines::Select},
    {"refuse", 1, 3, "refuse FUNCTION [always|next] [CODE]", false, VerbLines::Refuse},
    {"accept", 0, 0, "accept", false, VerbLines::Accept},
    {"key", 1, 1, "key [shift+|ctrl+|alt+]KEY", true, VerbLines::Key},
    {"type", 0, kRestOfLine, "type TEXT", true, VerbLines::Type},
    {"click", 1, 1, "click|double-click ID", true, VerbLines::Click},
    {"double-click", 1, 1, "click|double-click ID", true, VerbLines::Click},
    {"click-entry", 2, 2, "click-entry|double-click-entry ID INDEX", true, VerbLines::ClickEntry},
    {"double-click-entry", 2, 2, "click-entry|double-click-entry ID INDEX", true,
     VerbLines::ClickEntry},
    {"drag", 2, 2, "drag SLIDER VALUE", true, VerbLines::Drag},
    {"move", 2, 2, "move X Y", true, VerbLines::Move},
    {"pointer", 2, 2, "move X Y", true, VerbLines::Move},
    {"click-at", 2, 2, "click-at X Y", true, VerbLines::ClickAt},
    {"press-at", 2, 2, "press-at X Y", true, VerbLines::PressAt},
    {"release-at", 2, 2, "release-at X Y", true, VerbLines::ReleaseAt},
    {"wheel", 3, 4, "wheel X Y DELTA [ctrl]", true, VerbLines::Wheel},
    {"wait-scroll", 1, 1, "wait-scroll CELL", false, VerbLines::WaitScroll},
    {"print", 1, 1,
     "print calls|status|settings|zoom|selection|scroll|toolbar|controls|menu|help|placement",
     false, VerbLines::Print},
    {"picture", 1, 1, "picture FILE", false, VerbLines::Picture},
});

} // namespace

std::span<const Verb> Verbs()
{
    return kVerbs;
}

const Verb *FindVerb(std::string_view name)
{
    // Names are compared exactly, so "Open" finds nothing. The pointer returned leads into the
    // static table and stays valid as long as the program runs.
    auto found = std::find_if(kVerbs.begin(), kVerbs.end(),
                              [name](const Verb &verb) { return verb.name == name; });
    return found == kVerbs.end() ? nullptr : &*found;
}

std::span<const std::string_view> PrintWords()
{
    return kPrintWords;
}

} // namespace script
