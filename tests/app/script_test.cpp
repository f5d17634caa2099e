// The script mode end to end, with the real module.
#include "app_fixture.h"
#include "script.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Keeps the script's output and its errors in two memory streams, so that a test can compare
// either one to the last character. Options() comes from the base fixture.
class Script : public MachineTest {
protected:
    // Empties both streams first, so that what a test reads belongs to the latest run alone, even
    // in a loop. Answers the script's exit code: the tests here expect 0 for a script that ran to
    // its end and 2 for one that stopped at an error.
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
    const char *script = "# a whole zoom\n"
                         "open\n"
                         "run KORVIVistelXLL\n"
                         "click IDC_ZOOM_EDIT\n"
                         "key home\n"
                         "key shift+end\n"
                         "type 150%\n"
                         "click IDOK\n"
                         "print calls\n"
                         "print settings\n"
                         "print zoom\n";
    ASSERT_EQ(Run(script), 0) << err_.str();
    std::string out = out_.str();
    EXPECT_NE(out.find("xlfRegister("), std::string::npos) << out;
    // The typed "150%" reaches the host as the whole number 150, without its percent sign, and the
    // logged call ends in its result code, 0 when the host accepts it.
    EXPECT_NE(out.find("xlcZoom(Int(150)) -> Bool(TRUE) = 0\n"), std::string::npos) << out;
    // Only the start of the settings line is compared, up to the comma after the third value, so
    // what follows it is left open.
    EXPECT_NE(out.find("KORVI5ExcelVistel=10,400,0,"), std::string::npos) << out;
    EXPECT_NE(out.find("zoom: 150\n"), std::string::npos) << out;
    EXPECT_EQ(err_.str(), "");
}

TEST_F(Script, PrintCallsShowsOnlyTheCallsSinceTheLastPrint)
{
    // The first print uses up the calls that open made, so the second has only those that manager
    // caused.
    ASSERT_EQ(Run("open\nprint calls\nmanager\nprint calls\n"), 0) << err_.str();
    std::string out = out_.str();
    size_t manager = out.find("manager: Str(\"KORVI Vistel for Excel 5\")\n");
    ASSERT_NE(manager, std::string::npos) << out;
    // The search starts at the manager line, because the registrations printed before it are
    // expected and must not count.
    std::string after = out.substr(manager);
    EXPECT_EQ(after.find("xlfRegister"), std::string::npos) << after;
    EXPECT_NE(after.find("xlCoerce("), std::string::npos) << after;
}

TEST_F(Script, StateVerbsSetTheHostAndPrintsShowIt)
{
    // No open comes first, so these verbs must work on the host alone. In select, the comma parts
    // the areas and the last word is the active cell: "B2:D5,F7 C3" prints as "B2:D5 F7 active
    // C3".
    ASSERT_EQ(Run("zoom 250\nprint zoom\nselect B2:D5,F7 C3\nprint selection\nprint status\n"), 0)
        << err_.str();
    EXPECT_EQ(out_.str(), "zoom: 250\nselection: B2:D5 F7 active C3\nstatus: Ready\n");
}

TEST_F(Script, ARefusedZoomLeavesTheWindowAsItWas)
{
    // The same steps as a whole zoom, with the refusal set before the command runs.
    const char *script = "open\n"
                         "refuse xlcZoom\n"
                         "run KORVIVistelXLL\n"
                         "click IDC_ZOOM_EDIT\n"
                         "key home\n"
                         "key shift+end\n"
                         "type 150\n"
                         "click IDOK\n"
                         "print zoom\n"
                         "print calls\n";
    // The exit code is not checked, only shown if the zoom is wrong.
    int code = Run(script);
    std::string out = out_.str();
    // Whatever the add-in says about it, the refusal is logged and the zoom stays.
    EXPECT_NE(out.find("zoom: 100\n"), std::string::npos) << out << err_.str() << code;
    EXPECT_NE(out.find("xlcZoom(Int(150)) -> "), std::string::npos) << out;
    // An accepted call is logged with "= 0" at its end, the refused one with "= 32".
    EXPECT_NE(out.find("= 32\n"), std::string::npos) << out;
}

TEST_F(Script, ControlsDumpShowsTheDialogsControlsWithTheirState)
{
    // The last line closes the dialog, since a script that ends while a dialog waits for input
    // answers 2 instead of 0.
    ASSERT_EQ(Run("open\nrun KORVIVistelXLL\nprint controls\nclick IDCANCEL\n"), 0) << err_.str();
    std::string out = out_.str();
    EXPECT_NE(out.find("window \"KORVI Vistel 5.0\" dialog\n"), std::string::npos) << out;
    EXPECT_NE(out.find("IDOK button \"OK\" enabled=yes"), std::string::npos) << out;
    EXPECT_NE(out.find("IDC_SLIDER slider"), std::string::npos) << out;
    EXPECT_NE(out.find("position=100 range=10..400"), std::string::npos) << out;
    EXPECT_NE(out.find("IDC_ZOOM_EDIT edit \"100%\""), std::string::npos) << out;
    EXPECT_NE(out.find("IDC_PREVIOUS_LIST listbox"), std::string::npos) << out;
}

TEST_F(Script, ErrorsNameTheLineAndAnswerTwo)
{
    // The whole error text is compared. Blank lines and comment lines count towards the line
    // number: frobnicate stands fourth, after a blank line and a comment, and is reported as
    // script:4.
    const struct {
        const char *script;
        const char *error;
    } cases[] = {
        {"open\n\n# c\nfrobnicate\nprint zoom\n", "script:4: unknown verb \"frobnicate\"\n"},
        {"open\nrun KORVIVistelXLL\nclick IDC_NOPE\n",
         "script:3: unknown control id \"IDC_NOPE\"\n"},
        {"open\nrun KORVIVistelXLL\nclick IDC_MIN_EDIT\n",
         "script:3: the dialog \"KORVI Vistel 5.0\" has no control IDC_MIN_EDIT\n"},
        {"open\nrun KORVIVistelXLL\nclick IDC_ZOOM_EDIT\n",
         "script:END: the script ended while \"KORVI Vistel 5.0\" waits for input\n"},
        {"click IDOK\n", "script:1: click: no dialog waits for input\n"},
        {"zoom 5\n", "script:1: the zoom must be a whole number from 10 to 400, not \"5\"\n"},
        {"run Nothing\n", "script:1: no command \"Nothing\" is registered\n"},
        {"key shift+nope\n", "script:1: unknown key \"shift+nope\"\n"},
        {"refuse xlfNothing\n", "script:1: the host serves no function \"xlfNothing\"\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script), 2);
        EXPECT_EQ(err_.str(), c.error);
    }
    // Nothing after the error ran.
    EXPECT_EQ(Run("zoom 5\nprint zoom\n"), 2);
    // The zoom was never printed, so the run stopped at the refused line and did not skip over it.
    EXPECT_EQ(out_.str(), "");
}

TEST_F(Script, SecondInstanceGetsTheInUseMessageWhileTheFirstsDialogRuns)
{
    // The first dialog still waits while the second instance shows its box. Enter presses the
    // box's default OK, and the Cancel that follows can then only go to the first dialog.
    const char *script = "open\n"
                         "instance 2\n"
                         "open\n"
                         "instance 1\n"
                         "run KORVIVistelXLL\n"
                         "instance 2\n"
                         "run KORVIVistelXLL\n"
                         "print controls\n"
                         "key enter\n"
                         "print calls\n"
                         "click IDCANCEL\n"
                         "print zoom\n";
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
    // The expected text runs on into the "xl" of the first printed call, so one more control
    // listed after OK would break the match.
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

TEST_F(Script, AMissingScriptFileIsNamed)
{
    // RunScript takes a file and not text, so Run cannot be used here. A file that cannot be read
    // answers 1, apart from the 2 of an error inside a script.
    std::ostringstream out, err;
    EXPECT_EQ(sheethost::RunScript(File("none.txt"), Options(), out, err), 1);
    EXPECT_NE(err.str().find("none.txt"), std::string::npos) << err.str();
}

} // namespace
