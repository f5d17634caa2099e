// The window manager's timers on a clock of the test's own: when WM_TIMER
// comes, that a late one comes once, what stops one, that it waits behind
// posted messages, and how a modal loop's source lets timers fire.
#include "window_test_support.h"

#include <optional>

using namespace win16;

namespace {

using Log = std::vector<std::string>;

// Notes "timer <id> at <ms>" for every WM_TIMER, and runs onTimer after.
std::function<void(HWND window, WPARAM id)> onTimer;

LRESULT TimedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TIMER) {
        Note("timer " + std::to_string(wParam) + " at " + std::to_string(GetTickCount()));
        // Calling an empty std::function throws, so tests without a hook need this check. The note
        // is written first, so whatever the hook causes comes after it in the journal.
        if (onTimer) {
            onTimer(window, wParam);
        }
        return 0;
    }
    if (message == WM_USER) {
        Note("posted");
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

class TimerTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // The hook is a global that outlives a single test, so it is emptied before the window
        // exists and again in TearDown.
        onTimer = nullptr;
        RegisterControlClass("timed", TimedProc, nullptr);
        window_ =
            CreateWindow("timed", "Timed", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, 0, 0, nullptr);
        // Cleared last, so that nothing noted while the window was created counts in a test.
        journal.clear();
    }
    void TearDown() override
    {
        onTimer = nullptr;
        DesktopTest::TearDown();
    }

    // Moves the clock on by milliseconds and lets the due timers fire.
    void After(uint64_t milliseconds)
    {
        clock_.Advance(milliseconds);
        DispatchDueTimers();
    }

    // Starts at 1000, so a timer of 100 set at once is due at 1100. GetTickCount reads this clock,
    // which moves only when a test or a script advances it.
    ManualClock clock_{1000};
    HWND window_ = 0;
};

TEST_F(TimerTest, ATimerFiresEachTimeItsElapseHasPassedAndNotBefore)
{
    SetTimer(window_, 7, 100, nullptr);
    struct Case {
        uint64_t advance;
        Log fired;
    };
    // The cases share one timer and one clock, so their order matters: 1099 is a millisecond too
    // early, 1100 fires, 1150 does not, then 1200 and 1300 do.
    const Case cases[] = {
        {99, {}},
        {1, {"timer 7 at 1100"}},
        {50, {}},
        {50, {"timer 7 at 1200"}},
        {100, {"timer 7 at 1300"}},
    };
    for (const Case &c : cases) {
        // Built before the clock moves, hence the sum: it names the time the case will reach.
        SCOPED_TRACE("advanced by " + std::to_string(c.advance) + " to " +
                     std::to_string(clock_.Now() + c.advance));
        journal.clear();
        After(c.advance);
        EXPECT_EQ(journal, c.fired);
    }
}

TEST_F(TimerTest, ALateTimerFiresOnceAndIsThenDueAFullElapseLater)
{
    SetTimer(window_, 3, 100, nullptr);
    // The timer was due at 1100 and the clock now stands at 2000, ten elapses after it was set,
    // yet one message comes. The second dispatch at the same time adds none, and the next is due
    // at 2100, 100 away.
    After(1000);
    DispatchDueTimers();
    EXPECT_EQ(journal, (Log{"timer 3 at 2000"}));
    EXPECT_EQ(MillisecondsToNextTimer(), std::optional<uint64_t>(100));
}

TEST_F(TimerTest, KillTimerStopsItAndAnswersWhetherThereWasOne)
{
    SetTimer(window_, 3, 100, nullptr);
    EXPECT_EQ(KillTimer(window_, 3), TRUE);
    EXPECT_EQ(KillTimer(window_, 3), FALSE);
    EXPECT_EQ(KillTimer(window_, 4), FALSE);
    // Goes well past 1100, when the killed timer would have fired.
    After(500);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(MillisecondsToNextTimer(), std::nullopt);
}

TEST_F(TimerTest, ATimerOfADestroyedWindowNeverFires)
{
    HWND other =
        CreateWindow("timed", "Other", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0, 0, 0, nullptr);
    SetTimer(other, 1, 100, nullptr);
    SetTimer(window_, 2, 300, nullptr);
    DestroyWindow(other);
    // The destroyed window's timer was due in 100. The answer 300 shows that it no longer counts
    // towards the next due time either, without a KillTimer.
    EXPECT_EQ(MillisecondsToNextTimer(), std::optional<uint64_t>(300));
    After(300);
    EXPECT_EQ(journal, (Log{"timer 2 at 1300"}));
}

TEST_F(TimerTest, TimersDueTogetherFireEarliestFirstAndSettingOneAgainRestartsIt)
{
    SetTimer(window_, 1, 300, nullptr);
    SetTimer(window_, 2, 100, nullptr);
    SetTimer(window_, 3, 200, nullptr);
    // Advances the clock without dispatching, so timer 2, due at 1100, stays pending at 1150 and
    // is still there for the common dispatch at 1350.
    clock_.Advance(150);
    SetTimer(window_, 3, 200, nullptr); // now due at 1350
    After(200);
    // The order follows the due times 1100, 1300 and 1350. Had timer 3 kept its first due time of
    // 1200, it would stand between the other two.
    EXPECT_EQ(journal, (Log{"timer 2 at 1350", "timer 1 at 1350", "timer 3 at 1350"}));
}

TEST_F(TimerTest, ATimerKilledByAnEarlierOneDueWithItDoesNotFire)
{
    SetTimer(window_, 1, 100, nullptr);
    SetTimer(window_, 2, 200, nullptr);
    // Both timers are due at 1200, and timer 1, due since 1100, goes first. Its hook kills timer 2
    // in the middle of the dispatch, so a list of due timers gathered beforehand must not be fired
    // blindly.
    onTimer = [](HWND window, WPARAM id) {
        if (id == 1) {
            KillTimer(window, 2);
        }
    };
    After(200);
    EXPECT_EQ(journal, (Log{"timer 1 at 1200"}));
}

TEST_F(TimerTest, WmTimerWaitsBehindPostedMessages)
{
    SetTimer(window_, 5, 100, nullptr);
    // Posts from inside WM_TIMER. That message is delivered within the same After call, behind the
    // timer that posted it, which gives the second "posted".
    onTimer = [](HWND window, WPARAM) { PostMessage(window, WM_USER, 0, 0); };
    PostMessage(window_, WM_USER, 0, 0);
    After(100);
    EXPECT_EQ(journal, (Log{"posted", "timer 5 at 1100", "posted"}));
}

TEST_F(TimerTest, NextTimerIsWhenTheEarliestIsDueAndZeroOnceItIsLate)
{
    EXPECT_EQ(MillisecondsToNextTimer(), std::nullopt);
    SetTimer(window_, 1, 250, nullptr);
    SetTimer(window_, 2, 80, nullptr);
    EXPECT_EQ(MillisecondsToNextTimer(), std::optional<uint64_t>(80));
    EXPECT_TRUE(clock_.AdvanceToNextTimer());
    EXPECT_EQ(clock_.Now(), 1080u);
    // Nothing is dispatched in this test, so both timers, due at 1080 and 1250, are late at 1580.
    // The wait is then 0 rather than a negative number wrapped round in an unsigned type.
    clock_.Advance(500);
    EXPECT_EQ(MillisecondsToNextTimer(), std::optional<uint64_t>(0));
    EXPECT_TRUE(clock_.AdvanceToNextTimer());
    EXPECT_EQ(clock_.Now(), 1580u); // never back
}

TEST_F(TimerTest, AModalLoopFiresTheTimersWhenItsSourceSaysTheyAreDueAndNotBefore)
{
    // The dialog sets a timer as it opens and ends at its second tick; a
    // key comes before the first, and a Timer event with none due between
    // them fires nothing.
    HWND dialog = 0;
    // The hook refers to this test's locals, so the dialog has to end before they go out of scope;
    // DialogBox returns only after EndDialog.
    dialogHook = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> BOOL {
        if (message == WM_INITDIALOG) {
            dialog = window;
            SetTimer(window, 9, 100, nullptr);
            return TRUE;
        }
        if (message == WM_COMMAND && wParam == IDOK) {
            Note("ok pressed at " + std::to_string(GetTickCount()));
            return TRUE;
        }
        if (message == WM_TIMER) {
            Note("dialog timer at " + std::to_string(GetTickCount()));
            if (GetTickCount() >= 1200) {
                EndDialog(window, 42);
            }
            return TRUE;
        }
        return FALSE;
    };
    ScriptedInput script;
    // The key comes at 1000, and the first advance goes to 1100 and fires the timer. FireDueTimers
    // then finds none due, and the last advance reaches 1200, where the hook ends the dialog.
    script.Key(VK_RETURN).AdvanceToNextTimer(clock_).FireDueTimers().AdvanceToNextTimer(clock_);
    int16_t result = 0;
    EXPECT_TRUE(
        RunScripted(script, [&] { result = DialogBox(instance_, "PLAIN", 0, TestDialogProc); }));
    EXPECT_EQ(result, 42);
    EXPECT_EQ(Matching(" at "),
              (Log{"ok pressed at 1000", "dialog timer at 1100", "dialog timer at 1200"}));
    EXPECT_FALSE(IsWindow(dialog));
    // The hook never calls KillTimer: the timer went with the dialog's window.
    EXPECT_EQ(MillisecondsToNextTimer(), std::nullopt);
}

TEST_F(TimerTest, GetTickCountIsTheClock)
{
    EXPECT_EQ(GetTickCount(), 1000u);
    clock_.Advance(42);
    EXPECT_EQ(GetTickCount(), 1042u);
}

using TimerDeathTest = TimerTest;

TEST_F(TimerDeathTest, AScriptThatWaitsForATimerWhenNoneIsSetFailsNamingTheDialog)
{
    ScriptedInput script;
    script.AdvanceToNextTimer(clock_);
    // EXPECT_DEATH runs the statement in a child process, so the dialog left open there does not
    // touch this one.
    EXPECT_DEATH(RunScripted(script, [&] { DialogBox(instance_, "PLAIN", 0, TestDialogProc); }),
                 "AdvanceToNextTimer with no timer set while \"Plain Dialog\" waits");
}

TEST_F(TimerDeathTest, ATimerProcedureOrAMissingWindowFailsLoudly)
{
    // A lambda without captures converts to the plain function pointer. The other arguments of the
    // first call are valid, so the procedure alone is what it fails on; the second call lacks just
    // the window.
    TIMERPROC procedure = [](HWND, UINT, UINT, DWORD) {};
    EXPECT_DEATH(SetTimer(window_, 1, 100, procedure), "SetTimer: timer procedures");
    EXPECT_DEATH(SetTimer(0, 1, 100, nullptr), "SetTimer: no window given");
}

} // namespace
