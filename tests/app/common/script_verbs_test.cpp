// The script's verbs as the runner reads them, against a driver that
// writes down what it is asked: each verb's usage when its words do not
// fit, what each verb asks of the driver, and which verbs are input, which
// end a modal loop's wait for the next line.
#include "script_runner.h"
#include "script_verbs.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

class RecordingInstance : public script::Instance {
public:
    RecordingInstance(int number, std::string &record) : number_(number), record_(record) {}

    sheet::Host &Host() override { return host_; }
    void OpenAddIn() override { Note("open"); }
    void CloseAddIn() override { Note("close"); }
    std::string AskManager(int16_t action) override
    {
        Note("manager " + std::to_string(action));
        return "Str(\"Zoom\")";
    }
    std::string RunCommand(const std::string &name) override
    {
        Note("run " + name);
        return "";
    }
    void SetWindowSize(int width, int height) override
    {
        Note("size " + std::to_string(width) + "x" + std::to_string(height));
    }
    void Activate() override { Note("activate"); }
    void Changed() override { Note("changed"); }
    script::ShownToolbar Toolbar() override
    {
        Note("toolbar");
        return {"Zoom", true, "12\"5%", true, 1, 3, false};
    }

private:
    void Note(const std::string &what) { record_ += what + " " + std::to_string(number_) + ";"; }

    int number_;
    std::string &record_;
    sheet::Host host_;
};

// A driver whose one dialog, "Zoom", has every control, each a list box of
// five entries, all shown.
class RecordingDriver : public script::Driver {
public:
    std::optional<script::HelpAsked> help; // what LastHelp answers
    script::Instance &FirstInstance() override { return first_; }
    script::Instance &SecondInstance() override { return second_; }
    bool SecondInstanceOpen() override { return true; }
    void SetScreenSize(int width, int height) override
    {
        Note("screen " + std::to_string(width) + "x" + std::to_string(height));
    }
    std::optional<std::string> SettingsText() override { return std::nullopt; }
    std::optional<script::ShownWindow> TopWindow() override { return std::nullopt; }
    std::optional<script::ScreenRect> TopWindowRect() override { return std::nullopt; }
    std::pair<int, int> ScreenSize() override { return {640, 480}; }
    std::optional<script::HelpAsked> LastHelp() override { return help; }
    std::optional<script::ShownMenus> Menus() override { return menus; }
    std::optional<std::string> WaitingDialog() override { return "Zoom"; }
    ControlPresence WaitingDialogControl(int16_t) override { return ControlPresence::Shown; }
    std::optional<script::ListShown> ListOf(int16_t) override { return script::ListShown{5, 0, 5}; }
    void Key(const script::KeyPress &press) override
    {
        Note("key " + std::to_string(press.key) + (press.shift ? " shift" : "") +
             (press.control ? " ctrl" : "") + (press.alt ? " alt" : ""));
    }
    void Type(const std::string &text) override { Note("type " + text); }
    void Click(int16_t id, bool twice) override
    {
        Note("click " + std::to_string(id) + (twice ? " twice" : " once"));
    }
    void ClickEntry(int16_t id, int index, bool twice) override
    {
        Note("entry " + std::to_string(id) + " " + std::to_string(index) +
             (twice ? " twice" : " once"));
    }
    void DragSlider(int16_t id, int value) override
    {
        Note("drag " + std::to_string(id) + " " + std::to_string(value));
    }
    void MovePointer(int x, int y) override
    {
        Note("move " + std::to_string(x) + " " + std::to_string(y));
    }
    void ClickAt(int x, int y) override
    {
        Note("click-at " + std::to_string(x) + " " + std::to_string(y));
    }
    void PressAt(int x, int y) override
    {
        Note("press-at " + std::to_string(x) + " " + std::to_string(y));
    }
    void ReleaseAt(int x, int y) override
    {
        Note("release-at " + std::to_string(x) + " " + std::to_string(y));
    }
    void Wheel(int x, int y, int delta, bool control) override
    {
        Note("wheel " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(delta) +
             (control ? " ctrl" : ""));
    }
    void Settle() override {}
    // Each timer that runs scrolls the first instance's sheet a row, as a
    // held arrow does, for as many as there are.
    bool LetTimersRun() override
    {
        if (timers == 0) {
            return false;
        }
        --timers;
        Note("timer");
        ++first_.Host().ActiveWindow().scroll.row;
        return true;
    }
    void Picture(const std::string &path) override { Note("picture " + path); }

    std::string record;
    int timers = 0;
    std::optional<script::ShownMenus> menus;

private:
    void Note(const std::string &what) { record += what + ";"; }

    RecordingInstance first_{1, record};
    RecordingInstance second_{2, record};
};

TEST(ScriptVerbs, WordsThatDoNotFitAVerbAreAnsweredWithItsUsage)
{
    const struct {
        const char *line;
        const char *error;
    } cases[] = {
        {"open now", "usage: open"},
        {"close now", "usage: close"},
        {"manager 1 2", "usage: manager [ACTION]"},
        {"run", "usage: run COMMAND"},
        {"run A B", "usage: run COMMAND"},
        {"instance", "usage: instance 1|2"},
        {"zoom", "usage: zoom PERCENT"},
        {"window-size 100", "usage: window-size WIDTH HEIGHT"},
        {"screen 1 2 3", "usage: screen WIDTH HEIGHT"},
        {"cell", "usage: cell CELL [TEXT]"},
        {"select", "usage: select AREA[,AREA...] [ACTIVE]"},
        {"select A1 A1 A1", "usage: select AREA[,AREA...] [ACTIVE]"},
        {"refuse", "usage: refuse FUNCTION [always|next] [CODE]"},
        {"refuse xlcZoom next 1 2", "usage: refuse FUNCTION [always|next] [CODE]"},
        {"accept all", "usage: accept"},
        {"print", "usage: print "
                  "calls|status|settings|zoom|selection|scroll|toolbar|controls|menu|help|"
                  "placement"},
        {"print zoom calls",
         "usage: print "
         "calls|status|settings|zoom|selection|scroll|toolbar|controls|menu|help|placement"},
        {"picture", "usage: picture FILE"},
        {"key", "usage: key [shift+|ctrl+|alt+]KEY"},
        {"key a b", "usage: key [shift+|ctrl+|alt+]KEY"},
        {"type", "usage: type TEXT"},
        {"click", "usage: click|double-click ID"},
        {"double-click IDOK IDOK", "usage: click|double-click ID"},
        {"click-entry IDOK", "usage: click-entry|double-click-entry ID INDEX"},
        {"double-click-entry", "usage: click-entry|double-click-entry ID INDEX"},
        {"drag IDC_SLIDER", "usage: drag SLIDER VALUE"},
        {"move 1", "usage: move X Y"},
        {"pointer 1 2 3", "usage: move X Y"},
        {"click-at", "usage: click-at X Y"},
        {"press-at 1", "usage: press-at X Y"},
        {"release-at 1 2 3", "usage: release-at X Y"},
        {"wheel 1 2", "usage: wheel X Y DELTA [ctrl]"},
        {"wheel 1 2 120 shift", "the wheel turns with ctrl or alone, not with \"shift\""},
        {"wheel 1 2 -32769", "the wheel's turn must be a whole number from -32768 to 32767, not "
                             "\"-32769\""},
        {"press-at 40000 2", "a coordinate must be a whole number from -32768 to 32767, not "
                             "\"40000\""},
        {"release-at 1 2", "release-at: the button is not held (press-at first)"},
        {"frobnicate", "unknown verb \"frobnicate\""},
        {"print nothing",
         "print what? calls, status, settings, zoom, selection, scroll, toolbar, controls, menu, "
         "help or "
         "placement, not \"nothing\""},
    };
    for (const auto &c : cases) {
        RecordingDriver driver;
        std::ostringstream out;
        script::Runner runner(std::string(c.line) + "\n", driver, out);
        EXPECT_EQ(runner.Run(), "script:1: " + std::string(c.error)) << c.line;
        EXPECT_EQ(driver.record, "") << c.line;
    }
}

// A modal loop's wait runs lines up to and including one that gave input;
// a line of any other verb leaves it waiting, so that a script ending
// there ends while the dialog waits.
TEST(ScriptVerbs, EachVerbAsksItsDriverAndOnlyInputEndsTheWait)
{
    const struct {
        const char *line;
        const char *record;
        bool input;
    } cases[] = {
        {"open", "open 1;", false},
        {"close", "close 1;", false},
        {"manager 3", "manager 3 1;", false},
        {"run Zoom", "run Zoom 1;", false},
        {"instance 2", "activate 2;", false},
        {"zoom 150", "changed 1;", false},
        {"window-size 300 200", "size 300x200 1;", false},
        {"screen 800 600", "screen 800x600;", false},
        {"cell B2 Region", "changed 1;", false},
        {"select B2:C3", "changed 1;", false},
        {"refuse xlcZoom", "", false},
        {"accept", "", false},
        {"print zoom", "", false},
        {"print toolbar", "toolbar 1;", false},
        {"picture shot.png", "picture shot.png;", false},
        {"key alt+f4", "key 115 alt;", true},
        {"key shift+tab", "key 9 shift;", true},
        {"type 150%", "type 150%;", true},
        {"click IDOK", "click 1 once;", true},
        {"double-click IDCANCEL", "click 2 twice;", true},
        {"click-entry IDOK 4", "entry 1 4 once;", true},
        {"double-click-entry IDOK 0", "entry 1 0 twice;", true},
        {"drag IDOK -5", "drag 1 -5;", true},
        {"move 3 4", "move 3 4;", true},
        {"pointer -3 4", "move -3 4;", true},
        {"click-at 5 6", "click-at 5 6;", true},
        {"press-at 7 -8", "press-at 7 -8;", true},
        {"wheel 9 10 -120", "wheel 9 10 -120;", true},
        {"wheel 9 10 240 ctrl", "wheel 9 10 240 ctrl;", true},
    };
    for (const auto &c : cases) {
        RecordingDriver driver;
        std::ostringstream out;
        script::Runner runner(std::string(c.line) + "\n", driver, out);
        EXPECT_EQ(runner.Continue(), c.input) << c.line;
        EXPECT_EQ(driver.record, c.record) << c.line;
        EXPECT_EQ(runner.Failure(),
                  c.input ? std::nullopt
                          : std::optional<std::string>(
                                "script:END: the script ended while \"Zoom\" waits for input"))
            << c.line;
    }
}

// The button `press-at` holds stays down through moves, until `release-at`
// lets it go; a second press while it is held, or a release without one,
// is the script's mistake.
TEST(ScriptVerbs, ThePressedButtonIsHeldUntilItsRelease)
{
    const struct {
        const char *script;
        const char *record;
        std::optional<std::string> failure;
    } cases[] = {
        {"press-at 1 2\nmove 3 4\nrelease-at 3 4\n", "press-at 1 2;move 3 4;release-at 3 4;",
         std::nullopt},
        {"press-at 1 2\nrelease-at 1 2\npress-at 5 6\nrelease-at 7 8\n",
         "press-at 1 2;release-at 1 2;press-at 5 6;release-at 7 8;", std::nullopt},
        {"press-at 1 2\npress-at 3 4\n", "press-at 1 2;",
         "script:2: press-at: the button is held already (release-at first)"},
        {"press-at 1 2\nrelease-at 1 2\nrelease-at 1 2\n", "press-at 1 2;release-at 1 2;",
         "script:3: release-at: the button is not held (press-at first)"},
    };
    for (const auto &c : cases) {
        RecordingDriver driver;
        std::ostringstream out;
        script::Runner runner(c.script, driver, out);
        EXPECT_EQ(runner.Run(), c.failure) << c.script;
        EXPECT_EQ(driver.record, c.record) << c.script;
    }
}

// wait-scroll lets the platform's timers run, one at a time, until the
// sheet shows the cell: in a loop of the platform's, each gives the loop
// its turn, as input does. It waits only while the button is held, and
// fails when no timer would scroll the sheet there.
TEST(ScriptVerbs, WaitScrollLetsTheTimersRunUntilTheSheetShowsTheCell)
{
    const struct {
        const char *script;
        int timers;
        const char *record;
        std::optional<std::string> failure;
    } cases[] = {
        {"press-at 1 2\nwait-scroll A4\nrelease-at 5 6\nprint scroll\n", 9,
         "press-at 1 2;timer;timer;timer;release-at 5 6;", std::nullopt},
        {"press-at 1 2\nwait-scroll A1\nrelease-at 5 6\n", 9, "press-at 1 2;release-at 5 6;",
         std::nullopt},
        {"press-at 1 2\nwait-scroll A4\n", 2, "press-at 1 2;timer;timer;",
         "script:2: wait-scroll: the sheet shows A3 and nothing held would scroll it to A4"},
        {"wait-scroll A4\n", 9, "",
         "script:1: wait-scroll: the button is not held (press-at first)"},
        {"press-at 1 2\nwait-scroll 4A\n", 9, "press-at 1 2;", "script:2: \"4A\" is no cell"},
        {"wait-scroll\n", 9, "", "script:1: usage: wait-scroll CELL"},
    };
    for (const auto &c : cases) {
        RecordingDriver driver;
        driver.timers = c.timers;
        std::ostringstream out;
        script::Runner runner(c.script, driver, out);
        EXPECT_EQ(runner.Run(), c.failure) << c.script;
        EXPECT_EQ(driver.record, c.record) << c.script;
    }
    // In a platform's loop, each timer's turn ends the loop's wait; the
    // line that waits runs again at the next.
    RecordingDriver driver;
    driver.timers = 9;
    std::ostringstream out;
    script::Runner held("press-at 1 2\nwait-scroll A3\nprint scroll\n", driver, out);
    EXPECT_TRUE(held.ContinueHolding());
    EXPECT_TRUE(held.ContinueHolding());
    EXPECT_TRUE(held.ContinueHolding());
    EXPECT_FALSE(held.ContinueHolding());
    EXPECT_EQ(held.Failure(), std::nullopt);
    EXPECT_EQ(driver.record, "press-at 1 2;timer;timer;");
    EXPECT_EQ(out.str(), "scroll: A3\n");
}

TEST(ScriptVerbs, PrintScrollShowsTheTopLeftCellTheWindowShows)
{
    RecordingDriver driver;
    driver.FirstInstance().Host().ActiveWindow().scroll = sheet::Cell{41, 27};
    std::ostringstream out;
    script::Runner runner("print scroll\ninstance 2\nprint scroll\n", driver, out);
    EXPECT_EQ(runner.Run(), std::nullopt);
    EXPECT_EQ(out.str(), "scroll: AB42\nscroll: A1\n");
}

TEST(ScriptVerbs, PrintHelpShowsTheTopicTheLastRequestAskedFor)
{
    const struct {
        std::optional<script::HelpAsked> last;
        const char *printed;
    } cases[] = {
        {std::nullopt, "help: none open\n"},
        {script::HelpAsked{"K5.HLP", script::kHelpContext, 118}, "help: K5.HLP, context 118\n"},
        {script::HelpAsked{"K5.HLP", script::kHelpQuit, 0}, "help: none open\n"},
        {script::HelpAsked{"K5.HLP", 3, 7}, "help: K5.HLP, command 3, data 7\n"},
    };
    for (const auto &c : cases) {
        RecordingDriver driver;
        driver.help = c.last;
        std::ostringstream out;
        script::Runner runner("print help\n", driver, out);
        EXPECT_EQ(runner.Run(), std::nullopt);
        EXPECT_EQ(out.str(), c.printed);
    }
}

// `print menu` names the window whose menus are in use, the bar's place
// and whether its popup is open, then the popup's items with their states.
TEST(ScriptVerbs, PrintMenuShowsThePlaceOnTheBarAndTheOpenPopupsItems)
{
    script::ShownMenus window{"Sheet host - Book1", "&Window", true, {}};
    window.items = {{"&New Instance", false, false, false, false},
                    {"", true, true, false, false},
                    {"&1 Sheet \"host\"", false, true, true, true}};
    const struct {
        std::optional<script::ShownMenus> menus;
        const char *printed;
    } cases[] = {
        {std::nullopt, "menu: none\n"},
        {script::ShownMenus{"Sheet host - Book1", "&Macro", false, {}},
         "menu: \"Sheet host - Book1\" bar \"&Macro\"\n"},
        {script::ShownMenus{"Sheet host (2) - Book1", "", false, {}},
         "menu: \"Sheet host (2) - Book1\" the system menu\n"},
        {script::ShownMenus{"Sheet host - Book1", "", true, {}},
         "menu: \"Sheet host - Book1\" the system menu open\n"},
        {window, "menu: \"Sheet host - Book1\" bar \"&Window\" open\n"
                 "item \"&New Instance\" enabled=no\n"
                 "separator\n"
                 "item \"&1 Sheet \\\"host\\\"\" enabled=yes checked=yes highlighted=yes\n"},
    };
    for (const auto &c : cases) {
        RecordingDriver driver;
        driver.menus = c.menus;
        std::ostringstream out;
        script::Runner runner("print menu\n", driver, out);
        // Menus left in use at the end, on another task's thread, fail it.
        EXPECT_EQ(runner.Run(), c.menus ? std::optional<std::string>(
                                              "script:END: the script ended while the menus of " +
                                              script::Quoted(c.menus->window) + " wait for input")
                                        : std::nullopt)
            << c.printed;
        EXPECT_EQ(out.str(), c.printed);
    }
}

// The toolbar of the instance the lines act on, its texts quoted.
TEST(ScriptVerbs, PrintToolbarShowsTheButtonAndTheZoomBoxOfTheInstanceActedOn)
{
    RecordingDriver driver;
    std::ostringstream out;
    script::Runner runner("instance 2\nprint toolbar\n", driver, out);
    EXPECT_EQ(runner.Run(), std::nullopt);
    EXPECT_EQ(out.str(), "toolbar: button \"Zoom\" enabled=yes, zoom box \"12\\\"5%\" focused=yes "
                         "selection=1..3 dropped=no\n");
    EXPECT_EQ(driver.record, "activate 2;toolbar 2;");
}

// A script that ends in menu mode names the menus' window, whose loop is
// the one that waits, even above a dialog.
TEST(ScriptVerbs, AScriptThatEndsInMenuModeNamesTheMenusWindow)
{
    RecordingDriver driver;
    driver.menus = script::ShownMenus{"Sheet host - Book1", "&Macro", true, {}};
    std::ostringstream out;
    script::Runner runner("key alt+m\n", driver, out);
    EXPECT_TRUE(runner.Continue());
    EXPECT_FALSE(runner.Continue());
    EXPECT_EQ(runner.Failure(), "script:END: the script ended while the menus of \"Sheet host - "
                                "Book1\" wait for input");
}

// A platform's loop that tracks a held button at the top level (a scroll
// bar's) reads the lines as a modal loop does, one input at a time; a
// script that ends there has ended, as it would at the top level, while
// one that ends in a dialog's loop fails.
TEST(ScriptVerbs, AScriptMayEndWhileAHeldButtonIsTrackedButNotWhileADialogWaits)
{
    const char *script = "move 3 4\nprint zoom\n";
    for (bool holding : {true, false}) {
        RecordingDriver driver;
        std::ostringstream out;
        script::Runner runner(script, driver, out);
        auto next = [&] { return holding ? runner.ContinueHolding() : runner.Continue(); };
        EXPECT_TRUE(next()) << holding;
        EXPECT_EQ(driver.record, "move 3 4;") << holding;
        EXPECT_FALSE(next()) << holding;
        EXPECT_EQ(out.str(), "zoom: 100\n") << holding;
        EXPECT_EQ(runner.Failure(),
                  holding ? std::nullopt
                          : std::optional<std::string>(
                                "script:END: the script ended while \"Zoom\" waits for input"))
            << holding;
    }
}

// A person learns the verbs from docs/script.md: each verb of the table,
// and each word `print` takes, has its line there.
TEST(ScriptVerbs, EveryVerbAndEveryPrintIsInTheDocs)
{
    std::ifstream file(TAVIXL_SCRIPT_DOCS);
    ASSERT_TRUE(file) << TAVIXL_SCRIPT_DOCS;
    const std::string docs{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    for (const script::Verb &verb : script::Verbs()) {
        EXPECT_NE(docs.find("`" + std::string(verb.name)), std::string::npos) << verb.name;
        EXPECT_EQ(script::FindVerb(verb.name), &verb) << verb.name;
    }
    for (std::string_view word : script::PrintWords()) {
        EXPECT_NE(docs.find("| `print " + std::string(word) + "`"), std::string::npos) << word;
    }
}

} // namespace
