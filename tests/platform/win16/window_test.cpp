// The window table: handles, destruction, rectangles, texts, enabling,
// showing, posted messages and the screen version.
#include "window_test_support.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

using namespace win16;

namespace {

using WindowTest = DesktopTest;

TEST_F(WindowTest, HandlesOfDestroyedWindowsAreNotReused)
{
    HWND first = CreateProbe(0, 0, {0, 0, 10, 10});
    ASSERT_NE(first, 0);
    EXPECT_TRUE(IsWindow(first));
    DestroyWindow(first);
    EXPECT_FALSE(IsWindow(first));
    HWND second = CreateProbe(0, 0, {0, 0, 10, 10});
    EXPECT_NE(second, first);
    // Asked again now that a newer window exists: a reused number would make the old handle look
    // alive.
    EXPECT_FALSE(IsWindow(first));
}

TEST_F(WindowTest, HandlesFromBeforeAResetStayStale)
{
    HWND before = CreateProbe(0, 0, {0, 0, 10, 10});
    // The numbering must go on across the reset. If it began again, the new window could get the
    // old handle's number and a handle kept from before would reach the wrong window.
    ResetDesktop();
    HWND after = CreateWindow("static", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr);
    EXPECT_NE(after, before);
    EXPECT_FALSE(IsWindow(before));
}

TEST_F(WindowTest, UnknownClassAnswersNoWindow)
{
    // An unknown class is answered with 0 and the program goes on, unlike a stale handle, which
    // ends it.
    EXPECT_EQ(CreateWindow("nosuchclass", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr), 0);
}

TEST_F(WindowTest, ClassNamesMatchWithoutRegardToCase)
{
    HWND window = CreateWindow("BuTTon", "x", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0);
    // The dialog code shows that the button's own procedure answers, not just that some window was
    // made. No button style is given, which means a plain push button, not the default one.
    EXPECT_EQ(SendMessage(window, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

using StaleCall = void (*)(HWND);
// Pairs a call with the name its failure message must begin with. The lambdas capture nothing, as
// a plain function pointer requires, so the handle is passed in as an argument.
struct StaleCase {
    const char *call;
    StaleCall run;
};

TEST_F(WindowTest, AStaleHandleFailsLoudlyNamingTheCall)
{
    HWND stale = CreateProbe(0, 0, {0, 0, 10, 10});
    DestroyWindow(stale);
    const StaleCase cases[] = {
        {"SendMessage", [](HWND w) { SendMessage(w, WM_USER, 0, 0); }},
        {"PostMessage", [](HWND w) { PostMessage(w, WM_USER, 0, 0); }},
        {"GetWindowStyle", [](HWND w) { GetWindowStyle(w); }},
        {"SetFocus", [](HWND w) { SetFocus(w); }},
        {"DestroyWindow", [](HWND w) { DestroyWindow(w); }},
        {"EnableWindow", [](HWND w) { EnableWindow(w, TRUE); }},
        {"MoveWindow", [](HWND w) { MoveWindow(w, 0, 0, 1, 1, TRUE); }},
        {"GetDlgItem", [](HWND w) { GetDlgItem(w, 1); }},
    };
    for (const StaleCase &c : cases) {
        SCOPED_TRACE(c.call);
        // Each call dies in a child process of its own, so the loop goes on and the handle stays
        // as it was. The pattern wants the handle as four upper-case hexadecimal digits.
        EXPECT_DEATH(c.run(stale), std::string(c.call) + ": 0x[0-9A-F]{4} is not a window");
    }
}

// Writes to the journal when it is destroyed, so a test can see where the freeing falls among the
// messages.
struct NotedState : ControlState {
    explicit NotedState(std::string name) : name(std::move(name)) {}
    ~NotedState() override { Note("state of " + name + " freed"); }
    std::string name;
};

TEST_F(WindowTest, DestroyTellsTheWindowBeforeItsChildrenAndFreesTheirState)
{
    HWND parent = CreateProbe(0, 0, {0, 0, 100, 100});
    HWND first = CreateProbe(parent, 1, {0, 0, 10, 10});
    HWND second = CreateProbe(parent, 2, {20, 0, 30, 10});
    // The window takes over the state with the unique_ptr; the test keeps no pointer to it and
    // frees nothing itself.
    SetControlState(first, std::make_unique<NotedState>("1"));
    SetControlState(second, std::make_unique<NotedState>("2"));
    bool childrenAliveDuringParentsDestroy = false;
    // Id 0 is the parent's. Both children must still be windows while the parent handles
    // WM_DESTROY, so that a procedure can still use its controls there.
    probeReactions[{0, WM_DESTROY}] = [&](HWND) {
        childrenAliveDuringParentsDestroy = IsWindow(first) && IsWindow(second);
    };
    journal.clear();

    DestroyWindow(parent);

    EXPECT_TRUE(childrenAliveDuringParentsDestroy);
    // The focus goes first, as the window was active and had it.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"killfocus probe new none", "destroy probe", "destroy 1",
                                        "state of 1 freed", "destroy 2", "state of 2 freed"}));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
}

// A window destroyed from inside its own procedure: the handle is dead at
// once, the state lives until the procedure returns (the sanitizer build
// would report a use after free otherwise).
TEST_F(WindowTest, AWindowDestroyedDuringItsOwnDispatchKeepsItsStateUntilItReturns)
{
    HWND parent = CreateProbe(0, 0, {0, 0, 100, 100});
    HWND child = CreateProbe(parent, 7, {0, 0, 10, 10});
    SetControlState(child, std::make_unique<NotedState>("7"));
    bool handleDead = false;
    std::string nameAfter;
    probeReactions[{7, WM_LBUTTONDOWN}] = [&](HWND window) {
        // Fetched before the window is destroyed, since the handle is dead afterwards. The pointer
        // has to stay good until this reaction returns.
        auto *state = StateOf<NotedState>(window);
        // Destroys the parent, which takes this child with it while the child's own procedure is
        // still running.
        DestroyWindow(GetParent(window));
        handleDead = !IsWindow(window);
        nameAfter = state->name;
        Note("procedure done");
    };
    journal.clear();

    Press(5, 5); // a popup without caption or border: its client area is its rectangle

    EXPECT_TRUE(handleDead);
    EXPECT_EQ(nameAfter, "7");
    auto freed = std::find(journal.begin(), journal.end(), "state of 7 freed");
    auto done = std::find(journal.begin(), journal.end(), "procedure done");
    ASSERT_NE(freed, journal.end());
    // Both iterators point into the journal, so the smaller one is the earlier entry. If
    // "procedure done" were missing, its iterator would be the end and the check would fail too.
    EXPECT_LT(done, freed);
}

TEST_F(WindowTest, ClosingAWindowDestroysIt)
{
    HWND window = CreateProbe(0, 0, {0, 0, 10, 10});
    SendMessage(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowTest, MoveWindowAndGetWindowRectAgree)
{
    HWND host = CreateHost("Host", {100, 50, 700, 550}, 1);
    HWND child = CreateProbe(host, 3, {10, 20, 50, 40});
    struct Case {
        HWND window;
        int16_t x, y, width, height;
        RECT screen;
    };
    // The host has a frame of 4 and a caption of 18: its client area starts at 104, 72.
    const Case cases[] = {
        {host, 200, 100, 300, 200, {200, 100, 500, 300}},
        {child, 30, 40, 25, 15, {200 + 4 + 30, 100 + 22 + 40, 200 + 4 + 55, 100 + 22 + 55}},
        {child, -5, 0, 10, 10, {200 + 4 - 5, 100 + 22, 200 + 4 + 5, 100 + 22 + 10}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Name(c.window) + " to " + std::to_string(c.x) + "," + std::to_string(c.y));
        MoveWindow(c.window, c.x, c.y, c.width, c.height, TRUE);
        RECT rect;
        GetWindowRect(c.window, &rect);
        EXPECT_EQ(rect.left, c.screen.left);
        EXPECT_EQ(rect.top, c.screen.top);
        EXPECT_EQ(rect.right, c.screen.right);
        EXPECT_EQ(rect.bottom, c.screen.bottom);
    }
}

// A window whose client area takes another size is told its new size, as
// the platform tells it; one only moved is not. Its own scroll bars are
// no part of its client area.
std::vector<std::pair<int, int>> toldSizes;

LRESULT SizeNotingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE) {
        // WM_SIZE carries the client width in the low word of lParam and the height in the high
        // word.
        toldSizes.push_back({LOWORD(lParam), HIWORD(lParam)});
    }
    return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(WindowTest, ASizeChangeIsToldWithTheNewClientAreaAndAMoveAloneIsNot)
{
    RegisterControlClass("sizenoting", SizeNotingProc, nullptr);
    HWND host = CreateHost("Host", {0, 0, 300, 200}, 1);
    HWND plain =
        CreateWindow("sizenoting", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 40, host, 5, 0, nullptr);
    HWND barred = CreateWindow("sizenoting", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                               10, 60, 100, 80, host, 6, 0, nullptr);
    // Drops whatever the creation of the windows told, so that the list holds the moves below
    // alone.
    toldSizes.clear();
    // Same 50 by 40 at another place, so nothing may be told.
    MoveWindow(plain, 20, 20, 50, 40, TRUE);
    EXPECT_TRUE(toldSizes.empty()) << "moved only";
    MoveWindow(plain, 20, 20, 70, 30, TRUE);
    // The bars take their thickness off the new size: with a vertical bar of 16, the width told is
    // 120 - 16 = 104.
    MoveWindow(barred, 10, 60, 120, 90, TRUE);
    EXPECT_EQ(toldSizes, (std::vector<std::pair<int, int>>{{70, 30},
                                                           {120 - GetSystemMetrics(SM_CXVSCROLL),
                                                            90 - GetSystemMetrics(SM_CYHSCROLL)}}));
    // Pins the number itself, as the check above would hold for any thickness both sides agree on.
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
}

TEST_F(WindowTest, ClientRectangleLeavesOutFrameAndCaption)
{
    HWND host = CreateHost("Host", {0, 0, 300, 200}, 1);
    HWND child = CreateProbe(host, 3, {10, 20, 60, 45});
    RECT client;
    GetClientRect(host, &client);
    // The frame of 4 counts on both sides and the caption of 18 once, which leaves 292 by 174. The
    // child below has no frame, so its client area is its full 50 by 25, measured from its own
    // corner.
    EXPECT_EQ(client.right, 300 - 2 * 4);
    EXPECT_EQ(client.bottom, 200 - 2 * 4 - 18);
    GetClientRect(child, &client);
    EXPECT_EQ(client.left, 0);
    EXPECT_EQ(client.right, 50);
    EXPECT_EQ(client.bottom, 25);
}

TEST_F(WindowTest, WindowTextIsCutToTheBuffer)
{
    HWND window = CreateProbe(0, 0, {0, 0, 10, 10});
    SetWindowText(window, "abcdef");
    struct Case {
        int16_t size;
        const char *text;
        int16_t answer;
    };
    // The size counts the terminating zero, the answer does not: 7 just holds the six letters, 4
    // leaves room for three, and 1 for the terminator alone.
    const Case cases[] = {{10, "abcdef", 6}, {7, "abcdef", 6}, {4, "abc", 3}, {1, "", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        char buffer[16];
        // Filled with letters, so that a missing terminator shows up as extra x's instead of being
        // hidden by a zero already there.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetWindowText(window, buffer, c.size), c.answer);
        EXPECT_STREQ(buffer, c.text);
    }
}

TEST_F(WindowTest, GetParentAnswersTheOwnerOfAPopup)
{
    HWND host = CreateHost("Host", {0, 0, 300, 200}, 1);
    HWND child = CreateProbe(host, 3, {0, 0, 10, 10});
    // Made with the child given as its parent, although a popup is owned by a top-level window.
    HWND popup = CreateWindow("probe", "popup", WS_POPUP, 0, 0, 10, 10, child, 0, 0, nullptr);
    EXPECT_EQ(GetParent(child), host);
    EXPECT_EQ(GetParent(popup), host); // the owner is the top-level window
    EXPECT_EQ(GetParent(host), 0);
}

TEST_F(WindowTest, EnableWindowAnswersTheFormerStateAndTellsOnlyChanges)
{
    RegisterControlClass(
        "enabled",
        [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_ENABLE) {
                Note("enable " + std::to_string(wp));
            }
            return DefWindowProc(w, m, wp, lp);
        },
        nullptr);
    HWND target = CreateWindow("enabled", "", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, 0, 0, 0, nullptr);
    journal.clear();
    // The answer tells whether the window was disabled before, so FALSE here means that it was
    // enabled. Of the four calls two change something, and those two send WM_ENABLE, with 0 and
    // then 1.
    EXPECT_FALSE(EnableWindow(target, TRUE)); // was enabled; nothing changes
    EXPECT_FALSE(EnableWindow(target, FALSE));
    EXPECT_FALSE(IsWindowEnabled(target));
    EXPECT_TRUE(EnableWindow(target, FALSE)); // was disabled already
    EXPECT_TRUE(EnableWindow(target, TRUE));
    EXPECT_TRUE(IsWindowEnabled(target));
    EXPECT_EQ(journal, (std::vector<std::string>{"enable 0", "enable 1"}));
}

TEST_F(WindowTest, DisablingTheFocusWindowLeavesTheFocusWithNothing)
{
    HWND parent = CreateProbe(0, 0, {0, 0, 100, 100});
    HWND child = CreateProbe(parent, 5, {0, 0, 10, 10});
    SetFocus(child);
    journal.clear();
    // Disables the parent, not the focus window itself: a child cannot keep the keyboard inside a
    // disabled parent. The focus goes to no window at all instead of moving up.
    EnableWindow(parent, FALSE);
    EXPECT_EQ(GetFocus(), 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"killfocus 5 new none"}));
}

TEST_F(WindowTest, AChildIsVisibleOnlyWhileItsParentIs)
{
    HWND parent = CreateProbe(0, 0, {0, 0, 100, 100});
    HWND child = CreateProbe(parent, 5, {0, 0, 10, 10});
    EXPECT_TRUE(IsWindowVisible(child));
    // ShowWindow answers whether the window was visible before, hence TRUE, then FALSE twice. The
    // child itself is never hidden or shown, so it comes back with its parent.
    EXPECT_TRUE(ShowWindow(parent, 0));
    EXPECT_FALSE(IsWindowVisible(child));
    EXPECT_FALSE(ShowWindow(parent, 0));
    EXPECT_FALSE(ShowWindow(parent, 1));
    EXPECT_TRUE(IsWindowVisible(child));
}

TEST_F(WindowTest, PostedMessagesWaitForTheNextDispatchAndSkipDestroyedWindows)
{
    RegisterControlClass(
        "poster",
        [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            // Takes WM_USER and above, and notes the distance from WM_USER, so the journal shows
            // the small numbers used in the posts below.
            if (m >= WM_USER) {
                Note(Name(w) + " got " + std::to_string(m - WM_USER) + " " + std::to_string(wp));
                return 0;
            }
            return DefWindowProc(w, m, wp, lp);
        },
        nullptr);
    HWND kept = CreateWindow("poster", "kept", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr);
    HWND gone = CreateWindow("poster", "gone", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr);
    EXPECT_TRUE(PostMessage(kept, WM_USER + 1, 10, 0));
    EXPECT_TRUE(PostMessage(gone, WM_USER + 2, 20, 0));
    EXPECT_TRUE(PostMessage(kept, WM_USER + 3, 30, 0));
    EXPECT_TRUE(journal.empty());
    // Its message is still waiting at this point. It must be dropped without a failure and without
    // disturbing the order of the two around it.
    DestroyWindow(gone);

    // The pointer lands far from both windows, which end at 5, 5; the move serves just to set off
    // a dispatch.
    Move(500, 500);

    EXPECT_EQ(journal, (std::vector<std::string>{"kept got 1 10", "kept got 3 30"}));
}

// A smaller screen moves each top-level window it would leave partly
// outside back inside, as the platform's shell does; a window larger than
// the screen keeps its top left corner on it, and one inside stays put.
TEST_F(WindowTest, ASmallerScreenMovesTopLevelWindowsBackInside)
{
    SetScreenSize(1024, 768);
    // A moved window keeps its size. The second one is 200 by 150, so its corner goes to 640 - 200
    // = 440 and 400 - 150 = 250. The last is 800 by 500 and cannot fit, so it goes to 0, 0 and
    // sticks out to the right and below.
    const struct {
        const char *what;
        RECT before;
        RECT after; // on a screen of 640 x 400
    } cases[] = {
        {"inside", {10, 20, 210, 170}, {10, 20, 210, 170}},
        {"past the right and bottom", {900, 600, 1100, 750}, {440, 250, 640, 400}},
        {"past the left and top", {-10, -5, 90, 45}, {0, 0, 100, 50}},
        {"larger than the screen", {100, 100, 900, 600}, {0, 0, 800, 500}},
    };
    std::vector<HWND> windows;
    for (const auto &c : cases) {
        // All windows exist before the screen shrinks, so one change moves them together. They are
        // kept in the order of the cases, as the loop below pairs them by index.
        windows.push_back(CreateProbe(0, 0, c.before));
    }
    SetScreenSize(640, 400);
    for (size_t i = 0; i < windows.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        RECT rect;
        GetWindowRect(windows[i], &rect);
        EXPECT_EQ(rect.left, cases[i].after.left);
        EXPECT_EQ(rect.top, cases[i].after.top);
        EXPECT_EQ(rect.right, cases[i].after.right);
        EXPECT_EQ(rect.bottom, cases[i].after.bottom);
    }
}

TEST_F(WindowTest, ScreenVersionChangesWithWhatTheSnapshotShows)
{
    HWND window = CreateProbe(0, 0, {0, 0, 10, 10});
    struct Case {
        const char *what;
        std::function<void()> act;
        bool changes;
    };
    // The cases run in order on the same window, and those expected to change something really do:
    // the text is new, the place differs from 0, 0, and the window is still visible when it is
    // hidden. Taking a snapshot must not count as a change, or a reader that compares versions
    // would never find the screen unchanged.
    const Case cases[] = {
        {"taking a snapshot", [] { TakeSnapshot(); }, false},
        {"reading a text",
         [&] {
             char b[8];
             GetWindowText(window, b, sizeof b);
         },
         false},
        {"asking the focus", [] { GetFocus(); }, false},
        {"setting a text", [&] { SetWindowText(window, "new"); }, true},
        {"moving a window", [&] { MoveWindow(window, 5, 5, 10, 10, TRUE); }, true},
        {"hiding a window", [&] { ShowWindow(window, 0); }, true},
        {"a beep", [] { MessageBeep(0); }, true},
        {"the pointer moving", [] { Move(300, 301); }, true},
        {"a new screen size", [] { SetScreenSize(800, 600); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        uint64_t before = ScreenVersion();
        c.act();
        // Compares for difference alone, so an action may raise the version by more than one.
        EXPECT_EQ(ScreenVersion() != before, c.changes);
    }
}

} // namespace
