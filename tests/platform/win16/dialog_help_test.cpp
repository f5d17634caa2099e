// The help stand-in and string tables.
#include "window_test_support.h"

#include <win16/profile.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace win16;

namespace {

using Log = std::vector<std::string>;

// A help file of two topics, written where WinHelp looks first: the
// Windows directory.
const char kHelpFile[] = "; a help file\r\n"
                         "@38 Zoom\r\n"
                         "The first paragraph, which runs on\r\n"
                         "over two lines of the file.\r\n"
                         "\r\n"
                         "- An item of a list that is long enough to take more than one line of "
                         "the window.\r\n"
                         "- A second item.\r\n"
                         "@118 Customize\r\n"
                         "Another topic.\r\n";

class HelpTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // The process id keeps test processes that run at the same time out of each other's
        // directory.
        directory_ =
            std::filesystem::temp_directory_path() / ("tavixl-help-" + std::to_string(::getpid()));
        std::filesystem::create_directories(directory_);
        SetWindowsDirectory(directory_);
        // Binary mode keeps the \r\n line ends as written. The stream is a temporary, so the file
        // is closed and complete at the end of this statement. Its name is in lower case while the
        // tests ask for K5.HLP, so the lookup must not depend on case.
        std::ofstream(directory_ / "k5.hlp", std::ios::binary) << kHelpFile;
        host_ = CreateHost("Host", {0, 0, 600, 500}, 1);
    }

    void TearDown() override
    {
        std::filesystem::remove_all(directory_);
        DesktopTest::TearDown();
    }

    // The help window in the snapshot, or null.
    static const WindowView *HelpWindow(const Snapshot &snapshot)
    {
        // The result points into the snapshot, so the caller must keep the snapshot for as long as
        // it uses the window.
        for (const WindowView &window : snapshot.windows) {
            if (window.kind == "help") {
                return &window;
            }
        }
        return nullptr;
    }

    static int HelpWindows(const Snapshot &snapshot)
    {
        int count = 0;
        for (const WindowView &window : snapshot.windows) {
            count += window.kind == "help" ? 1 : 0;
        }
        return count;
    }

    // The help window's lines of text, and its last child, the Close button.
    static std::vector<std::string> Lines(const WindowView &help)
    {
        std::vector<std::string> lines;
        for (const WindowView &child : help.children) {
            // Each line shown is a static control of its own, so this gives the text as it was
            // wrapped, from top to bottom.
            if (child.className == "static") {
                lines.push_back(child.text);
            }
        }
        return lines;
    }

    static const WindowView &Close(const WindowView &help)
    {
        // The Close button has to stay the last child; this and the tests that click it rely on
        // that order. The reference returned is into the caller's snapshot.
        EXPECT_EQ(help.children.back().text, "Close");
        return help.children.back();
    }

    std::filesystem::path directory_;
    HWND host_ = 0;
};

TEST_F(HelpTest, ARequestShowsItsTopicFromTheHelpFile)
{
    // Context 38 picks the part of the file under "@38 Zoom", and the heading becomes the window's
    // title.
    EXPECT_TRUE(WinHelp(host_, "K5.HLP", HELP_CONTEXT, 38));
    ASSERT_EQ(HelpRequests().size(), 1u);
    EXPECT_EQ(HelpRequests()[0].file, "K5.HLP");
    EXPECT_EQ(HelpRequests()[0].command, HELP_CONTEXT);
    EXPECT_EQ(HelpRequests()[0].data, 38u);

    Snapshot snapshot = TakeSnapshot();
    const WindowView *help = HelpWindow(snapshot);
    ASSERT_NE(help, nullptr);
    // The snapshot lists windows from back to front, so the last one is in front.
    EXPECT_EQ(snapshot.windows.back().handle, help->handle); // in front
    EXPECT_EQ(help->text, "Zoom - Help");
    // The two file lines of the paragraph are joined before they are wrapped, and the blank line
    // is kept as an empty one. The long item goes on with an indent of two spaces, under its text
    // and not under its dash.
    EXPECT_EQ(Lines(*help), (std::vector<std::string>{
                                "The first paragraph, which runs on over two lines of the file.",
                                "",
                                "- An item of a list that is long enough to take more than one",
                                "  line of the window.",
                                "- A second item.",
                            }));
    EXPECT_TRUE(Close(*help).isDefault);
    EXPECT_LE(help->rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetFocus(), host_); // the keyboard stays where it was
}

TEST_F(HelpTest, AMissingFileOrTopicIsSaidSo)
{
    // Failures are shown in the help window itself, under the plain title "Help". Only the first
    // wrapped line is compared, which is why the expected texts about a missing file break off in
    // mid-sentence.
    const struct {
        const char *file;
        DWORD context;
        const char *firstLine;
    } cases[] = {
        {"NONE.HLP", 38, "Cannot find the help file NONE.HLP. It belongs in the Windows"},
        {"K5.HLP", 7, "The help file K5.HLP has no topic for context 7."},
        {"", 38, "Cannot find the help file . It belongs in the Windows directory"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        WinHelp(host_, c.file, HELP_CONTEXT, c.context);
        Snapshot snapshot = TakeSnapshot();
        const WindowView *help = HelpWindow(snapshot);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->text, "Help");
        ASSERT_FALSE(Lines(*help).empty());
        EXPECT_EQ(Lines(*help)[0], c.firstLine);
    }
}

TEST_F(HelpTest, ALaterRequestReusesTheWindowAndQuitClosesIt)
{
    WinHelp(host_, "K5.HLP", HELP_CONTEXT, 38);
    // Asks for another topic while the window is still open. The count of 1 below shows that the
    // window was filled anew and not joined by a second one.
    WinHelp(host_, "K5.HLP", HELP_CONTEXT, 118);
    Snapshot snapshot = TakeSnapshot();
    EXPECT_EQ(HelpWindows(snapshot), 1);
    EXPECT_EQ(HelpWindow(snapshot)->text, "Customize - Help");
    EXPECT_EQ(Lines(*HelpWindow(snapshot)), std::vector<std::string>{"Another topic."});

    EXPECT_TRUE(WinHelp(host_, "K5.HLP", HELP_QUIT, 0));
    EXPECT_EQ(HelpWindows(TakeSnapshot()), 0);
    // HELP_QUIT is recorded as a request like the other two.
    EXPECT_EQ(HelpRequests().size(), 3u);
}

TEST_F(HelpTest, ItStaysAboveTheHostsWindowsAndEscapeClosesItOnceItHasTheKeyboard)
{
    WinHelp(host_, "K5.HLP", HELP_CONTEXT, 38);
    // A press would normally bring the host window to the front. The help window has to stay last
    // in the snapshot, and the keyboard remains with the host.
    Press(20, 200); // the host window, under the help window's corner
    EXPECT_EQ(TakeSnapshot().windows.back().kind, "help");
    EXPECT_EQ(GetFocus(), host_);

    Snapshot snapshot = TakeSnapshot();
    // Refers into the snapshot, which is why the snapshot has a name here. Assigning a new one
    // further down ends the use of this reference.
    const RECT &close = Close(*HelpWindow(snapshot)).rect;
    Press(static_cast<int16_t>((close.left + close.right) / 2),
          static_cast<int16_t>(close.top + 2));
    EXPECT_EQ(HelpWindows(TakeSnapshot()), 0); // Close

    WinHelp(host_, "K5.HLP", HELP_CONTEXT, 38);
    snapshot = TakeSnapshot();
    const RECT &frame = HelpWindow(snapshot)->rect;
    // A point inside the help window but not on its button. Pressing there gives the window the
    // keyboard, which lands on the Close button, whose id is IDOK.
    Press(static_cast<int16_t>(frame.left + 8), static_cast<int16_t>(frame.top + 30));
    EXPECT_EQ(GetFocus(), GetDlgItem(HelpWindow(snapshot)->handle, IDOK));
    KeyPress(VK_ESCAPE);
    EXPECT_EQ(HelpWindows(TakeSnapshot()), 0);
    EXPECT_EQ(GetFocus(), host_); // the keyboard goes back
}

// The help window is not the dialog's: its Close button takes a click of
// its own while the dialog waits, and destroys the window it sits in.
TEST_F(HelpTest, ItsCloseButtonWorksWhileADialogWaits)
{
    // Makes the Apply button ask for help with the dialog as the asking window; other messages go
    // to the usual test dialog.
    dialogHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_COMMAND && wParam == kApply) {
            WinHelp(dialog, "K5.HLP", HELP_CONTEXT, 38);
            return TRUE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    // Lives outside the steps because one step finds the button and a later one presses it.
    POINT close{};
    ScriptedInput script;
    script.Click(kApply)
        .Run([&] {
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), kApply); // still the dialog's
            Snapshot snapshot = TakeSnapshot();
            const WindowView *help = HelpWindow(snapshot);
            // Inside a lambda this leaves only the step and not the test, so the later steps would
            // still run.
            ASSERT_NE(help, nullptr);
            const RECT &button = Close(*help).rect;
            close = {static_cast<int16_t>((button.left + button.right) / 2),
                     static_cast<int16_t>((button.top + button.bottom) / 2)};
        })
        .Run([&] {
            Press(close.x, close.y);
            EXPECT_EQ(HelpWindows(TakeSnapshot()), 0);
            // Closing the help window must not end the dialog's wait: the dialog is still the
            // modal window.
            EXPECT_NE(ActiveModalWindow(), 0);
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), kApply); // the dialog has the keyboard back
        })
        .Key(VK_ESCAPE);
    int16_t result = 0;
    // DialogBox returns only when the dialog ends, so the script's steps run while it waits. The
    // final Escape ends it, and that gives IDCANCEL.
    EXPECT_TRUE(RunScripted(
        script, [&] { result = DialogBox(instance_, "FIELDS", host_, TestDialogProc); }));
    EXPECT_EQ(result, IDCANCEL);
}

// F6 gives the keyboard to the help window and back to the window that
// asked; Escape closes it once it has the keyboard.
TEST_F(HelpTest, F6MovesTheKeyboardToTheHelpWindowAndBack)
{
    KeyPress(VK_F6); // no help window: the key is the window's
    EXPECT_EQ(GetFocus(), host_);

    WinHelp(host_, "K5.HLP", HELP_CONTEXT, 38);
    // The handle is copied out within this statement, because the temporary snapshot is gone at
    // its end.
    HWND help = HelpWindow(TakeSnapshot())->handle;
    KeyPress(VK_F6);
    EXPECT_EQ(GetFocus(), GetDlgItem(help, IDOK));
    EXPECT_TRUE(HelpWindow(TakeSnapshot())->active);
    KeyPress(VK_F6);
    EXPECT_EQ(GetFocus(), host_);
    KeyPress(VK_F6, {.alt = true}); // Alt+F6 is F6 too
    EXPECT_EQ(GetFocus(), GetDlgItem(help, IDOK));
    KeyPress(VK_ESCAPE);
    EXPECT_EQ(HelpWindows(TakeSnapshot()), 0);
    EXPECT_EQ(GetFocus(), host_);
}

TEST_F(HelpTest, AltF4ClosesTheHelpWindowOnceItHasTheKeyboard)
{
    WinHelp(host_, "K5.HLP", HELP_CONTEXT, 38);
    // Hands over the keyboard first, so that Alt+F4 is meant for the help window and not for the
    // host.
    KeyPress(VK_F6);
    KeyPress(VK_F4, {.alt = true});
    EXPECT_EQ(HelpWindows(TakeSnapshot()), 0);
    EXPECT_EQ(GetFocus(), host_);
}

// The dialog that asked for help is gone once the help window has the
// keyboard: F6 goes back to the window in front, the dialog's owner.
TEST_F(HelpTest, F6GoesBackToTheWindowInFrontOnceTheAskingDialogIsGone)
{
    dialogHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_COMMAND && wParam == kApply) {
            WinHelp(dialog, "K5.HLP", HELP_CONTEXT, 38);
            return TRUE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    // Kept for use after the dialog has ended, since the help window outlives the dialog that
    // asked for it.
    HWND help = 0;
    ScriptedInput script;
    script.Click(kApply)
        .Key(VK_F6)
        .Run([&] {
            help = HelpWindow(TakeSnapshot())->handle;
            EXPECT_EQ(GetFocus(), GetDlgItem(help, IDOK));
        })
        .Key(VK_F6)
        .Run([&] { EXPECT_EQ(GetDlgCtrlID(GetFocus()), kApply); }) // the dialog's again
        .Key(VK_ESCAPE);
    EXPECT_TRUE(
        RunScripted(script, [&] { DialogBox(instance_, "FIELDS", host_, TestDialogProc); }));
    // The dialog is gone and the help window is still open, yet the keyboard goes to the dialog's
    // owner.
    EXPECT_EQ(GetFocus(), host_);
    // From here the asking window no longer exists, so the second F6 needs another window to
    // return to and takes the host.
    KeyPress(VK_F6);
    EXPECT_EQ(GetFocus(), GetDlgItem(help, IDOK));
    KeyPress(VK_F6);
    EXPECT_EQ(GetFocus(), host_);
}

// Alt+F4 closes a dialog as its Cancel button does.
TEST_F(HelpTest, AltF4OnADialogIsCancel)
{
    ScriptedInput script;
    script.Key(VK_F4, {.alt = true});
    int16_t result = 0;
    EXPECT_TRUE(RunScripted(
        script, [&] { result = DialogBox(instance_, "FIELDS", host_, TestDialogProc); }));
    EXPECT_EQ(result, IDCANCEL);
}

class StringTest : public DesktopTest {};

TEST_F(StringTest, LoadStringCopiesCutsAndAnswersTheLength)
{
    struct Case {
        UINT id;
        int16_t size;
        const char *text;
        int16_t answer;
    };
    // The size includes the closing zero. "Hello" needs 6: with 5 it is cut to "Hell" and answers
    // 4, and with 1 only the zero fits, so the answer is 0. The answer is the length copied, not
    // the full length.
    const Case cases[] = {
        {kHelloString, 16, "Hello", 5},    {kHelloString, 6, "Hello", 5},
        {kHelloString, 5, "Hell", 4},      {kHelloString, 1, "", 0},
        {kLongString, 10, "A longer ", 9}, {99, 16, "", 0}, // missing
    };
    for (const Case &c : cases) {
        char buffer[32];
        // Filled with x so that a missing closing zero, or a buffer left untouched for the missing
        // string, fails the comparison.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadString(instance_, c.id, buffer, c.size), c.answer)
            << "string " << c.id << " into " << c.size;
        EXPECT_STREQ(buffer, c.text) << "string " << c.id << " into " << c.size;
    }
}

TEST_F(StringTest, AnInstanceWithoutResourcesHasNoStrings)
{
    // A handle the machine knows, but with no resources registered for it.
    HINSTANCE bare = NewInstanceHandle("bare");
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(LoadString(bare, kHelloString, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // Filled again, so that the empty text below must come from the second call. Instance 0 is
    // treated like one without strings and does not end the program.
    std::strcpy(buffer, "xxxxxxx");
    EXPECT_EQ(LoadString(0, kHelloString, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(StringTest, AnUnknownInstanceIsAProgrammerError)
{
    char buffer[8];
    // The call runs in a process of its own that is expected to die, and the second argument is a
    // pattern looked for in its error output.
    EXPECT_DEATH(LoadString(0x0042, kHelloString, buffer, sizeof buffer),
                 "LoadString: 0x0042 is not an instance handle");
}

TEST_F(StringTest, ResourcesNeedAnInstanceOfTheMachine)
{
    ModuleResources none{nullptr, 0, nullptr, 0};
    // Registering for an unknown handle answers FALSE, where LoadString with the same handle ends
    // the program. An empty set of resources is accepted for a real instance.
    EXPECT_FALSE(RegisterModuleResources(0x0042, &none));
    EXPECT_TRUE(RegisterModuleResources(NewInstanceHandle("other"), &none));
}

} // namespace
