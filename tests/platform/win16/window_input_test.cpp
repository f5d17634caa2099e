// Input fed into the machine: which window the pointer and the keyboard
// reach, in which coordinates, and which task the host hears of.
#include "window_test_support.h"

using namespace win16;

namespace {

using Log = std::vector<std::string>;

class InputTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // A popup without frame at 100, 100: its client area starts there.
        top_ = CreateProbe(0, 0, {100, 100, 400, 300});
        child_ = CreateProbe(top_, 1, {10, 10, 110, 60});
        grandchild_ = CreateProbe(child_, 11, {5, 5, 25, 25});
        journal.clear();
    }

    HWND top_ = 0, child_ = 0, grandchild_ = 0;
};

TEST_F(InputTest, AClickReachesTheDeepestChildInItsClientCoordinates)
{
    struct Case {
        int16_t x, y;
        const char *down;
    };
    const Case cases[] = {
        {100 + 10 + 5 + 3, 100 + 10 + 5 + 4, "lbuttondown 11 3,4"},
        {100 + 10 + 50, 100 + 10 + 30, "lbuttondown 1 50,30"},
        {100 + 200, 100 + 150, "lbuttondown probe 200,150"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.down);
        journal.clear();
        Press(c.x, c.y);
        ASSERT_EQ(journal.size(), 2u);
        EXPECT_EQ(journal[0], c.down);
        EXPECT_EQ(journal[1].substr(0, 9), "lbuttonup");
    }
}

TEST_F(InputTest, ADisabledChildHandsItsClicksToItsParent)
{
    EnableWindow(child_, FALSE);
    Press(100 + 10 + 5 + 3, 100 + 10 + 5 + 4);
    EXPECT_EQ(journal[0], "lbuttondown probe 18,19");
}

TEST_F(InputTest, LabelsAndGroupBoxesLetClicksThrough)
{
    // The label and the group box come first among the children, so they
    // would take the click if they were not transparent to it.
    HWND frame = CreateProbe(0, 0, {100, 400, 400, 500});
    SetWindowText(frame, "frame");
    CreateWindow("static", "&Label", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, frame,
                 static_cast<WORD>(-1), 0, nullptr);
    CreateWindow("button", "Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 150, 0, 100, 100, frame,
                 static_cast<WORD>(-1), 0, nullptr);
    CreateProbe(frame, 31, {160, 10, 190, 40});
    journal.clear();
    Press(100 + 20, 400 + 15);  // on the label, nothing under it
    Press(100 + 165, 400 + 15); // on the group box, over the probe
    Press(100 + 240, 400 + 90); // on the group box alone
    EXPECT_EQ(Matching("lbuttondown"),
              (Log{"lbuttondown frame 20,15", "lbuttondown 31 5,5", "lbuttondown frame 240,90"}));
}

TEST_F(InputTest, TheCaptureTakesEveryMouseMessage)
{
    SetCapture(grandchild_);
    Press(100 + 250, 100 + 150);
    EXPECT_EQ(journal, (Log{"lbuttondown 11 235,135", "lbuttonup 11 235,135"}));
    ReleaseCapture();
    journal.clear();
    Press(100 + 250, 100 + 150);
    EXPECT_EQ(journal[0], "lbuttondown probe 250,150");
}

TEST_F(InputTest, InputForADisabledTopLevelWindowIsDropped)
{
    SetFocus(child_);
    EnableWindow(top_, FALSE);
    journal.clear();
    Press(100 + 20, 100 + 20);
    KeyPress('A');
    EXPECT_TRUE(journal.empty());
}

TEST_F(InputTest, TheTopmostWindowTakesTheClickAndAClickRaisesAWindow)
{
    HWND upper = CreateProbe(0, 0, {300, 200, 500, 400});
    SetWindowText(upper, "upper");
    journal.clear();
    Press(350, 250); // where both lie: the newer is on top
    Press(150, 250); // the lower one alone: raises it
    Press(350, 250); // now the lower one is on top there
    EXPECT_EQ(Matching("lbuttondown"), (Log{"lbuttondown upper 50,50", "lbuttondown probe 50,150",
                                            "lbuttondown probe 250,150"}));
    Snapshot snapshot = TakeSnapshot();
    ASSERT_EQ(snapshot.windows.size(), 2u);
    EXPECT_EQ(snapshot.windows.back().handle, top_);
}

TEST_F(InputTest, SetActiveWindowRaisesTheWindowAndGivesItTheKeyboardItHad)
{
    HWND other = CreateProbe(0, 0, {150, 150, 450, 350});
    SetWindowText(other, "other");
    SetFocus(child_);
    SetFocus(other);
    journal.clear();

    EXPECT_EQ(SetActiveWindow(grandchild_), other); // a child stands for its top-level window
    KeyPress('A');
    Press(200, 200); // where both lie
    EXPECT_EQ(Matching("keydown"), (Log{"keydown 1 65"}));
    EXPECT_EQ(Matching("lbuttondown"), (Log{"lbuttondown probe 100,100"}));
    EXPECT_EQ(TakeSnapshot().windows.back().handle, top_);
}

TEST_F(InputTest, SetActiveWindowLeavesAHiddenOrDisabledWindowAlone)
{
    HWND hidden = CreateProbe(0, 0, {150, 150, 450, 350});
    HWND disabled = CreateProbe(0, 0, {150, 150, 450, 350});
    ShowWindow(hidden, 0);
    EnableWindow(disabled, FALSE);
    SetFocus(child_);
    for (HWND window : {hidden, disabled}) {
        SCOPED_TRACE(window);
        EXPECT_EQ(SetActiveWindow(window), 0);
        EXPECT_EQ(GetFocus(), child_);
    }
}

TEST_F(InputTest, KeysGoToTheFocusOfTheActiveWindow)
{
    HWND other = CreateProbe(0, 0, {500, 100, 700, 300});
    SetWindowText(other, "other");
    HWND otherChild = CreateProbe(other, 21, {0, 0, 50, 50});
    SetFocus(child_);
    journal.clear();
    KeyPress('A');
    Press(500 + 100, 100 + 100); // activates the other window: its own focus is itself
    KeyPress('B');
    SetFocus(otherChild);
    KeyPress('C');
    Press(100 + 250, 100 + 150); // back: the focus it had comes back
    KeyPress('D');
    EXPECT_EQ(Matching("keydown"),
              (Log{"keydown 1 65", "keydown other 66", "keydown 21 67", "keydown 1 68"}));
}

TEST_F(InputTest, KeyMessagesCarryTheModifierKeys)
{
    RegisterControlClass(
        "keys",
        [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_KEYDOWN || m == WM_SYSKEYDOWN) {
                Note(std::to_string(m) + " " + std::to_string(lp));
            }
            return DefWindowProc(w, m, wp, lp);
        },
        nullptr);
    HWND keys = CreateWindow("keys", "", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, 0, 0, 0, nullptr);
    SetFocus(keys);
    journal.clear();
    KeyPress(VK_LEFT);
    KeyPress(VK_LEFT, {.shift = true});
    KeyPress(VK_LEFT, {.control = true});
    KeyPress('X', {.alt = true});
    EXPECT_EQ(journal,
              (Log{std::to_string(WM_KEYDOWN) + " 1",
                   std::to_string(WM_KEYDOWN) + " " + std::to_string(1 | kKeyShiftHeld),
                   std::to_string(WM_KEYDOWN) + " " + std::to_string(1 | kKeyControlHeld),
                   std::to_string(WM_SYSKEYDOWN) + " " + std::to_string(1 | kKeyAltHeld)}));
}

TEST_F(InputTest, TheHostHearsTheTaskOfTheWindowBeforeEachDispatch)
{
    CreateHost("First", {0, 400, 300, 700}, 1);
    CreateHost("Second", {400, 400, 700, 700}, 2);
    SetTaskSwitchCallback([](uint16_t task) { Note("task " + std::to_string(task)); });
    journal.clear();
    Press(100, 500);
    Press(500, 500);
    KeyPress('A');   // the second host window is active now
    Press(150, 250); // the probe window: no task
    EXPECT_EQ(journal, (Log{"task 1", "First lbuttondown 96,78", "task 1", "task 2",
                            "Second lbuttondown 96,78", "task 2", "task 2", "task 2", "task 0",
                            "setfocus probe old Second", "lbuttondown probe 50,150", "task 0",
                            "lbuttonup probe 50,150"}));
}

} // namespace
