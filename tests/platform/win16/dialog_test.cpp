// DialogBox and its modal loop: templates, dialog units, WM_INITDIALOG and
// the first focus, the owner, EndDialog, nesting, message boxes inside the
// loop, posted messages, and quitting.
#include "window_test_support.h"

using namespace win16;

namespace {

using Log = std::vector<std::string>;

// Fixture whose tests share one pattern: queue steps in a ScriptedInput, set dialogHook where the
// procedure must do something special, then call Run. DialogBox blocks until the dialog ends, so
// whatever must be seen while it is open is checked inside a Run step of the script, and what it
// leaves behind is checked after the call.
class DialogTest : public DesktopTest {
protected:
    // The host is the one window standing before a test starts. Several tests count on that when
    // they expect a snapshot of exactly one window afterwards, so a second window created here
    // would break them.
    void SetUp() override
    {
        DesktopTest::SetUp();
        host_ = CreateHost("Host", {100, 50, 700, 550}, 1);
    }

    // Runs the template with TestDialogProc under script; the script must
    // be used up.
    int16_t Run(ScriptedInput &script, const char *name = "FIELDS", HWND owner = 0)
    {
        // An owner of 0 is replaced by host_, so a test that needs a dialog with no owner has to
        // call DialogBox itself, as the PLAIN test does. The check on the script is not fatal: the
        // result is still handed back and compared by the caller.
        int16_t result = 0;
        EXPECT_TRUE(RunScripted(script, [&] {
            result = DialogBox(instance_, name, owner != 0 ? owner : host_, TestDialogProc);
        }));
        return result;
    }

    // Looks in whichever modal window is active at the moment of the call, so it belongs in script
    // steps. While a nested dialog is open it finds that dialog's controls, not the outer one's.
    static HWND Item(int16_t id) { return GetDlgItem(ActiveModalWindow(), id); }

    // In screen coordinates, which is why the expected values below start from the host's position
    // on the screen.
    static RECT RectOf(HWND window)
    {
        RECT rect;
        GetWindowRect(window, &rect);
        return rect;
    }

    HWND host_ = 0;
};

// Checks each edge by itself, so that a failure tells which side is off and the other three are
// still reported.
void ExpectRect(const RECT &rect, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    EXPECT_EQ(rect.left, left);
    EXPECT_EQ(rect.top, top);
    EXPECT_EQ(rect.right, right);
    EXPECT_EQ(rect.bottom, bottom);
}

TEST_F(DialogTest, TemplatesAreFoundByNameWithoutRegardToCase)
{
    ScriptedInput script;
    // The dialog is the newest window and so the last in the snapshot. Its caption proves that the
    // right template was found, and IDCANCEL sets the outcome apart from the -1 of a failed
    // lookup.
    script.Run([] { EXPECT_STREQ(TakeSnapshot().windows.back().text.c_str(), kFieldsCaption); })
        .Key(VK_ESCAPE);
    EXPECT_EQ(Run(script, "fIeLdS"), IDCANCEL);
}

TEST_F(DialogTest, AMissingTemplateOrClassAnswersMinusOne)
{
    // No input source is set here. Were one of these three calls to open a dialog after all, its
    // loop would wait for input and stop the program instead of answering.
    EXPECT_EQ(DialogBox(instance_, "NOSUCHBOX", host_, TestDialogProc), -1);
    EXPECT_EQ(DialogBox(instance_, "BROKEN", host_, TestDialogProc), -1);
    EXPECT_EQ(DialogBox(0, "FIELDS", host_, TestDialogProc), -1);
    EXPECT_EQ(TakeSnapshot().windows.size(), 1u); // the host alone
    // A failed call must not leave its owner disabled, since no dialog would be there to enable it
    // again.
    EXPECT_TRUE(IsWindowEnabled(host_));
}

// The host's client area starts at 104, 72. FIELDS sits at 10, 20 and
// measures 189 x 100 dialog units of "MS Sans Serif" 8 (6 x 13 pixels per
// 4 x 8 units): its window's corner at 119, 105, its client area of 284 x
// 163 pixels inside a frame of 4 and a caption of 18, from 123, 127.
TEST_F(DialogTest, DialogUnitsBecomePixelsThroughTheFontsBaseUnits)
{
    ScriptedInput script;
    script
        .Run([] {
            HWND dialog = ActiveModalWindow();
            // Across, a unit is 6/4 pixels: 10 units give 15, and 189 give 283.5, rounded to 284.
            // Down, it is 13/8: 20 units give 32.5, rounded to 33, and 100 give 162.5, rounded to
            // 163. From 104, 72 that puts the corner at 119, 105. Halves round up, and the frame
            // is added after the conversion, not scaled with it.
            ExpectRect(RectOf(dialog), 119, 105, 119 + 4 + 284 + 4, 105 + 22 + 163 + 4);
            RECT client;
            GetClientRect(dialog, &client);
            ExpectRect(client, 0, 0, 284, 163);
            // OK at 127, 6, 54 x 14: 190.5 and 22.75 round to 191 and 23.
            ExpectRect(RectOf(Item(IDOK)), 123 + 191, 127 + 10, 123 + 191 + 81, 127 + 10 + 23);
            // The first field at 50, 6, 60 x 12: its 19.5 rounds to 20.
            ExpectRect(RectOf(Item(kFirstEdit)), 123 + 75, 127 + 10, 123 + 165, 127 + 30);
        })
        .Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogTest, ATemplateWithoutAFontIsMeasuredInTheSystemFont)
{
    ScriptedInput script;
    script
        .Run([] {
            HWND dialog = ActiveModalWindow();
            // 8 x 16 pixels per 4 x 8 units, at the screen's corner.
            ExpectRect(RectOf(dialog), 0, 0, 208, 126);
            // A unit is two pixels both ways here, so nothing rounds: 80 x 28 pixels are 40 x 14
            // units. The 4 and the 22 step over the frame and over frame plus caption.
            ExpectRect(RectOf(Item(IDOK)), 4 + 20, 22 + 20, 4 + 100, 22 + 48);
        })
        .Key(VK_ESCAPE);
    int16_t result = 0;
    // Calls DialogBox directly because Run would put the host in place of the owner 0, and the
    // dialog would then be placed from the host's client area instead of the screen's corner.
    EXPECT_TRUE(
        RunScripted(script, [&] { result = DialogBox(instance_, "PLAIN", 0, TestDialogProc); }));
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogTest, InitDialogNamesTheFirstTabStopAndTrueGivesItTheFocus)
{
    int16_t named = 0;
    // The hook must be in place before Run, since WM_INITDIALOG arrives while DialogBox is still
    // setting up. It passes on what it does not handle to DefaultTestDialog, without which Escape
    // would not close the dialog.
    dialogHook = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            // With WM_INITDIALOG, wParam carries the handle of the control about to get the focus,
            // not its id.
            named = GetDlgCtrlID(wParam);
            EXPECT_EQ(GetFocus(), host_); // nothing has moved yet
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    // This step runs once the loop asks for input, thus after WM_INITDIALOG was answered and the
    // focus has moved.
    script.Run([&] { EXPECT_EQ(GetFocus(), Item(IDOK)); }).Key(VK_ESCAPE);
    Run(script);
    EXPECT_EQ(named, IDOK);
}

TEST_F(DialogTest, AnEditFieldGivenTheFirstFocusHasAllItsTextSelected)
{
    dialogHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            // The text goes in before the focus is given. In the other order the selection would
            // be lost, because setting a new text puts it back to 0,0.
            SetDlgItemText(dialog, kFirstEdit, "hello");
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    script
        .Run([] {
            HWND field = Item(kFirstEdit);
            EXPECT_EQ(GetFocus(), field);
            // EM_GETSEL packs the start into the low word and the end into the high word: 0 and 5
            // span the five letters of "hello".
            LRESULT selection = SendMessage(field, EM_GETSEL, 0, 0);
            EXPECT_EQ(LOWORD(selection), 0);
            EXPECT_EQ(HIWORD(selection), 5);
        })
        .Key(VK_ESCAPE);
    Run(script, "LONE");
}

TEST_F(DialogTest, FalseFromInitDialogLeavesTheFocusToTheProcedure)
{
    dialogHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            // The second field is neither the first tab stop nor where FIELDS puts its focus by
            // default, which is OK. If FALSE were ignored, the focus would end up there and the
            // check in the script would fail.
            SetFocus(GetDlgItem(dialog, kSecondEdit));
            return FALSE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    script.Run([] { EXPECT_EQ(GetFocus(), Item(kSecondEdit)); }).Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileTheDialogRuns)
{
    ScriptedInput script;
    script
        .Run([&] {
            EXPECT_FALSE(IsWindowEnabled(host_));
            EXPECT_NE(ActiveModalWindow(), 0);
        })
        .ClickAt(150, 500) // on the host, below the dialog: dropped
        .Key(VK_ESCAPE);
    Run(script);
    EXPECT_TRUE(IsWindowEnabled(host_));
    // The host notes the presses it gets, so an empty match shows that the click was dropped and
    // not kept for after the dialog.
    EXPECT_TRUE(Matching("Host lbuttondown").empty());
    EXPECT_EQ(GetFocus(), host_); // the focus it had comes back
}

TEST_F(DialogTest, AnOwnerDisabledBeforeStaysDisabledAfter)
{
    // DialogBox has to put back the state it found. Enabling the owner without a look at that
    // state would pass the test above and fail this one.
    EnableWindow(host_, FALSE);
    ScriptedInput script;
    script.Key(VK_ESCAPE);
    Run(script);
    EXPECT_FALSE(IsWindowEnabled(host_));
}

TEST_F(DialogTest, EndDialogEndsTheLoopWithItsResultAndTheDialogGoes)
{
    HWND dialogSeen = 0;
    HWND fieldSeen = 0;
    dialogHook = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_COMMAND && wParam == kApply) {
            dialogSeen = dialog;
            fieldSeen = GetDlgItem(dialog, kFirstEdit);
            // 42 is neither -1, IDOK nor IDCANCEL, so the value that Run returns must have come
            // from this call.
            EndDialog(dialog, 42);
            return TRUE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    script.Click(kApply);
    EXPECT_EQ(Run(script), 42);
    // The handles were saved while the dialog was alive, because afterwards there is no window
    // left to ask. The field is checked too: the children must go with their dialog.
    EXPECT_FALSE(IsWindow(dialogSeen));
    EXPECT_FALSE(IsWindow(fieldSeen));
    EXPECT_EQ(ActiveModalWindow(), 0);
    EXPECT_EQ(TakeSnapshot().windows.size(), 1u);
}

TEST_F(DialogTest, ClosingADialogIsCancellingIt)
{
    ScriptedInput script;
    // The script holds no key or click, so WM_CLOSE alone has to end the loop. It does so by way
    // of the Cancel button's command, which the procedure hears as id 2, just as if the button had
    // been clicked.
    script.Run([] { SendMessage(ActiveModalWindow(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(Run(script), IDCANCEL);
    EXPECT_EQ(Matching("BN_CLICKED"), (Log{"command 2 BN_CLICKED from 2"}));
}

TEST_F(DialogTest, ADialogDestroyedUnderItsLoopAnswersMinusOne)
{
    dialogHook = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_COMMAND && wParam == kApply) {
            // The window goes without EndDialog, so there is no result to return. The loop has to
            // notice that its dialog no longer exists and answer -1, and still enable the owner on
            // that path.
            DestroyWindow(dialog);
            return TRUE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    script.Click(kApply);
    EXPECT_EQ(Run(script), -1);
    EXPECT_TRUE(IsWindowEnabled(host_));
}

TEST_F(DialogTest, ANestedDialogEndsAloneAndGivesTheFocusBack)
{
    HWND outer = 0;
    int16_t innerResult = 0;
    dialogHook = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_COMMAND && wParam == kApply) {
            outer = dialog;
            // This call returns when the inner dialog ends, so the outer dialog's WM_COMMAND
            // handler stays on the stack meanwhile. The next script steps are consumed by the
            // inner loop, and the note is written before the outer loop takes another step.
            innerResult = DialogBox(instance_, "INNER", dialog, TestDialogProc);
            Note("inner answered " + std::to_string(innerResult));
            return TRUE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    script.Click(kApply)
        .Run([&] {
            HWND inner = ActiveModalWindow();
            // A failed ASSERT leaves just this step; the script goes on, so the dialogs still
            // close and the test ends.
            ASSERT_NE(inner, outer);
            char caption[32];
            GetWindowText(inner, caption, sizeof caption);
            EXPECT_STREQ(caption, "Inner Dialog");
            EXPECT_FALSE(IsWindowEnabled(outer));
            EXPECT_FALSE(IsWindowEnabled(host_)); // still, from the outer dialog
            // INNER's corner sits at 20, 20 units into the outer dialog's
            // client area.
            RECT outerRect = RectOf(outer);
            // 20 units across are 30 pixels and 20 down are 32.5, rounded to 33. The 4 and 22 lead
            // from the outer window's corner to its client area.
            EXPECT_EQ(RectOf(inner).left, outerRect.left + 4 + 30);
            EXPECT_EQ(RectOf(inner).top, outerRect.top + 22 + 33);
        })
        .Click(IDOK)
        .Run([&] {
            EXPECT_EQ(ActiveModalWindow(), outer);
            EXPECT_TRUE(IsWindowEnabled(outer));
            // The focus returns to the button whose click opened the inner dialog, not to the
            // outer dialog's first tab stop.
            EXPECT_EQ(GetFocus(), GetDlgItem(outer, kApply));
            EXPECT_EQ(Matching("inner answered"), (Log{"inner answered 1"}));
        })
        .Click(IDCANCEL);
    EXPECT_EQ(Run(script), IDCANCEL);
    EXPECT_EQ(innerResult, IDOK);
}

TEST_F(DialogTest, AMessageBoxRunsInsideTheModalLoop)
{
    HWND dialogHandle = 0;
    dialogHook = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_COMMAND && wParam == kApply) {
            dialogHandle = dialog;
            // As with a nested dialog, the handler waits here while the box takes the script's
            // next steps, and Return gives the answer 1, IDOK.
            int16_t answer = MessageBox(dialog, "Something happened.", "Note", MB_ICONEXCLAMATION);
            Note("message box answered " + std::to_string(answer));
            return TRUE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    script.Click(kApply)
        .Run([&] {
            Snapshot snapshot = TakeSnapshot();
            // A reference into the local snapshot, which therefore has to stay alive as long as
            // box is used.
            const WindowView &box = snapshot.windows.back();
            EXPECT_EQ(box.kind, "messagebox");
            EXPECT_EQ(box.text, "Note");
            EXPECT_TRUE(box.modal);
            EXPECT_EQ(box.handle, ActiveModalWindow());
            EXPECT_FALSE(IsWindowEnabled(dialogHandle));
            EXPECT_EQ(BeepCount(), 1);
            EXPECT_EQ(snapshot.lastBeep, MB_ICONEXCLAMATION);
        })
        .Key(VK_RETURN)
        .Run([&] {
            EXPECT_EQ(ActiveModalWindow(), dialogHandle);
            EXPECT_EQ(Matching("message box"), (Log{"message box answered 1"}));
        })
        .Key(VK_ESCAPE);
    EXPECT_EQ(Run(script), IDCANCEL);
}

TEST_F(DialogTest, PostedMessagesAreDispatchedBeforeTheLoopWaits)
{
    dialogHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            // Posted before the loop has begun, so it waits in the queue. A script step runs when
            // the loop wants input, and by then the queue must have been emptied.
            PostMessage(dialog, WM_USER + 7, 0, 0);
        }
        if (message == WM_USER + 7) {
            Note("posted message arrived");
            return TRUE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    // Compares the whole journal, so a second arrival of the message would fail as well.
    script.Run([] { EXPECT_EQ(journal, (Log{"posted message arrived"})); }).Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogTest, QuitEndsEveryLoopWithCancelAndLaterDialogsAtOnce)
{
    int16_t innerResult = 0;
    int16_t laterDialog = 0;
    int16_t laterBox = 0;
    dialogHook = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_COMMAND && wParam == kApply) {
            // The quit comes while this dialog waits and ends it with IDCANCEL. The quitting state
            // then lasts: the next dialog and the message box return at once, though the script
            // has nothing left to feed them, and the outer loop ends the same way.
            innerResult = DialogBox(instance_, "INNER", dialog, TestDialogProc);
            laterDialog = DialogBox(instance_, "INNER", dialog, TestDialogProc);
            laterBox = MessageBox(dialog, "late", "Late", MB_OK);
            return TRUE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    script.Click(kApply).Quit();
    EXPECT_EQ(Run(script), IDCANCEL);
    EXPECT_EQ(innerResult, IDCANCEL);
    EXPECT_EQ(laterDialog, IDCANCEL);
    EXPECT_EQ(laterBox, IDCANCEL);
    // Even with every loop gone and no script running, a new dialog answers at once and does not
    // wait for input.
    EXPECT_EQ(DialogBox(instance_, "FIELDS", host_, TestDialogProc), IDCANCEL);
    EXPECT_EQ(TakeSnapshot().windows.size(), 1u);
}

TEST_F(DialogTest, WaitingWithoutAnInputSourceIsAProgrammerError)
{
    // Calls DialogBox directly, since Run would supply an input source. The death happens in a
    // child process, so this process keeps its desktop, and the message is matched as a regular
    // expression.
    EXPECT_DEATH(DialogBox(instance_, "FIELDS", host_, TestDialogProc),
                 "DialogBox: \"Fields Dialog\" waits for input, but no input source is set");
}

TEST_F(DialogTest, DialogsInheritTheirOwnersTask)
{
    std::vector<uint16_t> tasks;
    SetTaskSwitchCallback([&](uint16_t task) { tasks.push_back(task); });
    ScriptedInput script;
    script.Click(IDCANCEL);
    Run(script);
    // Needed before the loop, which would pass without checking anything if no switch had been
    // reported. The expected 1 is the number that SetUp gives the host.
    ASSERT_FALSE(tasks.empty());
    for (uint16_t task : tasks) {
        EXPECT_EQ(task, 1);
    }
}

TEST_F(DialogTest, DialogItemCallsReachTheControls)
{
    ScriptedInput script;
    script
        .Run([] {
            HWND dialog = ActiveModalWindow();
            struct Case {
                UINT value;
                BOOL isSigned;
                const char *text;
            };
            // The value is 16 bits wide and isSigned decides how it is read: 65535 is written as
            // "65535" unsigned and as "-1" signed.
            const Case cases[] = {{42, FALSE, "42"},
                                  {65535, FALSE, "65535"},
                                  {static_cast<UINT>(-5), TRUE, "-5"},
                                  {65535, TRUE, "-1"}};
            for (const Case &c : cases) {
                SetDlgItemInt(dialog, kFirstEdit, c.value, c.isSigned);
                char text[16];
                GetDlgItemText(dialog, kFirstEdit, text, sizeof text);
                EXPECT_STREQ(text, c.text) << c.value << (c.isSigned ? " signed" : " unsigned");
            }
            SetDlgItemText(dialog, kSecondEdit, "abcdefghij");
            char cut[5];
            // The size counts the terminator, so five bytes hold four characters, and the answer
            // is the number copied, not the length of the text.
            EXPECT_EQ(GetDlgItemText(dialog, kSecondEdit, cut, sizeof cut), 4);
            EXPECT_STREQ(cut, "abcd");
            EXPECT_EQ(SendDlgItemMessage(dialog, kSecondEdit, WM_GETTEXTLENGTH, 0, 0), 10);
            // Asking for an unknown id is allowed and answers 0; writing to one stops the program,
            // as the next test shows.
            EXPECT_EQ(GetDlgItem(dialog, 999), 0);
        })
        .Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogTest, AControlIdTheDialogLacksIsAProgrammerError)
{
    ScriptedInput script;
    script.Run([] { SetDlgItemText(ActiveModalWindow(), 999, "x"); });
    // The whole run sits inside EXPECT_DEATH, because the dialog must be open in the child process
    // when the step names the missing control.
    EXPECT_DEATH(Run(script), "SetDlgItemText: the dialog \"Fields Dialog\" has no control 999");
}

} // namespace
