// The keyboard in a dialog and the focus notifications it causes: Tab and
// Shift+Tab, Enter for the default button also from inside an edit field,
// Escape, mnemonics, Space on a push button, and a dialog that sends the
// focus back from inside EN_SETFOCUS.
#include "window_test_support.h"

using namespace win16;

namespace {

using Log = std::vector<std::string>;

// A test on this fixture first queues its steps in a ScriptedInput and then opens a modal dialog
// that consumes them. Checks inside a script's Run step therefore see the live dialog, while
// checks after the fixture's Run see only the returned id and the journal, because the dialog is
// closed by then.
class DialogKeyboardTest : public DesktopTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first; the host created after it owns the dialogs that Run opens.
        DesktopTest::SetUp();
        host_ = CreateHost("Host", {0, 0, 800, 600}, 1);
    }

    // Opens the named template under the script and returns what DialogBox answered. The script
    // has to end with input that closes the dialog, such as Escape, or Enter on a closing button,
    // and must leave nothing over, or the expectation on RunScripted fails. The lambda may write
    // to the local result by reference because RunScripted has finished before the return.
    int16_t Run(ScriptedInput &script, const char *name = "FIELDS")
    {
        int16_t result = 0;
        EXPECT_TRUE(RunScripted(
            script, [&] { result = DialogBox(instance_, name, host_, TestDialogProc); }));
        return result;
    }

    // Looks the control up in whichever modal window is active at the moment of the call. It
    // therefore belongs inside a script step: while the script is still being built, no dialog is
    // open yet.
    static HWND Item(int16_t id) { return GetDlgItem(ActiveModalWindow(), id); }
    // Gives 0 when no window has the focus. Labels and group boxes answer -1 here, so a test that
    // must tell them apart uses FocusName instead.
    static int16_t FocusId() { return GetFocus() == 0 ? 0 : GetDlgCtrlID(GetFocus()); }
    // The control as the snapshot shows it now.
    static WindowView ViewOf(int16_t id)
    {
        // The pointer from Find leads into this local snapshot, so the view is returned as a copy.
        // A missing control is reported as a failure and yields an empty view, which lets the
        // caller's checks go on without a null pointer.
        Snapshot snapshot = TakeSnapshot();
        const WindowView *view = Find(snapshot, Item(id));
        EXPECT_NE(view, nullptr) << "control " << id;
        return view != nullptr ? *view : WindowView{};
    }

    HWND host_ = 0;
};

const Modifiers kShift{.shift = true};
const Modifiers kAlt{.alt = true};

// Each row sets its own starting focus, so one wrong move does not spoil the rows after it. Tab on
// Apply and Shift+Tab on OK are the two wraps, forwards and backwards; both have to skip the
// hidden and the disabled button at the end of the template.
TEST_F(DialogKeyboardTest, TabWalksTheEnabledVisibleTabStopsInTemplateOrder)
{
    struct Case {
        int16_t from;
        Modifiers modifiers;
        int16_t to;
    };
    const Case cases[] = {
        {IDOK, {}, IDCANCEL},
        {IDCANCEL, {}, kFirstEdit},
        {kFirstEdit, {}, kSecondEdit},
        {kSecondEdit, {}, kApply},
        {kApply, {}, IDOK}, // past the hidden and disabled ones
        {IDOK, kShift, kApply},
        {kFirstEdit, kShift, IDCANCEL},
        {kApply, kShift, kSecondEdit},
    };
    ScriptedInput script;
    for (const Case &c : cases) {
        // These steps run only once the dialog is open, long after the loop has ended. Capturing
        // by copy gives each lambda its own Case, although c itself is a reference.
        script.Run([=] { SetFocus(Item(c.from)); }).Key(VK_TAB, c.modifiers).Run([=] {
            EXPECT_EQ(FocusId(), c.to)
                << (c.modifiers.shift ? "Shift+Tab" : "Tab") << " from " << c.from;
        });
    }
    // Escape closes the dialog after the last row; without it the modal loop would still be
    // waiting when the script is used up.
    script.Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogKeyboardTest, TabFromOneEditFieldToAnotherTellsTheLeaverFirst)
{
    ScriptedInput script;
    // Setting the focus produces an EN_SETFOCUS of its own. The journal is cleared in a separate
    // step afterwards, so that only what the Tab causes is compared.
    script.Run([] { SetFocus(Item(kFirstEdit)); })
        .Run([] { journal.clear(); })
        .Key(VK_TAB)
        .Run([] {
            // The whole list is compared, which fixes the order (101 loses the focus before 102
            // gains it) and also rules out a repeated notification.
            EXPECT_EQ(Matching("FOCUS"), (Log{"command 101 EN_KILLFOCUS from 101",
                                              "command 102 EN_SETFOCUS from 102"}));
        })
        .Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogKeyboardTest, AClickFromOneEditFieldToAnotherTellsTheLeaverFirst)
{
    ScriptedInput script;
    // The first click only puts the focus into the second field. The move under test is the next
    // click, which goes the opposite way to the Tab test: 102 is the leaver and 101 the one
    // entered.
    script.Click(kSecondEdit)
        .Run([] { journal.clear(); })
        .Click(kFirstEdit)
        .Run([] {
            EXPECT_EQ(FocusId(), kFirstEdit);
            EXPECT_EQ(Matching("FOCUS"), (Log{"command 102 EN_KILLFOCUS from 102",
                                              "command 101 EN_SETFOCUS from 101"}));
        })
        .Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogKeyboardTest, TabIntoAnEditFieldSelectsAllOfItAndAClickDoesNot)
{
    // The text is set while the dialog initialises, and the message still goes on to
    // DefaultTestDialog, so the rest of the usual set-up is kept.
    dialogHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            SetDlgItemText(dialog, kSecondEdit, "abc");
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    // The focus starts in the field just before the one under test, so a single Tab enters it.
    script.Run([] { SetFocus(Item(kFirstEdit)); })
        .Key(VK_TAB)
        .Run([] {
            WindowView field = ViewOf(kSecondEdit);
            EXPECT_TRUE(field.focused);
            EXPECT_EQ(field.selectionStart, 0);
            // The end is one past the last selected character: 0 to 3 covers all of "abc".
            EXPECT_EQ(field.selectionEnd, 3);
        })
        .Click(kFirstEdit)
        .Click(kSecondEdit)
        .Run([] {
            WindowView field = ViewOf(kSecondEdit);
            EXPECT_TRUE(field.focused);
            // Equal ends mean an empty selection. Only their equality is checked, because where
            // the caret lands depends on the point that was clicked.
            EXPECT_EQ(field.selectionStart, field.selectionEnd);
        })
        .Key(VK_ESCAPE);
    Run(script);
}

// As a dialog that checks a field when the focus leaves it does: when the
// focus enters the second field while the first holds a bad value, it
// sends the focus back from inside EN_SETFOCUS.
class FocusBackTest : public DialogKeyboardTest {
protected:
    void SetUp() override
    {
        DialogKeyboardTest::SetUp();
        // The hook is entered again from within itself: SetFocus sends its notifications before it
        // returns. Starting with tracked_ at 101, entering 102 sets it to 0 and calls SetFocus;
        // the inner EN_SETFOCUS from 101 then finds 0 and records 101, and the outer call stores
        // 101 once more.
        dialogHook = [this](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
            // In the 16-bit WM_COMMAND, wParam is the control's id and the high word of lParam is
            // the notification code.
            if (message == WM_COMMAND && HIWORD(lParam) == EN_SETFOCUS) {
                if (tracked_ == kFirstEdit && wParam == kSecondEdit) {
                    tracked_ = 0;
                    SetFocus(GetDlgItem(dialog, kFirstEdit));
                    tracked_ = kFirstEdit;
                    return TRUE;
                }
                // Only the first field entered is recorded. Once an id is held, later EN_SETFOCUS
                // messages leave it alone, unless they are the move from the first field to the
                // second handled above.
                if (tracked_ == 0) {
                    tracked_ = static_cast<int16_t>(wParam);
                }
                return TRUE;
            }
            return DefaultTestDialog(dialog, message, wParam, lParam);
        };
    }

    // Has to run while the dialog is still open, and expects the journal to have been cleared
    // after the first field got the focus; otherwise that earlier EN_SETFOCUS would head the list.
    void CheckSentBack()
    {
        EXPECT_EQ(FocusId(), kFirstEdit);
        // The first pair comes from the user's move to the second field, the last pair from the
        // SetFocus made inside its EN_SETFOCUS. A further pair would mean that the focus had moved
        // again afterwards.
        EXPECT_EQ(Matching("FOCUS"),
                  (Log{"command 101 EN_KILLFOCUS from 101", "command 102 EN_SETFOCUS from 102",
                       "command 102 EN_KILLFOCUS from 102", "command 101 EN_SETFOCUS from 101"}));
        EXPECT_EQ(ViewOf(kSecondEdit).caret, -1); // no caret where the focus is not
    }

    // The id of the field that the hook regards as being edited, or 0 for none. It is what makes
    // the hook send the focus back only on the way from the first field to the second.
    int16_t tracked_ = 0;
};

TEST_F(FocusBackTest, SetFocusFromInsideEnSetFocusWinsOverTab)
{
    ScriptedInput script;
    // The click does more than place the focus: its EN_SETFOCUS makes the hook record 101 in
    // tracked_. Without that the Tab would simply arrive in the second field.
    script.Click(kFirstEdit)
        .Run([] { journal.clear(); })
        .Key(VK_TAB)
        .Run([this] { CheckSentBack(); })
        .Key(VK_ESCAPE);
    Run(script);
}

TEST_F(FocusBackTest, SetFocusFromInsideEnSetFocusWinsOverAClick)
{
    ScriptedInput script;
    // The hook reacts to EN_SETFOCUS and not to what moved the focus, so the mouse has to give the
    // same four notifications and the same final focus as Tab.
    script.Click(kFirstEdit)
        .Run([] { journal.clear(); })
        .Click(kSecondEdit)
        .Run([this] { CheckSentBack(); })
        .Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogKeyboardTest, EnterInsideAnEditFieldPressesTheDefaultButton)
{
    ScriptedInput script;
    // No Escape follows, because Enter itself closes the dialog through OK; a further key would be
    // left over in the script.
    script.Click(kSecondEdit).Type("12").Run([] { journal.clear(); }).Key(VK_RETURN);
    EXPECT_EQ(Run(script), IDOK);
    // The journal outlives the dialog, so it can be read here. A single entry from control 1 shows
    // that the button was pressed once, although the focus was in the edit field.
    EXPECT_EQ(Matching("BN_CLICKED"), (Log{"command 1 BN_CLICKED from 1"}));
}

TEST_F(DialogKeyboardTest, EnterPressesTheFocusedPushButtonWhichTakesTheDefaultLook)
{
    ScriptedInput script;
    // From the second field the Tabs go to Apply, OK, Cancel and the first field in turn. Apply
    // does not close the dialog, which is why the script can go on after Enter has pressed it.
    script.Run([] { SetFocus(Item(kSecondEdit)); })
        .Key(VK_TAB)
        .Run([] {
            EXPECT_TRUE(ViewOf(kApply).isDefault);
            EXPECT_FALSE(ViewOf(IDOK).isDefault);
            // Leaving the second field has put an EN_KILLFOCUS command into the journal. It has to
            // go, since the next check matches all commands and expects the click alone.
            journal.clear();
        })
        .Key(VK_RETURN)
        .Run([] { EXPECT_EQ(Matching("command"), (Log{"command 103 BN_CLICKED from 103"})); })
        .Key(VK_TAB) // to OK
        .Run([] {
            EXPECT_TRUE(ViewOf(IDOK).isDefault);
            EXPECT_FALSE(ViewOf(kApply).isDefault);
        })
        .Key(VK_TAB) // to Cancel
        .Run([] {
            EXPECT_TRUE(ViewOf(IDCANCEL).isDefault);
            EXPECT_FALSE(ViewOf(IDOK).isDefault);
        })
        .Key(VK_TAB) // into the first field: the template's default button again
        .Run([] {
            EXPECT_TRUE(ViewOf(IDOK).isDefault);
            EXPECT_FALSE(ViewOf(IDCANCEL).isDefault);
        })
        .Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogKeyboardTest, AClickOrTheProgramsSetFocusLeavesTheDefaultLookWhereItWas)
{
    // As on the platform: only the dialog manager's own moves carry the
    // look, and Enter on a push button without it presses the default.
    ScriptedInput script;
    script.Click(kApply)
        .Run([] {
            EXPECT_EQ(FocusId(), kApply);
            EXPECT_TRUE(ViewOf(IDOK).isDefault);
            EXPECT_FALSE(ViewOf(kApply).isDefault);
            // The second half of the case: the program moves the focus itself, and the look is
            // checked at once, with no input in between.
            SetFocus(Item(IDCANCEL));
            EXPECT_TRUE(ViewOf(IDOK).isDefault);
            EXPECT_FALSE(ViewOf(IDCANCEL).isDefault);
            journal.clear();
        })
        .Key(VK_RETURN);
    // The focus is on Cancel at this point, so the answer IDOK shows that Enter followed the
    // default look and not the focus.
    EXPECT_EQ(Run(script), IDOK);
    EXPECT_EQ(Matching("BN_CLICKED"), (Log{"command 1 BN_CLICKED from 1"}));
}

TEST_F(DialogKeyboardTest, EnterWithADisabledDefaultButtonOnlyBeeps)
{
    dialogHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            // OK is disabled before the dialog takes any input, so Enter finds a default button
            // that cannot be pressed.
            EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    script.Key(VK_RETURN)
        .Run([] {
            // One beep and no click: the key was refused and the dialog stayed open, which the
            // Escape that follows needs.
            EXPECT_EQ(BeepCount(), 1);
            EXPECT_TRUE(Matching("BN_CLICKED").empty());
        })
        .Key(VK_ESCAPE);
    EXPECT_EQ(Run(script, "LONE"), IDCANCEL);
}

TEST_F(DialogKeyboardTest, EscapeSendsCancelWithTheCancelButton)
{
    ScriptedInput script;
    script.Click(kFirstEdit).Key(VK_ESCAPE);
    EXPECT_EQ(Run(script), IDCANCEL);
    // The last word of the entry is the control that sent the command, here the Cancel button
    // itself.
    EXPECT_EQ(Matching("BN_CLICKED"), (Log{"command 2 BN_CLICKED from 2"}));
}

TEST_F(DialogKeyboardTest, EscapeWithoutACancelButtonSendsCancelFromNoWindow)
{
    ScriptedInput script;
    script.Key(VK_ESCAPE);
    EXPECT_EQ(Run(script, "LONE"), IDCANCEL);
    // This template has no control with the id 2. The command still carries that id, but names no
    // window as its sender, which the journal writes as "none".
    EXPECT_EQ(Matching("BN_CLICKED"), (Log{"command 2 BN_CLICKED from none"}));
}

TEST_F(DialogKeyboardTest, MnemonicsMoveTheFocusOrClick)
{
    struct Case {
        const char *what;
        int16_t from;
        bool alt;
        char letter;
        int16_t focus;         // where the focus is afterwards
        const char *command;   // the command sent, or ""
        const char *firstText; // the first field's text afterwards
    };
    // The rows vary where the focus starts and whether Alt is held. A plain letter is text in an
    // edit field but a mnemonic on a button. A label or group box passes the focus on to a control
    // after it; "&Group" is last in the template, so its search wraps round to OK.
    const Case cases[] = {
        {"Alt+S on a label", kFirstEdit, true, 'S', kSecondEdit, "", ""},
        {"s typed in a field", kFirstEdit, false, 's', kFirstEdit, "", "s"},
        {"s on a button", IDOK, false, 's', kSecondEdit, "", ""},
        {"S on a button", IDOK, false, 'S', kSecondEdit, "", ""},
        {"Alt+A on a push button", kFirstEdit, true, 'A', kFirstEdit, "command 103", ""},
        {"a on a button", IDCANCEL, false, 'a', IDCANCEL, "command 103", ""},
        {"Alt+G on a group box", kFirstEdit, true, 'G', IDOK, "", ""},
        {"Alt+D on a disabled button", kFirstEdit, true, 'D', kFirstEdit, "", ""},
        {"Alt+H on a hidden button", kFirstEdit, true, 'H', kFirstEdit, "", ""},
        {"Alt+Z that nobody has", kFirstEdit, true, 'Z', kFirstEdit, "", ""},
    };
    ScriptedInput script;
    for (const Case &c : cases) {
        // The field is emptied so that the "s" typed by the second row does not show up in the
        // later ones. The journal is cleared last, after the steps that may themselves send
        // notifications.
        script.Run([=] {
            SetDlgItemText(ActiveModalWindow(), kFirstEdit, "");
            SetFocus(Item(c.from));
            journal.clear();
        });
        // Key takes a virtual key code, which for a letter is its capital in ASCII, so the Alt
        // rows use capitals. Type takes characters, so there the case of the letter matters and
        // both are tried.
        if (c.alt) {
            script.Key(static_cast<uint16_t>(c.letter), kAlt);
        } else {
            script.Type(std::string(1, c.letter));
        }
        script.Run([=] {
            EXPECT_EQ(FocusId(), c.focus) << c.what;
            // Only commands from Apply are counted. Notifications from the edit fields are
            // expected when the focus moves and say nothing about a click.
            Log commands = Matching("command " + std::to_string(kApply));
            EXPECT_EQ(commands.size(), std::string(c.command).empty() ? 0u : 1u) << c.what;
            char text[16];
            GetDlgItemText(ActiveModalWindow(), kFirstEdit, text, sizeof text);
            EXPECT_STREQ(text, c.firstText) << c.what;
        });
    }
    script.Key(VK_ESCAPE);
    Run(script);
}

// The label's field has the focus already: the focus stays, and the field
// hears nothing of it (no EN_KILLFOCUS, no EN_SETFOCUS), its text all
// selected as any mnemonic leaves it.
TEST_F(DialogKeyboardTest, TheMnemonicOfTheFocusedFieldsLabelTellsTheFieldNothing)
{
    ScriptedInput script;
    script.Run([] { SetFocus(Item(kFirstEdit)); })
        .Type("42")
        .Run([] { journal.clear(); })
        .Key('F', kAlt)
        .Run([] {
            EXPECT_EQ(FocusId(), kFirstEdit);
            EXPECT_TRUE(Matching("FOCUS").empty());
            // Typing "42" leaves no selection behind, so a selection from 0 to 2 can only have
            // come from the mnemonic.
            EXPECT_EQ(ViewOf(kFirstEdit).selectionStart, 0);
            EXPECT_EQ(ViewOf(kFirstEdit).selectionEnd, 2);
        })
        .Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogKeyboardTest, AMnemonicThatFocusesAnEditFieldSelectsAllOfIt)
{
    dialogHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            SetDlgItemText(dialog, kSecondEdit, "wxyz");
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    // No focus is set first: the mnemonic works from wherever the dialog put the focus when it
    // opened.
    script.Key('S', kAlt)
        .Run([] {
            EXPECT_EQ(ViewOf(kSecondEdit).selectionStart, 0);
            // "wxyz" has four characters, and the end of a selection is one past the last of them.
            EXPECT_EQ(ViewOf(kSecondEdit).selectionEnd, 4);
        })
        .Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogKeyboardTest, SpacePressesAFocusedPushButtonAndClicksWhenReleased)
{
    // The script's Key gives a press and its release together. This builds them as separate
    // events, so that the button can be looked at between the two.
    auto key = [](InputEvent::Kind kind) {
        InputEvent event;
        event.kind = kind;
        event.key = VK_SPACE;
        return event;
    };
    ScriptedInput script;
    script.Run([] { SetFocus(Item(kApply)); })
        .Run([&] {
            journal.clear();
            DispatchInput(key(InputEvent::Kind::KeyDown));
            EXPECT_TRUE(ViewOf(kApply).pressed);
            // The press alone sends nothing; the click belongs to the release.
            EXPECT_TRUE(Matching("command").empty());
            DispatchInput(key(InputEvent::Kind::KeyUp));
            EXPECT_FALSE(ViewOf(kApply).pressed);
            EXPECT_EQ(Matching("command"), (Log{"command 103 BN_CLICKED from 103"}));
        })
        .Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogKeyboardTest, AButtonShowsPressedWhileTheMouseHoldsItAndClicksOnlyInside)
{
    ScriptedInput script;
    script
        .Run([&] {
            // The point can be worked out only here, with the dialog open, because it depends on
            // where the control was placed.
            POINT centre = CentreOf(Item(kApply));
            auto at = [](InputEvent::Kind kind, POINT point) {
                InputEvent event;
                event.kind = kind;
                event.x = point.x;
                event.y = point.y;
                return event;
            };
            journal.clear();
            DispatchInput(at(InputEvent::Kind::ButtonDown, centre));
            EXPECT_TRUE(ViewOf(kApply).pressed);
            EXPECT_EQ(FocusId(), kApply);
            // Far enough sideways to leave the button while the mouse is still held down. The cast
            // is needed because the sum is an int, which braces would not narrow to a 16-bit
            // coordinate.
            POINT outside{static_cast<int16_t>(centre.x + 200), centre.y};
            DispatchInput(at(InputEvent::Kind::PointerMove, outside));
            EXPECT_FALSE(ViewOf(kApply).pressed);
            DispatchInput(at(InputEvent::Kind::PointerMove, centre));
            EXPECT_TRUE(ViewOf(kApply).pressed);
            DispatchInput(at(InputEvent::Kind::PointerMove, outside));
            // The button is let go outside, which gives up the click. The ordinary click after
            // this step shows that the abandoned press left the button usable.
            DispatchInput(at(InputEvent::Kind::ButtonUp, outside));
            EXPECT_FALSE(ViewOf(kApply).pressed);
            EXPECT_TRUE(Matching("command").empty());
        })
        .Click(kApply)
        .Run([] { EXPECT_EQ(Matching("command"), (Log{"command 103 BN_CLICKED from 103"})); })
        .Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogKeyboardTest, AControlThatWantsAllKeysGetsEnterTabAndEscape)
{
    // This is the probe's answer when the dialog manager asks which keys it wants; with all keys
    // claimed, none of them may be used for the dialog itself.
    probeCodes[kProbeControl] = DLGC_WANTALLKEYS;
    ScriptedInput script;
    script.Run([] { journal.clear(); })
        .Key(VK_RETURN)
        .Key(VK_TAB)
        .Key(VK_ESCAPE)
        .Type("x")
        .Run([] {
            EXPECT_EQ(FocusId(), kProbeControl);
            // 13, 9 and 27 are the codes of Enter, Tab and Escape. The whole journal is compared,
            // so a command sent by the dialog for one of these keys would fail the test.
            EXPECT_EQ(journal,
                      (Log{"keydown 301 13", "keydown 301 9", "keydown 301 27", "char 301 x"}));
            // The answer is changed while the dialog is open, and it has to take effect at the
            // next key: Right (39) still reaches the probe, but Enter no longer does.
            probeCodes[kProbeControl] = DLGC_WANTARROWS;
        })
        .Key(VK_RIGHT)
        .Type("y")
        .Run([] {
            EXPECT_EQ(Matching("301"), (Log{"keydown 301 13", "keydown 301 9", "keydown 301 27",
                                            "char 301 x", "keydown 301 39", "char 301 y"}));
        })
        .Key(VK_RETURN);
    // Enter is back with the dialog manager, so it presses the default button and ends the dialog.
    EXPECT_EQ(Run(script, "PROBES"), IDOK);
}

// The focused control's id, or the text of a label or group box, whose ids
// are all -1.
std::string FocusName()
{
    HWND focus = GetFocus();
    if (focus == 0) {
        return "none";
    }
    if (GetDlgCtrlID(focus) != -1) {
        return std::to_string(GetDlgCtrlID(focus));
    }
    char text[32];
    GetWindowText(focus, text, sizeof text);
    return text;
}

// FIELDS in template order: OK, Cancel, "&First:" (WS_GROUP), its field,
// "&Second:" (WS_GROUP), its field, Apply, a hidden and a disabled button,
// the group box "&Group". Its first control has no WS_GROUP, so OK and
// Cancel close the group that "&Second:" starts.
TEST_F(DialogKeyboardTest, ArrowsOnAButtonMoveThroughItsGroupAndWrapWithinIt)
{
    // The goal is a name as FocusName gives it, since the arrows also stop on labels and group
    // boxes, which share the id -1. The order round the group is "&Second:", 102, 103, "&Group",
    // 1, 2 and then "&Second:" again; Down or Right takes the next one, Up or Left the one before.
    struct Case {
        int16_t from;
        UINT key;
        const char *to;
    } cases[] = {
        {IDOK, VK_DOWN, "2"},
        {IDOK, VK_RIGHT, "2"},
        {IDCANCEL, VK_DOWN, "&Second:"}, // round to the group's first control
        {IDOK, VK_UP, "&Group"},         // back past the group's start
        {IDOK, VK_LEFT, "&Group"},
        {kApply, VK_DOWN, "&Group"}, // past the hidden and the disabled button
        {kApply, VK_UP, "102"},
        {kFirstEdit, VK_DOWN, "101"}, // a field takes the arrows itself
        {kFirstEdit, VK_UP, "101"},
    };
    ScriptedInput script;
    for (const Case &c : cases) {
        script.Run([=] { SetFocus(Item(c.from)); }).Key(static_cast<uint16_t>(c.key)).Run([=] {
            EXPECT_EQ(FocusName(), c.to) << "key " << c.key << " on " << c.from;
        });
    }
    script.Key(VK_ESCAPE);
    Run(script);
}

TEST_F(DialogKeyboardTest, TheDefaultLookMovesWithAnArrowAndEnterPressesWhereItWent)
{
    ScriptedInput script;
    // The dialog opens with the focus on OK, so one Down reaches Cancel.
    script.Key(VK_DOWN)
        .Run([] {
            EXPECT_EQ(FocusId(), IDCANCEL);
            EXPECT_TRUE(ViewOf(IDCANCEL).isDefault);
            EXPECT_FALSE(ViewOf(IDOK).isDefault);
            journal.clear();
        })
        .Key(VK_RETURN);
    EXPECT_EQ(Run(script), IDCANCEL);
    // One command only: the button that had the look before is not pressed as well.
    EXPECT_EQ(Matching("command"), (Log{"command 2 BN_CLICKED from 2"}));
}

TEST_F(DialogKeyboardTest, AnArrowOntoALabelGivesTheDefaultLookBackToTheDefaultButton)
{
    ScriptedInput script;
    // The first Down goes from OK to Cancel, the second wraps round to the label at the start of
    // the group. A label cannot carry the default look, so it returns to OK, and Enter presses OK
    // although the focus is on the label.
    script.Key(VK_DOWN)
        .Key(VK_DOWN)
        .Run([] {
            EXPECT_EQ(FocusName(), "&Second:");
            EXPECT_TRUE(ViewOf(IDOK).isDefault);
            EXPECT_FALSE(ViewOf(IDCANCEL).isDefault);
        })
        .Key(VK_RETURN);
    EXPECT_EQ(Run(script), IDOK);
}

// A key makes its character between its down and up, as the modal loop's
// TranslateMessage does: a plain letter on a button is a mnemonic, a digit
// in a field is typed.
TEST_F(DialogKeyboardTest, AKeysCharacterIsTypedOrTakenAsAMnemonic)
{
    ScriptedInput script;
    script.Run([] { journal.clear(); })
        .Key('A')
        .Run([] { EXPECT_EQ(Matching("command 103"), (Log{"command 103 BN_CLICKED from 103"})); })
        .Key('S')
        .Run([] { EXPECT_EQ(FocusId(), kSecondEdit); })
        .Key('5')
        .Key('5', kShift)
        .Key('X', kShift)
        .Key(VK_SPACE)
        .Run([] {
            char text[16];
            GetDlgItemText(ActiveModalWindow(), kSecondEdit, text, sizeof text);
            // The text starts with "5": the S that moved the focus here was used up as a mnemonic
            // and not typed. The X is typed because the focus is now in a field.
            EXPECT_STREQ(text, "5%X ");
        })
        .Key(VK_ESCAPE);
    Run(script);
}

// A plain function of key and modifiers, so the test needs no desktop. Letters and digits have
// their ASCII codes as key codes; Shift picks the capital or the sign above the digit, and Alt or
// Control leaves no character at all.
TEST(CharacterOfKey, IsWhatTheUsLayoutMakes)
{
    struct Case {
        uint16_t key;
        Modifiers modifiers;
        std::optional<char> character;
    } cases[] = {
        {'Z', {}, 'z'},
        {'Z', kShift, 'Z'},
        {'0', {}, '0'},
        {'5', kShift, '%'},
        {'0', kShift, ')'},
        {VK_SPACE, {}, ' '},
        {'Z', kAlt, std::nullopt},
        {'Z', {.control = true}, std::nullopt},
        {VK_TAB, {}, std::nullopt},
        {VK_RETURN, {}, std::nullopt},
        {VK_LEFT, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CharacterOfKey(c.key, c.modifiers), c.character)
            << "key " << c.key << (c.modifiers.shift ? " shift" : "")
            << (c.modifiers.alt ? " alt" : "") << (c.modifiers.control ? " ctrl" : "");
    }
}

} // namespace
