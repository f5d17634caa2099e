// The script mode end to end, with the real module.
#include "machine/script_mode.h"
#include "machine_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A script of tests/scripts, which make test-win32 also runs on the
// platform's own dialog manager.
std::string ScriptFile(const std::string &name)
{
    std::ifstream file(std::string(TAVIXL_SCRIPTS_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file) << name;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class Script : public MachineTest {
protected:
    int Run(const std::string &text)
    {
        out_.str("");
        err_.str("");
        return sheethost::RunScriptText(text, Options(), out_, err_);
    }
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(Script, AWholeZoomPrintsTheCallsTheSettingsAndTheZoom)
{
    std::string script = ScriptFile("whole_zoom.script");
    ASSERT_EQ(Run(script), 0) << err_.str();
    std::string out = out_.str();
    EXPECT_NE(out.find("xlfRegister("), std::string::npos) << out;
    EXPECT_NE(out.find("xlcZoom(Int(150)) -> Bool(TRUE) = 0\n"), std::string::npos) << out;
    EXPECT_NE(out.find("KORVI5ExcelVistel=10,400,0,"), std::string::npos) << out;
    EXPECT_NE(out.find("zoom: 150\n"), std::string::npos) << out;
    EXPECT_EQ(err_.str(), "");
}

// The grid's and the zoom box's scripts, which both programs must print
// alike: what they select with the keys and the mouse, and the zoom that
// fits it or that the zoom box sets, line by line.
TEST_F(Script, TheGridSelectsWithTheKeysAndTheMouseAndTheFitFollows)
{
    const struct {
        const char *script;
        std::vector<std::string> lines; // those of `print selection` and `print zoom`
    } cases[] = {
        {"grid_keys.script",
         {"selection: A1 active A1", "selection: C3 active C3", "selection: C3:E12 active C3",
          "zoom: 211", "selection: C3:D11 active C3", "selection: C4 active C4",
          "selection: C14 active C14", "selection: C14:C24 active C14", "selection: C4 active C4",
          "selection: L60 active L60", "selection: L60 active L60", "selection: A1 active A1"}},
        {"grid_mouse.script",
         {"selection: C3 active C3", "selection: D1:D16384 active D1",
          "selection: A5:IV5 active A5", "selection: A1:IV16384 active A5",
          "selection: A1:IV16384 active A5", "selection: B2 active B2", "zoom: 400",
          "selection: B2 active B2"}},
        {"zoom_box.script",
         {"zoom: 125", "zoom: 125", "zoom: 200", "selection: C3:E12 active C3", "zoom: 211",
          "selection: C3:E12 active C3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_EQ(Run(ScriptFile(c.script)), 0) << err_.str();
        std::vector<std::string> lines;
        std::istringstream out(out_.str());
        for (std::string line; std::getline(out, line);) {
            if (line.starts_with("selection: ") || line.starts_with("zoom: ")) {
                lines.push_back(line);
            }
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(err_.str(), "");
    }
}

// The add-in ignores what its profile writes answer; the program does not:
// a settings file or folder that keeps the zoom from being remembered is
// said on the error output, as the machine starts and as each write fails,
// and the script goes on to its end.
TEST_F(Script, SettingsThatCannotBeSavedAreSaidAndTheScriptGoesOn)
{
    Write("KORVI5.INI", "[Zoom]\r\n");
    ::chmod(File("KORVI5.INI").c_str(), 0444);
    ASSERT_EQ(Run(ScriptFile("whole_zoom.script")), 0) << err_.str();
    EXPECT_NE(out_.str().find("zoom: 150\n"), std::string::npos) << out_.str();
    EXPECT_EQ(err_.str(), "sheethost: settings will not be saved: " + File("KORVI5.INI").string() +
                              ": is read-only\n");

    ::chmod(File("KORVI5.INI").c_str(), 0644);
    Write("plain", "");
    const std::filesystem::path plain = File("plain");
    sheethost::MachineOptions options = Options();
    options.windowsDirectory = plain;
    out_.str("");
    err_.str("");
    ASSERT_EQ(sheethost::RunScriptText(ScriptFile("whole_zoom.script"), options, out_, err_), 0);
    EXPECT_EQ(err_.str(), "sheethost: settings will not be saved: " + plain.string() +
                              ": is not a folder\n"
                              "sheethost: settings will not be saved: " +
                              (plain / "KORVI5.INI").string() +
                              ": cannot create a file beside it: Not a directory\n");
}

TEST_F(Script, PrintCallsShowsOnlyTheCallsSinceTheLastPrint)
{
    ASSERT_EQ(Run(ScriptFile("calls_since_last_print.script")), 0) << err_.str();
    std::string out = out_.str();
    size_t manager = out.find("manager: Str(\"KORVI Vistel for Excel 5\")\n");
    ASSERT_NE(manager, std::string::npos) << out;
    std::string after = out.substr(manager);
    EXPECT_EQ(after.find("xlfRegister"), std::string::npos) << after;
    EXPECT_NE(after.find("xlCoerce("), std::string::npos) << after;
}

TEST_F(Script, StateVerbsSetTheHostAndPrintsShowIt)
{
    ASSERT_EQ(Run(ScriptFile("state_verbs.script")), 0) << err_.str();
    EXPECT_EQ(out_.str(), "zoom: 250\nselection: B2:D5 F7 active C3\nstatus: Ready\n");
}

TEST_F(Script, ARefusedZoomLeavesTheWindowAsItWas)
{
    std::string script = ScriptFile("refused_zoom.script");
    int code = Run(script);
    std::string out = out_.str();
    // Whatever the add-in says about it, the refusal is logged and the zoom stays.
    EXPECT_NE(out.find("zoom: 100\n"), std::string::npos) << out << err_.str() << code;
    EXPECT_NE(out.find("xlcZoom(Int(150)) -> "), std::string::npos) << out;
    EXPECT_NE(out.find("= 32\n"), std::string::npos) << out;
}

TEST_F(Script, ControlsDumpShowsTheDialogsControlsWithTheirState)
{
    ASSERT_EQ(Run(ScriptFile("controls_dump.script")), 0) << err_.str();
    std::string out = out_.str();
    EXPECT_NE(out.find("window \"KORVI Vistel 5.0\" dialog\n"), std::string::npos) << out;
    EXPECT_NE(out.find("IDOK button \"OK\" enabled=yes"), std::string::npos) << out;
    EXPECT_NE(out.find("IDC_SLIDER slider"), std::string::npos) << out;
    EXPECT_NE(out.find("position=100 range=10..400"), std::string::npos) << out;
    EXPECT_NE(out.find("IDC_ZOOM_EDIT edit \"100%\""), std::string::npos) << out;
    EXPECT_NE(out.find("IDC_PREVIOUS_LIST listbox"), std::string::npos) << out;
}

// Scripts of the verbs whose output only this test checks, each held
// against the whole of what it must print: the comparison with the
// platform cannot see a fault of the script language, which both host
// programs share.
TEST_F(Script, VerbsPrintWhatTheyMustWholly)
{
    const struct {
        const char *script;
        const char *out;
    } cases[] = {
        {"key_names.script", "zoom: 61\nzoom: 100\nzoom: 10\nzoom: 400\n"},
        {"refuse_every_call.script", "zoom: 100\nzoom: 100\nzoom: 250\n"},
        {"cells_past_z.script", "selection: AA1:AB3 IV16384 active AB2\n"
                                "selection: AZ7 active AZ7\n"
                                "zoom: 400\n"
                                "selection: AZ7:BA7 active AZ7\n"},
        {"window_size.script", "zoom: 82\nzoom: 143\n"},
        {"wheel.script", "scroll: A1\nscroll: A4\nscroll: A4\nscroll: A7\nscroll: A1\nscroll: A7\n"
                         "scroll: A7\nscroll: A7\n"},
        {"scroll_thumb_drag.script", "scroll: A1\nscroll: A16384\nscroll: A1\n"},
        {"held_arrow.script", "scroll: A1\nscroll: A6\nscroll: A3\n"},
        {"double_click_entry.script", "zoom: 75\nstatus: Ready\n"},
        {"placement.script", "placement: inside\n"
                             "placement: inside\n"
                             "placement: at the right, at the bottom\n"
                             "placement: at the right, at the bottom\n"
                             "placement: at the left, at the top\n"
                             "placement: at the top, at the right\n"
                             "placement: at the left, at the bottom\n"
                             "placement: at the left, at the top, at the right, at the bottom\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(ScriptFile(c.script)), 0) << err_.str();
        EXPECT_EQ(out_.str(), c.out);
        EXPECT_EQ(err_.str(), "");
    }
}

TEST_F(Script, ErrorsNameTheLineAndAnswerTwo)
{
    const struct {
        const char *script; // in tests/scripts/errors
        const char *error;
    } cases[] = {
        {"unknown_verb.script", "script:4: unknown verb \"frobnicate\"\n"},
        {"unknown_control.script", "script:3: unknown control id \"IDC_NOPE\"\n"},
        {"control_not_in_dialog.script",
         "script:3: the dialog \"KORVI Vistel 5.0\" has no control IDC_MIN_EDIT\n"},
        {"ends_while_dialog_waits.script",
         "script:END: the script ended while \"KORVI Vistel 5.0\" waits for input\n"},
        {"click_without_dialog.script", "script:1: click: no dialog waits for input\n"},
        {"zoom_out_of_range.script",
         "script:1: the zoom must be a whole number from 10 to 400, not \"5\"\n"},
        {"no_such_command.script", "script:2: no command \"Nothing\" is registered\n"},
        {"run_before_open.script",
         "script:2: no command \"KORVIVistelXLL\" is registered (no command is: the add-in "
         "registers its own when it opens; `open` first)\n"},
        {"unknown_key.script", "script:1: unknown key \"shift+nope\"\n"},
        {"unknown_function.script", "script:1: the host serves no function \"xlfNothing\"\n"},
        {"overlong_line.script", "script:2: the line is longer than 1024 bytes: it starts "
                                 "\"type 44444444444444444444444444444444444\"...\n"},
        {"click_hidden_control.script",
         "script:5: click: control IDC_PLACEHOLDER1 of the dialog \"KORVI Vistel 5.0\" is "
         "hidden\n"},
        {"lines_end_in_cr_alone.script",
         "script:1: the line holds a carriage return before its end: lines end in LF or CR LF, "
         "not in CR alone\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(ScriptFile(std::string("errors/") + c.script)), 2);
        EXPECT_EQ(err_.str(), c.error);
    }
    // Nothing after the error ran.
    EXPECT_EQ(Run(ScriptFile("errors/zoom_out_of_range.script")), 2);
    EXPECT_EQ(out_.str(), "");
}

TEST_F(Script, SecondInstanceGetsTheInUseMessageWhileTheFirstsDialogRuns)
{
    std::string script = ScriptFile("in_use.script");
    ASSERT_EQ(Run(script), 0) << err_.str();
    std::string out = out_.str();
    // The box: the stop icon, the text, OK alone; then the calls the next
    // lines print.
    const std::string shown =
        "window \"KORVI Vistel 5.001\" messagebox\n"
        "-1 icon \"hand\" enabled=yes focused=no\n"
        "-1 static \"KORVI Vistel cannot be used by two or more instances of Word at the same "
        "time.\" enabled=yes focused=no\n"
        "IDOK button \"OK\" enabled=yes focused=yes default=yes\n"
        "xl";
    size_t box = out.find(shown);
    ASSERT_NE(box, std::string::npos) << out;
    // The second host's command only asked for its window; the first's dialog
    // went on to take the Cancel.
    std::string after = out.substr(box);
    size_t calls = after.find("\nxlGetHwnd() -> Int(");
    ASSERT_NE(calls, std::string::npos) << after;
    EXPECT_EQ(after.find("xlcZoom"), std::string::npos) << after;
    EXPECT_NE(after.find("zoom: 100\n"), std::string::npos) << after;
}

// Alt+F4 closes the second instance; the lines go on with the first, whose
// command still runs, and `instance 2` opens a new one, with a log of its
// own that holds nothing yet.
TEST_F(Script, AltF4ClosesTheSecondInstanceAndTheLinesGoOnWithTheFirst)
{
    ASSERT_EQ(Run(ScriptFile("close_instance.script")), 0) << err_.str();
    std::string out = out_.str();
    const std::string firstsDialog = "window \"Sheet host - Book1\" host\n"
                                     "window \"KORVI Vistel 5.0\" dialog\n";
    size_t closed = out.find(firstsDialog);
    ASSERT_NE(closed, std::string::npos) << out;
    const std::string lastCall = "xlcMessage(Bool(FALSE)) -> Bool(TRUE) = 0\n";
    size_t calls = out.find(lastCall, closed);
    ASSERT_NE(calls, std::string::npos) << out;
    EXPECT_EQ(out.substr(calls + lastCall.size(), 37), "window \"Sheet host (2) - Book1\" host\n")
        << out;
    EXPECT_EQ(err_.str(), "");
}

// Each instance's dialog ends on its own, though the stand-ins run every
// instance's loop on one stack: Alt+F4 closes the second instance from
// inside the first one's dialog loop, and the first one's dialog, cancelled
// under the second's in-use box, returns as the box is answered.
TEST_F(Script, EachInstancesDialogEndsOnItsOwn)
{
    ASSERT_EQ(Run(ScriptFile("instances_end_apart.script")), 0) << err_.str();
    std::vector<std::string> windows;
    std::istringstream out(out_.str());
    for (std::string line; std::getline(out, line);) {
        if (line.starts_with("window ") || line.starts_with("zoom: ")) {
            windows.push_back(line);
        }
    }
    EXPECT_EQ(windows, (std::vector<std::string>{
                           "window \"Sheet host (2) - Book1\" host",
                           "window \"KORVI Vistel 5.0\" dialog",
                           "window \"Sheet host (2) - Book1\" host",
                           "window \"Sheet host - Book1\" host",
                           "window \"Sheet host - Book1\" host",
                           "zoom: 100",
                       }));
    EXPECT_EQ(err_.str(), "");
}

// The Window menu's digits bring each instance forward.
TEST_F(Script, TheWindowMenusInstancesBringEachForward)
{
    ASSERT_EQ(Run(ScriptFile("window_menu.script")), 0) << err_.str();
    EXPECT_EQ(out_.str(), "window \"Sheet host - Book1\" host\n"
                          "window \"Sheet host (2) - Book1\" host\n"
                          "window \"Sheet host - Book1\" host\n");
    EXPECT_EQ(err_.str(), "");
}

// The Macro menu runs nothing while it holds only "(no commands)", and the
// add-in's command once it is open.
TEST_F(Script, TheMacroMenuRunsTheCommandOnceTheAddInIsOpen)
{
    ASSERT_EQ(Run(ScriptFile("macro_menu.script")), 0) << err_.str();
    const std::string out = out_.str();
    EXPECT_EQ(out.rfind("window \"Sheet host - Book1\" host\n"
                        "window \"KORVI Vistel 5.0\" dialog\n",
                        0),
              0u)
        << out;
    EXPECT_EQ(out.substr(out.size() - 10), "zoom: 100\n") << out;
    EXPECT_EQ(err_.str(), "");
}

TEST_F(Script, AMissingScriptFileIsNamed)
{
    std::ostringstream out, err;
    EXPECT_EQ(sheethost::RunScript(File("none.txt"), Options(), out, err), 1);
    EXPECT_NE(err.str().find("none.txt"), std::string::npos) << err.str();
}

} // namespace
