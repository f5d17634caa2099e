// The help stand-in and string tables.
#include "window_test_support.h"

#include <cstring>

using namespace win16;

namespace {

using Log = std::vector<std::string>;

// Checks WinHelp, which records each request and shows it in a small window, and LoadString, which
// copies a module's string into a buffer. The help tests make a request and then look both at the
// recorded list and at a snapshot, where the window has the kind "help". HelpTest adds a host
// window to ask from, while StringTest uses the machine fixture as it is.
class HelpTest : public MachineTest {
protected:
    void SetUp() override
    {
        MachineTest::SetUp();
        host_ = CreateHost("Host", {0, 0, 600, 500}, 1);
    }

    // The help window in the snapshot, or null.
    static const WindowView *HelpWindow(const Snapshot &snapshot)
    {
        for (const WindowView &window : snapshot.windows) {
            if (window.kind == "help") {
                // The pointer leads into the snapshot's own list, so the caller must keep the
                // snapshot in a variable for as long as it uses the window.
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

    HWND host_ = 0;
};

TEST_F(HelpTest, ARequestIsRecordedAndShownInAWindowThatSaysWhatWasAsked)
{
    EXPECT_TRUE(WinHelp(host_, "K5.HLP", HELP_CONTEXT, 38));
    ASSERT_EQ(HelpRequests().size(), 1u);
    EXPECT_EQ(HelpRequests()[0].file, "K5.HLP");
    EXPECT_EQ(HelpRequests()[0].command, HELP_CONTEXT);
    EXPECT_EQ(HelpRequests()[0].data, 38u);

    Snapshot snapshot = TakeSnapshot();
    const WindowView *help = HelpWindow(snapshot);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(snapshot.windows.back().handle, help->handle); // in front
    ASSERT_EQ(help->children.size(), 2u);
    EXPECT_EQ(help->children[0].text, "Help: K5.HLP, context 38");
    EXPECT_EQ(help->children[1].text, "Close");
    EXPECT_LE(help->rect.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(GetFocus(), host_); // the keyboard stays where it was
}

TEST_F(HelpTest, ALaterRequestReusesTheWindowAndQuitClosesIt)
{
    WinHelp(host_, "K5.HLP", HELP_CONTEXT, 38);
    WinHelp(host_, "K5.HLP", HELP_CONTEXT, 118);
    Snapshot snapshot = TakeSnapshot();
    EXPECT_EQ(HelpWindows(snapshot), 1);
    EXPECT_EQ(HelpWindow(snapshot)->children[0].text, "Help: K5.HLP, context 118");

    EXPECT_TRUE(WinHelp(host_, "K5.HLP", HELP_QUIT, 0));
    EXPECT_EQ(HelpWindows(TakeSnapshot()), 0);
    // The quit is recorded as well, making three requests although no window is left.
    EXPECT_EQ(HelpRequests().size(), 3u);
}

// The help window is not the dialog's: its Close button takes a click of
// its own while the dialog waits, and destroys the window it sits in.
TEST_F(HelpTest, ItsCloseButtonWorksWhileADialogWaits)
{
    // Apply asks for help from inside the dialog procedure, so the help window opens while the
    // dialog is still running. Other messages get the default handling, which the Escape at the
    // end relies on.
    dialogHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_COMMAND && wParam == kApply) {
            WinHelp(dialog, "K5.HLP", HELP_CONTEXT, 38);
            return TRUE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    POINT close{};
    ScriptedInput script;
    script.Click(kApply)
        .Run([&] {
            EXPECT_EQ(GetDlgCtrlID(GetFocus()), kApply); // still the dialog's
            Snapshot snapshot = TakeSnapshot();
            const WindowView *help = HelpWindow(snapshot);
            ASSERT_NE(help, nullptr);
            const RECT &button = help->children[1].rect;
            // The middle of the button is kept outside this step, because the snapshot it was read
            // from is gone when the next step presses there.
            close = {static_cast<int16_t>((button.left + button.right) / 2),
                     static_cast<int16_t>((button.top + button.bottom) / 2)};
        })
        .Run([&] {
            Press(close.x, close.y);
            EXPECT_EQ(HelpWindows(TakeSnapshot()), 0);
            EXPECT_NE(ActiveModalWindow(), 0);
        })
        .Key(VK_ESCAPE);
    int16_t result = 0;
    EXPECT_TRUE(RunScripted(
        script, [&] { result = DialogBox(instance_, "FIELDS", host_, TestDialogProc); }));
    EXPECT_EQ(result, IDCANCEL);
}

class StringTest : public MachineTest {};

TEST_F(StringTest, LoadStringCopiesCutsAndAnswersTheLength)
{
    struct Case {
        // The size counts the terminator and the answer does not: Hello needs 6 bytes, so 5 leave
        // Hell and answer 4, and 1 leaves only the terminator and answers 0.
        UINT id;
        int16_t size;
        const char *text;
        int16_t answer;
    };
    const Case cases[] = {
        {kHelloString, 16, "Hello", 5},    {kHelloString, 6, "Hello", 5},
        {kHelloString, 5, "Hell", 4},      {kHelloString, 1, "", 0},
        {kLongString, 10, "A longer ", 9}, {99, 16, "", 0}, // missing
    };
    for (const Case &c : cases) {
        char buffer[32];
        // With no terminator in the buffer beforehand, the comparison below can succeed only if
        // LoadString wrote one.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadString(instance_, c.id, buffer, c.size), c.answer)
            << "string " << c.id << " into " << c.size;
        EXPECT_STREQ(buffer, c.text) << "string " << c.id << " into " << c.size;
    }
}

TEST_F(StringTest, AnInstanceWithoutResourcesHasNoStrings)
{
    HINSTANCE bare = NewInstanceHandle("bare");
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(LoadString(bare, kHelloString, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    // The buffer is filled again, or the empty string left by the first call would let the second
    // pass without writing anything.
    std::strcpy(buffer, "xxxxxxx");
    EXPECT_EQ(LoadString(0, kHelloString, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(StringTest, AnUnknownInstanceIsAProgrammerError)
{
    char buffer[8];
    // Instance 0 is answered with an empty string, but a nonzero handle that belongs to no
    // instance ends the process.
    EXPECT_DEATH(LoadString(0x0042, kHelloString, buffer, sizeof buffer),
                 "LoadString: 0x0042 is not an instance handle");
}

TEST_F(StringTest, ResourcesNeedAnInstanceOfTheMachine)
{
    ModuleResources none{nullptr, 0, nullptr, 0};
    // Here the unknown handle gets FALSE, not the abort that LoadString gives. Empty tables are
    // accepted for a real instance.
    EXPECT_FALSE(RegisterModuleResources(0x0042, &none));
    EXPECT_TRUE(RegisterModuleResources(NewInstanceHandle("other"), &none));
}

} // namespace
