// The scripted input queue: its steps, where they press, and how it fails
// instead of hanging.
#include "window_test_support.h"

using namespace win16;

namespace {

using Log = std::vector<std::string>;

// A stand-in slider 150 pixels wide: range 10 to 400 at 100, its thumb 10
// pixels wide around x 40, its track from x 10 to 140; it notes the mouse
// messages it gets.
LRESULT FakeSliderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // LOWORD and HIWORD are unsigned, so the cast to int16_t is needed for a captured pointer left
    // of or above the window: -3 would otherwise be noted as 65533.
    std::string position = std::to_string(static_cast<int16_t>(LOWORD(lParam))) + "," +
                           std::to_string(static_cast<int16_t>(HIWORD(lParam)));
    switch (message) {
    case WM_LBUTTONDOWN:
        // The capture keeps the moves and the release coming here even when a drag leaves the
        // window. It is held until the button goes up.
        SetCapture(window);
        Note("slider down " + position);
        return 0;
    case WM_MOUSEMOVE:
        Note("slider move " + position);
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        Note("slider up " + position);
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void DescribeFakeSlider(HWND, ControlView &view)
{
    // These numbers agree with each other: the value 100 lies at 10 + 130 * 90 / 390 = 40, the
    // centre of a thumb from 35 to 45. Change one and the positions expected of DragSlider change
    // too.
    view.rangeMin = 10;
    view.rangeMax = 400;
    view.position = 100;
    view.thumb = {35, 0, 45, 24};
    view.trackLeft = 10;
    view.trackRight = 140;
}

class ScriptTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // The class has to be known before a dialog that uses it is opened, because controls are
        // created by class name.
        RegisterControlClass("fakeslider", FakeSliderProc, DescribeFakeSlider);
        host_ = CreateHost("Host", {0, 0, 800, 600}, 1);
    }

    int16_t Run(ScriptedInput &script, const char *name = "FIELDS")
    {
        int16_t result = 0;
        // RunScripted gives false when steps are left over, so a test that goes through here also
        // checks that its whole script was used.
        EXPECT_TRUE(RunScripted(
            script, [&] { result = DialogBox(instance_, name, host_, TestDialogProc); }));
        return result;
    }

    HWND host_ = 0;
};

TEST_F(ScriptTest, RunningDryFailsNamingTheDialogThatWaits)
{
    ScriptedInput script;
    script.Click(kFirstEdit);
    // The death test runs the dialog in a child process, so this test's own process carries on
    // with its desktop as it was.
    EXPECT_DEATH(Run(script), "scripted input ran dry while \"Fields Dialog\" waits for input");
}

TEST_F(ScriptTest, RunningDryInANestedDialogNamesTheInnerOne)
{
    // Apply opens a second dialog from inside the first one's procedure, so two modal loops are
    // nested when the steps run out. Other messages keep their usual handling.
    dialogHook = [this](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_COMMAND && wParam == kApply) {
            DialogBox(instance_, "INNER", dialog, TestDialogProc);
            return TRUE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    ScriptedInput script;
    script.Click(kApply);
    EXPECT_DEATH(Run(script), "scripted input ran dry while \"Inner Dialog\" waits for input");
}

TEST_F(ScriptTest, AStepForAControlTheDialogLacksFailsNamingItAndTheDialog)
{
    ScriptedInput script;
    // Queuing the step does not fail, as there is no dialog yet to search. The control is looked
    // up once the step is reached, inside Run.
    script.Click(999);
    EXPECT_DEATH(Run(script),
                 "scripted input: Click: the dialog \"Fields Dialog\" has no control 999");
}

TEST_F(ScriptTest, StepsLeftOverWhenTheDialogEndsAreReported)
{
    ScriptedInput script;
    script.Key(VK_ESCAPE).Click(IDOK).Type("late");
    // RunScripted is called directly because Run expects every step to be used, and here Escape
    // ends the dialog with the click and the typing still queued. The typing counts as one step,
    // not one for each letter.
    bool finished =
        RunScripted(script, [&] { DialogBox(instance_, "FIELDS", host_, TestDialogProc); });
    EXPECT_FALSE(finished);
    EXPECT_EQ(script.StepsLeft(), 2u);
}

TEST_F(ScriptTest, AStepPressesWhereTheControlIsWhenTheStepIsReached)
{
    ScriptedInput script;
    // The dialog moves after the click was queued, so a position worked out any earlier would miss
    // the button.
    script.Run([] { MoveWindow(ActiveModalWindow(), 400, 300, 300, 200, TRUE); })
        .Click(kApply)
        .Key(VK_ESCAPE);
    Run(script);
    EXPECT_EQ(Matching("command 103"), (Log{"command 103 BN_CLICKED from 103"}));
}

TEST_F(ScriptTest, TypedTextReachesTheFocusedField)
{
    std::string text;
    ScriptedInput script;
    script.Click(kSecondEdit)
        .Type("Hello, world")
        .Run([&] {
            // The text is read in a step because the field is gone once the dialog ends.
            char buffer[32];
            GetDlgItemText(ActiveModalWindow(), kSecondEdit, buffer, sizeof buffer);
            text = buffer;
        })
        .Key(VK_ESCAPE);
    Run(script);
    EXPECT_EQ(text, "Hello, world");
}

class ListScriptTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        // The list is filled during WM_INITDIALOG, before the first step runs. The message then
        // still goes to DefaultTestDialog, so the usual set-up is not lost.
        dialogHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
            if (message == WM_INITDIALOG) {
                for (int i = 0; i < 10; ++i) {
                    std::string entry = "entry " + std::to_string(i);
                    // An index of -1 appends, which keeps entry i at index i.
                    SendDlgItemMessage(dialog, kList, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(entry.c_str()));
                }
            }
            return DefaultTestDialog(dialog, message, wParam, lParam);
        };
    }

    static LRESULT Selected()
    {
        // This asks the dialog that is open now, so it is of use only inside a Run step.
        return SendDlgItemMessage(ActiveModalWindow(), kList, LB_GETCURSEL, 0, 0);
    }
};

TEST_F(ListScriptTest, ClickEntryAndDoubleClickEntryPressTheEntry)
{
    ScriptedInput script;
    script.ClickEntry(kList, 2)
        .Run([] {
            EXPECT_EQ(Selected(), 2);
            EXPECT_EQ(Matching("command 201 LBN_SELCHANGE").size(), 1u);
            // Clearing here leaves only the double click's own messages for the next check.
            journal.clear();
        })
        .DoubleClickEntry(kList, 4)
        .Run([] {
            EXPECT_EQ(Selected(), 4);
            // The first press of the pair moves the selection from 2 to 4 and the second makes the
            // double click, hence two notifications in this order.
            EXPECT_EQ(Matching("command 201 LBN_"), (Log{"command 201 LBN_SELCHANGE from 201",
                                                         "command 201 LBN_DBLCLK from 201"}));
        })
        .Key(VK_ESCAPE);
    Run(script, "LISTS");
}

TEST_F(ListScriptTest, AnEntryThatIsNotShownCannotBeClicked)
{
    ScriptedInput script;
    // Entry 8 exists, as the list has ten, but lies outside the visible part. The step fails
    // instead of scrolling to it.
    script.ClickEntry(kList, 8);
    EXPECT_DEATH(Run(script, "LISTS"),
                 "ClickEntry: entry 8 of list 201 in \"Lists Dialog\" is not shown");
}

// The value 250 of the fake slider's 10 to 400 lies at 10 + 130 * 240 / 390
// = 90 on its track, the thumb's centre now at 40.
TEST_F(ScriptTest, DragSliderPressesTheThumbAndLetsGoWhereTheValueLies)
{
    ScriptedInput script;
    script.Run([] { journal.clear(); }).DragSlider(kFakeSlider, 250).Key(VK_ESCAPE);
    Run(script, "LISTS");
    // Positions are relative to the slider's window; 12 is the middle of a thumb from 0 to 24. The
    // pointer is over the thumb before the button goes down and at the target before it comes up.
    EXPECT_EQ(Matching("slider"), (Log{"slider move 40,12", "slider down 40,12",
                                       "slider move 90,12", "slider up 90,12"}));
}

TEST_F(ScriptTest, MovePointerAndClickAtGoWhereTheyAreTold)
{
    POINT seen{};
    ScriptedInput script;
    script.MovePointer(700, 550)
        .Run([&] { GetCursorPos(&seen); })
        .ClickAt(5, 590) // on the host: dropped while the dialog runs
        .Key(VK_ESCAPE);
    Run(script);
    EXPECT_EQ(seen.x, 700);
    EXPECT_EQ(seen.y, 550);
    EXPECT_TRUE(Matching("Host").empty());
}

} // namespace
