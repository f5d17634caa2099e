// SetFocus: the order of its notifications, and what happens when it is
// called again from inside one of them.
#include "window_test_support.h"

using namespace win16;

namespace {

// The three probes are siblings with ids 1, 2 and 3, and the journal names a child by its id, so
// "killfocus 1 new 2" reads as a_ losing the focus to b_.
class FocusTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        parent_ = CreateProbe(0, 0, {0, 0, 300, 100});
        a_ = CreateProbe(parent_, 1, {0, 0, 50, 20});
        b_ = CreateProbe(parent_, 2, {60, 0, 110, 20});
        c_ = CreateProbe(parent_, 3, {120, 0, 170, 20});
    }

    using Log = std::vector<std::string>;
    HWND parent_ = 0, a_ = 0, b_ = 0, c_ = 0;
};

TEST_F(FocusTest, TheLosingWindowHearsFirstAndEachSeesTheOther)
{
    SetFocus(a_);
    HWND focusDuringKill = 0;
    HWND focusDuringSet = 0;
    // Both reactions run inside the notification itself, so GetFocus is sampled in mid-change: the
    // loser still has the focus while it is told, and the winner has it already.
    probeReactions[{1, WM_KILLFOCUS}] = [&](HWND) { focusDuringKill = GetFocus(); };
    probeReactions[{2, WM_SETFOCUS}] = [&](HWND) { focusDuringSet = GetFocus(); };
    journal.clear();

    EXPECT_EQ(SetFocus(b_), a_);

    EXPECT_EQ(journal, (Log{"killfocus 1 new 2", "setfocus 2 old 1"}));
    EXPECT_EQ(focusDuringKill, a_);
    EXPECT_EQ(focusDuringSet, b_);
    EXPECT_EQ(GetFocus(), b_);
}

TEST_F(FocusTest, SetFocusOnTheFocusWindowTellsNobody)
{
    SetFocus(a_);
    journal.clear();
    EXPECT_EQ(SetFocus(a_), a_);
    EXPECT_TRUE(journal.empty());
}

TEST_F(FocusTest, DisabledAndHiddenWindowsTakeNoFocus)
{
    SetFocus(a_);
    EnableWindow(b_, FALSE);
    ShowWindow(c_, 0);
    journal.clear();
    // A refused call answers 0 although a_ holds the focus, so the answer here is not the former
    // focus window.
    EXPECT_EQ(SetFocus(b_), 0);
    EXPECT_EQ(SetFocus(c_), 0);
    EXPECT_EQ(GetFocus(), a_);
    EXPECT_TRUE(journal.empty());
}

TEST_F(FocusTest, FocusToNothingTellsOnlyTheLoser)
{
    SetFocus(a_);
    journal.clear();
    EXPECT_EQ(SetFocus(0), a_);
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(journal, (Log{"killfocus 1 new none"}));
}

// As a dialog does when it sends the focus back to a field that failed
// its check: from inside the notification of the window being entered.
TEST_F(FocusTest, SetFocusInsideSetFocusLeavesTheFocusWhereTheInnerCallPutIt)
{
    SetFocus(a_);
    // The probe notes its message before it runs the reaction, so the entries of the inner call
    // follow "setfocus 2 old 1". a_ has no reaction, which ends the nesting.
    probeReactions[{2, WM_SETFOCUS}] = [&](HWND) { SetFocus(a_); };
    journal.clear();

    SetFocus(b_);

    EXPECT_EQ(GetFocus(), a_);
    EXPECT_EQ(journal, (Log{"killfocus 1 new 2", "setfocus 2 old 1", "killfocus 2 new 1",
                            "setfocus 1 old 2"}));
}

TEST_F(FocusTest, SetFocusInsideKillFocusWinsAndTheOuterTargetHearsNothing)
{
    SetFocus(a_);
    // a_ has been told of its loss already, so the inner call does not tell it again. c_ hears
    // "old 1", and b_ is passed over when the outer call resumes.
    probeReactions[{1, WM_KILLFOCUS}] = [&](HWND) { SetFocus(c_); };
    journal.clear();

    SetFocus(b_);

    EXPECT_EQ(GetFocus(), c_);
    EXPECT_EQ(journal, (Log{"killfocus 1 new 2", "setfocus 3 old 1"}));
}

TEST_F(FocusTest, KeepingTheFocusFromInsideKillFocusGivesItBack)
{
    SetFocus(a_);
    // a_ still counts as the focus window here, yet the call is not the silent one of
    // SetFocusOnTheFocusWindowTellsNobody: a_ was told it lost the focus, so it must hear that it
    // has it again, as "setfocus 1 old 1".
    probeReactions[{1, WM_KILLFOCUS}] = [&](HWND) { SetFocus(a_); };
    journal.clear();

    SetFocus(b_);

    EXPECT_EQ(GetFocus(), a_);
    EXPECT_EQ(journal, (Log{"killfocus 1 new 2", "setfocus 1 old 1"}));
}

TEST_F(FocusTest, NestedMovesChainInOrder)
{
    SetFocus(a_);
    // Three moves nest: b_ passes the focus to c_ and c_ to a_. A window is told of its gain
    // before it hears of its loss, so the pairs stay in order.
    probeReactions[{2, WM_SETFOCUS}] = [&](HWND) { SetFocus(c_); };
    probeReactions[{3, WM_SETFOCUS}] = [&](HWND) { SetFocus(a_); };
    journal.clear();

    SetFocus(b_);

    EXPECT_EQ(GetFocus(), a_);
    EXPECT_EQ(journal, (Log{"killfocus 1 new 2", "setfocus 2 old 1", "killfocus 2 new 3",
                            "setfocus 3 old 2", "killfocus 3 new 1", "setfocus 1 old 3"}));
}

TEST_F(FocusTest, DestroyingTheFocusWindowTellsItBeforeItGoes)
{
    SetFocus(b_);
    journal.clear();
    DestroyWindow(b_);
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(journal, (Log{"killfocus 2 new none", "destroy 2"}));
}

} // namespace
