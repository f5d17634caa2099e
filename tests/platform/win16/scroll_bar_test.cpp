// Scroll bars: the room a window's own bars take, their range and position
// calls as Wine answers them, what a held press on each part sends and
// when, dragging the thumb, the SCROLLBAR control's keys and focus, and
// what the snapshot shows of them.
#include "scroll_range_steps.h"
#include "window_test_support.h"

#include <optional>

using namespace win16;

namespace {

using Log = std::vector<std::string>;

// Whether the scrolled window moves its bars as it is told to scroll: by
// 1 a line, 10 a page, to the dragged position at its release.
bool follow = false;
// Runs after each scroll message is noted.
std::function<void(HWND window, WORD code)> onScroll;
// The zero of the "@" times. SetUp sets it and Hold sets it again at each press, so a test that
// presses without Hold reads its times from SetUp on.
uint32_t startTick = 0;

// The names stand in the order of the SB_ values, SB_LINEUP being 0 and SB_ENDSCROLL 8, so the
// code is the index. A code past the table is written as its number and so shows up in a failed
// comparison.
std::string CodeName(WORD code)
{
    static const char *const kNames[] = {"lineUp",     "lineDown", "pageUp", "pageDown", "thumbPos",
                                         "thumbTrack", "top",      "bottom", "endScroll"};
    return code < std::size(kNames) ? kNames[code] : "code " + std::to_string(code);
}

// "V lineDown @200": the message (V or H), the code, the position for the
// thumb's codes, the control's id for a SCROLLBAR control's, and the time
// since the test's start.
void NoteScroll(UINT message, WPARAM wParam, LPARAM lParam)
{
    std::string entry = std::string(message == WM_VSCROLL ? "V " : "H ") + CodeName(wParam);
    // Only these two codes carry a position, in the low word of lParam. It is read as signed, so a
    // position below zero prints as such and not as 65535 or the like.
    if (wParam == SB_THUMBTRACK || wParam == SB_THUMBPOSITION) {
        entry += " " + std::to_string(static_cast<int16_t>(LOWORD(lParam)));
    }
    // The high word holds the handle of a SCROLLBAR control and is 0 for a window's own bar, whose
    // entry therefore has no "from".
    if (HWND control = HIWORD(lParam); control != 0) {
        entry += " from " + std::to_string(GetDlgCtrlID(control));
    }
    Note(entry + " @" + std::to_string(GetTickCount() - startTick));
}

// Does what a scrolling window does in answer: reads the bar's position, works out the new one
// from the code and sets it. The result is passed on unclamped, so a line up at 0 asks
// SetScrollPos for -1.
void Follow(HWND window, UINT message, WPARAM code, LPARAM lParam)
{
    HWND control = HIWORD(lParam);
    HWND target = control != 0 ? control : window;
    // Both a window's own bars share its handle, so the message tells which one is meant. A
    // control is addressed by its own handle and SB_CTL.
    int16_t bar = control != 0 ? SB_CTL : message == WM_VSCROLL ? SB_VERT : SB_HORZ;
    int16_t position = GetScrollPos(target, bar);
    int16_t minimum = 0, maximum = 0;
    GetScrollRange(target, bar, &minimum, &maximum);
    switch (code) {
    case SB_LINEUP:
        position -= 1;
        break;
    case SB_LINEDOWN:
        position += 1;
        break;
    case SB_PAGEUP:
        position -= 10;
        break;
    case SB_PAGEDOWN:
        position += 10;
        break;
    case SB_THUMBPOSITION:
        position = static_cast<int16_t>(LOWORD(lParam));
        break;
    case SB_TOP:
        position = minimum;
        break;
    case SB_BOTTOM:
        position = maximum;
        break;
    // SB_THUMBTRACK and SB_ENDSCROLL land here and leave the bar alone. During a drag the stored
    // position thus stays as it was, until SB_THUMBPOSITION brings the final one.
    default:
        return;
    }
    SetScrollPos(target, bar, position, TRUE);
}

// The window procedure of the "scrolled" class. It notes scroll messages and client presses in the
// journal, where the tests read them back, and leaves the rest to DefWindowProc.
LRESULT ScrolledProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_VSCROLL || message == WM_HSCROLL) {
        NoteScroll(message, wParam, lParam);
        if (follow) {
            Follow(window, message, wParam, lParam);
        }
        // Runs last, since the hook may destroy the window: nothing after it uses the handle. The
        // message is already in the journal by then.
        if (onScroll) {
            onScroll(window, static_cast<WORD>(wParam));
        }
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        Note("client press " + std::to_string(static_cast<int16_t>(LOWORD(lParam))) + "," +
             std::to_string(static_cast<int16_t>(HIWORD(lParam))));
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// Builds one input event for DispatchInput. Without a point, as for a timer event, the position is
// 0, 0.
InputEvent Event(InputEvent::Kind kind, POINT at = {})
{
    InputEvent event;
    event.kind = kind;
    event.x = at.x;
    event.y = at.y;
    return event;
}

// The window of the tests: a popup without frame at 100, 100, 300 by 200,
// with both bars. Its client area is 100..384 by 100..284; the vertical
// bar runs down 384..400 from 100 to 284 (arrows 16, track 116..268, a
// thumb of 16 travelling 136), the horizontal one along 100..384 at
// 284..300 (track 116..368, travel 236).
constexpr POINT kUpArrow{392, 108};
constexpr POINT kDownArrow{392, 276};
constexpr POINT kLeftArrow{108, 292};
constexpr POINT kRightArrow{376, 292};
// Which side of the thumb this is depends on the position: at 0 the thumb covers 116..132 and the
// point lies below it, at 50 it covers 184..200 and the point lies above.
constexpr POINT kVerticalTrack{392, 150};
// In the square of 384..400 by 284..300 where the two bars would meet, outside both of them.
constexpr POINT kCorner{392, 292};

// Gives each test a fresh window_ with both bars and a clock under its control. Tests send input
// through Hold, Tick or DispatchInput, then compare the journal filled by ScrolledProc or the view
// ViewOf takes.
class ScrollBarTest : public DesktopTest {
protected:
    void SetUp() override
    {
        DesktopTest::SetUp();
        // These are globals and outlive a test, so what the last one left must go before the
        // window is created.
        follow = false;
        onScroll = nullptr;
        startTick = GetTickCount();
        RegisterControlClass("scrolled", ScrolledProc, nullptr);
        window_ = Scrolled(WS_VSCROLL | WS_HSCROLL);
        // Whatever was noted while the window was being created is dropped, so a test's journal
        // starts with its own input.
        journal.clear();
    }
    void TearDown() override
    {
        // A hook may hold references to locals of the test body, which are gone by now. It must be
        // cleared before the base class tears down, in case a window is still told something.
        onScroll = nullptr;
        DesktopTest::TearDown();
    }

    // Creates a window of the "scrolled" class, a popup without a parent and a child with one. The
    // rectangle is in screen pixels for a popup and in the parent's client coordinates for a
    // child; CreateWindow wants a width and height, hence the subtractions.
    static HWND Scrolled(DWORD style, RECT rect = {100, 100, 400, 300}, HWND parent = 0)
    {
        return CreateWindow("scrolled", "Scrolled",
                            style | WS_VISIBLE | (parent != 0 ? WS_CHILD : WS_POPUP), rect.left,
                            rect.top, static_cast<int16_t>(rect.right - rect.left),
                            static_cast<int16_t>(rect.bottom - rect.top), parent,
                            parent != 0 ? 1 : 0, 0, nullptr); // a top-level window's is its menu
    }

    // Creates a SCROLLBAR control as a child of window_. As the client area of window_ starts at
    // 100, 100 on the screen, {10, 10, 26, 160} lies at 110..126 by 110..260, and its down arrow
    // at 244..260.
    HWND Control(DWORD style, RECT rect, WORD id)
    {
        return CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                            static_cast<int16_t>(rect.right - rect.left),
                            static_cast<int16_t>(rect.bottom - rect.top), window_, id, 0, nullptr);
    }

    // Presses at `at`, lets `timers` timer messages come, each when it is
    // due, and releases; answers what the window was told, timed from the
    // press.
    Log Hold(POINT at, int timers)
    {
        journal.clear();
        startTick = GetTickCount();
        DispatchInput(Event(InputEvent::Kind::PointerMove, at));
        DispatchInput(Event(InputEvent::Kind::ButtonDown, at));
        for (int i = 0; i < timers; ++i) {
            // Jumps the clock to the moment the next timer is due, so the times noted are the
            // delays themselves: 200 for the first repeat, then 50 more for each further one. If
            // the press started no timer, the test fails here but goes on to the release.
            if (!clock_.AdvanceToNextTimer()) {
                ADD_FAILURE() << "no timer after " << i << " of " << timers;
                break;
            }
            DispatchInput(Event(InputEvent::Kind::Timer));
        }
        // Sent even after a missing timer, so that the button does not stay down into the next
        // call.
        DispatchInput(Event(InputEvent::Kind::ButtonUp, at));
        return journal;
    }

    // One timer message at its due time, for tests that keep the button down themselves. A failed
    // ASSERT leaves only this function; the calling test runs on.
    void Tick()
    {
        ASSERT_TRUE(clock_.AdvanceToNextTimer());
        DispatchInput(Event(InputEvent::Kind::Timer));
    }

    // Returns a copy, because the view found points into a snapshot that ends with this function.
    // For a window not in the snapshot the test fails and an empty view comes back, so the
    // caller's checks can still run.
    static WindowView ViewOf(HWND window)
    {
        Snapshot snapshot = TakeSnapshot();
        const WindowView *view = Find(snapshot, window);
        EXPECT_NE(view, nullptr);
        return view != nullptr ? *view : WindowView{};
    }

    // Time stands still unless a test advances this clock, which is why the journal's times can be
    // compared exactly.
    ManualClock clock_{5000};
    HWND window_ = 0;
};

// Writes a rectangle as a string, so that EXPECT_EQ can compare two of them and print both when
// they differ.
std::string Text(const RECT &rect)
{
    return "{" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
           std::to_string(rect.right) + "," + std::to_string(rect.bottom) + "}";
}

TEST_F(ScrollBarTest, AWindowsBarsTakeTheirRoomFromItsClientAreaAtTheRightAndBottom)
{
    // The parent has neither frame nor bars, so its client area starts at 500, 100 and a child at
    // 10, 10 lies at 510, 110 on the screen.
    HWND parent = Scrolled(0, {500, 100, 800, 300});
    struct Case {
        const char *name;
        std::function<HWND()> create;
        RECT client; // in screen pixels
        RECT vertical;
        RECT horizontal;
        RECT corner;
    };
    // Each bar takes 16 pixels. In the framed case the frame takes 4 on each side and the caption
    // 18 more at the top, leaving 104..396 by 122..296; the bars then cut that to 380 and 280. An
    // empty rectangle means that no such bar or corner is expected.
    const Case cases[] = {
        {"no bars", [] { return Scrolled(0); }, {100, 100, 400, 300}, {}, {}, {}},
        {"vertical",
         [] { return Scrolled(WS_VSCROLL); },
         {100, 100, 384, 300},
         {384, 100, 400, 300},
         {},
         {}},
        {"horizontal",
         [] { return Scrolled(WS_HSCROLL); },
         {100, 100, 400, 284},
         {},
         {100, 284, 400, 300},
         {}},
        {"both",
         [] { return Scrolled(WS_VSCROLL | WS_HSCROLL); },
         {100, 100, 384, 284},
         {384, 100, 400, 284},
         {100, 284, 384, 300},
         {384, 284, 400, 300}},
        {"both, inside a frame and caption",
         [] { return Scrolled(WS_CAPTION | WS_VSCROLL | WS_HSCROLL); },
         {104, 122, 380, 280},
         {380, 122, 396, 280},
         {104, 280, 380, 296},
         {380, 280, 396, 296}},
        {"a child's",
         [&] {
             return Scrolled(WS_VSCROLL | WS_HSCROLL, {10, 10, 110, 60}, parent);
         },
         {510, 110, 594, 144},
         {594, 110, 610, 144},
         {510, 144, 594, 160},
         {594, 144, 610, 160}},
        {"a list box's bar is its own, inside its client area",
         [&] {
             // WS_VSCROLL does not shrink this client area: it keeps the full 100 by 50, and the
             // view's verticalBar stays empty.
             return CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 100, 50,
                                 parent, 2, 0, nullptr);
         },
         {510, 110, 610, 160},
         {},
         {},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = c.create();
        RECT client;
        GetClientRect(window, &client);
        // GetClientRect answers from 0, 0, so only the size can be compared here; the place on the
        // screen is checked through the view below.
        EXPECT_EQ(Text(client), Text({0, 0, static_cast<int16_t>(c.client.right - c.client.left),
                                      static_cast<int16_t>(c.client.bottom - c.client.top)}));
        WindowView view = ViewOf(window);
        EXPECT_EQ(Text(view.client), Text(c.client));
        EXPECT_EQ(Text(view.verticalBar.rect), Text(c.vertical));
        // The right edge tells an expected bar from none: no bar in the table ends at 0.
        EXPECT_EQ(view.verticalBar.shown, c.vertical.right != 0);
        EXPECT_EQ(Text(view.horizontalBar.rect), Text(c.horizontal));
        EXPECT_EQ(view.horizontalBar.shown, c.horizontal.right != 0);
        EXPECT_EQ(Text(view.scrollCorner), Text(c.corner));
        DestroyWindow(window);
    }
}

TEST_F(ScrollBarTest, APressInTheClientAreaStillReachesTheWindowAtClientCoordinates)
{
    // 150, 120 less the client area's origin of 100, 100 gives 50, 20. The corner gives 292, 192,
    // which is past the client area's 284 by 184 and still arrives as a client press.
    Press(150, 120);
    Press(kCorner.x, kCorner.y); // the blank corner is no bar's
    EXPECT_EQ(journal, (Log{"client press 50,20", "client press 292,192"}));
}

TEST_F(ScrollBarTest, AWindowsBarLiesAboveAChildThatReachesUnderIt)
{
    HWND child = Scrolled(0, {250, 150, 300, 190}, window_); // out to 400, 290 on the screen
    // The point 392, 276 lies both in the parent's arrow and in the child, which covers 350..400
    // by 250..290. Had the child taken the press, it would have noted "client press 42,26", being
    // of the same class.
    EXPECT_EQ(Hold(kDownArrow, 0), (Log{"V lineDown @0", "V endScroll @0"}));
    Press(360, 270); // on the child, inside the parent's client area
    EXPECT_EQ(Matching("client press"), (Log{"client press 10,20"}));
    DestroyWindow(child);
}

TEST_F(ScrollBarTest, RangeAndPositionAnswerAndClampAsWineDoes)
{
    using scroll_steps::Bar;
    using scroll_steps::Call;
    HWND control = Control(SBS_VERT, {10, 10, 26, 160}, 7);
    // The steps run in order on the same window and control, with nothing reset in between, so
    // each one's expected values include what the earlier ones left. Inserting or moving a step
    // can change those after it.
    for (const scroll_steps::Step &step : scroll_steps::kSteps) {
        SCOPED_TRACE(step.what);
        HWND target = step.bar == Bar::Control ? control : window_;
        int16_t bar = step.bar == Bar::Control    ? SB_CTL
                      : step.bar == Bar::Vertical ? SB_VERT
                      : step.bar == Bar::Both     ? SB_BOTH
                                                  : SB_HORZ;
        // Stays 0 for the calls whose answer is not looked at, so their steps must expect 0.
        int answer = 0;
        switch (step.call) {
        case Call::SetRange:
            SetScrollRange(target, bar, static_cast<int16_t>(step.first),
                           static_cast<int16_t>(step.second), TRUE);
            break;
        case Call::SetPos:
            answer = SetScrollPos(target, bar, static_cast<int16_t>(step.first), TRUE);
            break;
        case Call::Show:
            ShowScrollBar(target, bar, step.first != 0 ? TRUE : FALSE);
            break;
        case Call::None:
            break;
        }
        EXPECT_EQ(answer, step.answer);
        // SB_BOTH can be set but not read as one bar; the horizontal one is read for the two.
        int16_t looked = bar == SB_BOTH ? SB_HORZ : bar;
        // Starting at -1 shows up a GetScrollRange that writes nothing, where a start of 0 could
        // pass for an empty range.
        int16_t minimum = -1, maximum = -1;
        GetScrollRange(target, looked, &minimum, &maximum);
        EXPECT_EQ(minimum, step.minimum);
        EXPECT_EQ(maximum, step.maximum);
        EXPECT_EQ(GetScrollPos(target, looked), step.position);
        // A control is shown or hidden as a window, whereas a window's own bar is shown as long as
        // its style bit is set.
        bool shown =
            looked == SB_CTL
                ? IsWindowVisible(target) != FALSE
                : (GetWindowStyle(target) & (looked == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
        EXPECT_EQ(shown, step.shown);
    }
    RECT client;
    GetClientRect(window_, &client);
    EXPECT_EQ(Text(client), Text({0, 0, 300, 200})); // both hidden: the whole window
}

TEST_F(ScrollBarTest, AHeldPressSendsAtOnceThenAfterTheFirstDelayThenAtTheRepeatRate)
{
    struct Case {
        const char *part;
        POINT at;
        int timers;
        bool follow;
        int16_t position;
        Log told;
    };
    // In the paging case the thumb stands at about 130..146 after the first page and 143..159
    // after the second, which covers the pointer at 150. The timer still comes at 250 and 300 but
    // sends nothing, so only the release is noted at 300.
    const Case cases[] = {
        {"down arrow, clicked", kDownArrow, 0, false, 0, {"V lineDown @0", "V endScroll @0"}},
        {"down arrow, held",
         kDownArrow,
         3,
         false,
         0,
         {"V lineDown @0", "V lineDown @200", "V lineDown @250", "V lineDown @300",
          "V endScroll @300"}},
        {"up arrow, held",
         kUpArrow,
         2,
         true,
         50,
         {"V lineUp @0", "V lineUp @200", "V lineUp @250", "V endScroll @250"}},
        // The thumb (116..132 at 0) moves down 13.6 pixels a page: after
        // two pages it lies under the pointer, and the paging stops.
        {"track below the thumb, the window following",
         kVerticalTrack,
         3,
         true,
         0,
         {"V pageDown @0", "V pageDown @200", "V endScroll @300"}},
        {"track above the thumb, the window not following",
         kVerticalTrack,
         1,
         false,
         50,
         {"V pageUp @0", "V pageUp @200", "V endScroll @200"}},
        {"right arrow",
         kRightArrow,
         1,
         false,
         0,
         {"H lineDown @0", "H lineDown @200", "H endScroll @200"}},
        {"left arrow", kLeftArrow, 0, false, 0, {"H lineUp @0", "H endScroll @0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.part) + ", " + std::to_string(c.timers) + " timer messages");
        follow = c.follow;
        // Set anew for each case, since a case with follow on has moved the bar. The horizontal
        // bar needs no reset: no case that presses it lets the window follow.
        SetScrollPos(window_, SB_VERT, c.position, TRUE);
        EXPECT_EQ(Hold(c.at, c.timers), c.told);
        EXPECT_EQ(MillisecondsToNextTimer(), std::nullopt); // the release stopped the repeat
    }
}

TEST_F(ScrollBarTest, APressedArrowRepeatsOnlyWhileThePointerIsOnItAndShowsPressedThen)
{
    DispatchInput(Event(InputEvent::Kind::PointerMove, kDownArrow));
    DispatchInput(Event(InputEvent::Kind::ButtonDown, kDownArrow));
    EXPECT_EQ(ViewOf(window_).verticalBar.pressed, ScrollBarPart::LineForward);
    // Leaving the arrow only lifts it on the screen. The press is still held, and the timer keeps
    // running, as the two ticks that follow require.
    DispatchInput(Event(InputEvent::Kind::PointerMove, {300, 200}));
    EXPECT_EQ(ViewOf(window_).verticalBar.pressed, ScrollBarPart::None);
    Tick();
    Tick();
    // Coming back shows the arrow pressed again but sends nothing at once; the next message waits
    // for the tick at 300.
    DispatchInput(Event(InputEvent::Kind::PointerMove, kDownArrow));
    EXPECT_EQ(ViewOf(window_).verticalBar.pressed, ScrollBarPart::LineForward);
    Tick();
    DispatchInput(Event(InputEvent::Kind::ButtonUp, kDownArrow));
    EXPECT_EQ(ViewOf(window_).verticalBar.pressed, ScrollBarPart::None);
    EXPECT_EQ(journal, (Log{"V lineDown @0", "V lineDown @300", "V endScroll @300"}));
}

TEST_F(ScrollBarTest, DraggingTheThumbTracksThePositionUnderThePointerAndEndsWithIt)
{
    // The thumb lies at 116..132; the press grabs it 8 pixels down.
    struct Step {
        InputEvent::Kind kind;
        POINT at;
        Log told;
        RECT thumb; // as drawn afterwards
    };
    using Kind = InputEvent::Kind;
    // The thumb's top is the pointer less the 8 pixels of the grab, and the position is its way
    // from 116 as a share of the 136 it can travel. At 192 that is 68 of 136, so 50; at 158 it is
    // 34, so 25. At 290 the thumb stops at its end, 252, and the position at 100. A move across
    // the bar changes no position and sends nothing. On release the thumb falls back to the stored
    // position, 0.
    const Step steps[] = {
        {Kind::ButtonDown, {392, 124}, {"V thumbTrack 0 @0"}, {384, 116, 400, 132}},
        {Kind::PointerMove, {392, 192}, {"V thumbTrack 50 @0"}, {384, 184, 400, 200}},
        {Kind::PointerMove, {390, 192}, {}, {384, 184, 400, 200}},
        {Kind::PointerMove, {392, 290}, {"V thumbTrack 100 @0"}, {384, 252, 400, 268}},
        {Kind::PointerMove, {392, 158}, {"V thumbTrack 25 @0"}, {384, 150, 400, 166}},
        {Kind::ButtonUp, {392, 158}, {"V thumbPos 25 @0", "V endScroll @0"}, {384, 116, 400, 132}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE("to " + std::to_string(step.at.x) + "," + std::to_string(step.at.y));
        journal.clear();
        DispatchInput(Event(step.kind, step.at));
        EXPECT_EQ(journal, step.told);
        WindowView view = ViewOf(window_);
        EXPECT_EQ(Text(view.verticalBar.thumb), Text(step.thumb));
        EXPECT_EQ(view.verticalBar.position, 0); // the window never moved it
        EXPECT_EQ(view.verticalBar.pressed,
                  step.kind == Kind::ButtonUp ? ScrollBarPart::None : ScrollBarPart::Thumb);
    }
    // Now the window takes over the final position. A press and release in place ends with
    // thumbPos 0 and changes nothing; the drag to 158 sets 25, and the thumb stays where it was
    // dropped.
    follow = true;
    Hold({392, 124}, 0);
    EXPECT_EQ(GetScrollPos(window_, SB_VERT), 0);
    DispatchInput(Event(InputEvent::Kind::ButtonDown, {392, 124}));
    DispatchInput(Event(InputEvent::Kind::PointerMove, {392, 158}));
    DispatchInput(Event(InputEvent::Kind::ButtonUp, {392, 158}));
    EXPECT_EQ(GetScrollPos(window_, SB_VERT), 25);
    EXPECT_EQ(Text(ViewOf(window_).verticalBar.thumb), Text({384, 150, 400, 166}));
}

TEST_F(ScrollBarTest, ADisabledArrowOrWindowTakesNoPress)
{
    EnableScrollBar(window_, SB_VERT, ESB_DISABLE_RTDN);
    EXPECT_EQ(Hold(kDownArrow, 0), Log{});
    EXPECT_EQ(Hold(kUpArrow, 0), (Log{"V lineUp @0", "V endScroll @0"}));
    // The answer tells whether anything changed, so the same call a second time gives FALSE.
    EXPECT_EQ(EnableScrollBar(window_, SB_BOTH, ESB_DISABLE_BOTH), TRUE);
    EXPECT_EQ(EnableScrollBar(window_, SB_BOTH, ESB_DISABLE_BOTH), FALSE);
    EXPECT_EQ(Hold(kVerticalTrack, 0), Log{});
    EXPECT_EQ(Hold(kRightArrow, 0), Log{});
    // The arrows are enabled again first, so that the silence below can come only from the
    // disabled window.
    EnableScrollBar(window_, SB_BOTH, ESB_ENABLE_BOTH);
    EnableWindow(window_, FALSE);
    EXPECT_EQ(Hold(kRightArrow, 0), Log{});
}

TEST_F(ScrollBarTest, AWindowDestroyedWhileItsBarIsHeldHearsNoMore)
{
    int told = 0;
    // The first call comes from the press, the second from the first repeat, so the window is
    // destroyed in the middle of its own bar's scroll message.
    onScroll = [&](HWND window, WORD) {
        if (++told == 2) {
            DestroyWindow(window);
        }
    };
    DispatchInput(Event(InputEvent::Kind::ButtonDown, kDownArrow));
    Tick();
    EXPECT_FALSE(IsWindow(window_));
    // No timer may be left for the destroyed window, and the release that follows must add no
    // endScroll to the journal.
    EXPECT_EQ(MillisecondsToNextTimer(), std::nullopt);
    DispatchInput(Event(InputEvent::Kind::ButtonUp, kDownArrow));
    EXPECT_EQ(journal, (Log{"V lineDown @0", "V lineDown @200"}));
}

TEST_F(ScrollBarTest, AScrollBarControlTellsItsParentWithItsHandle)
{
    HWND vertical = Control(SBS_VERT, {10, 10, 26, 160}, 7);
    HWND horizontal = Control(SBS_HORZ, {40, 10, 190, 26}, 8);
    // A new control has an empty range and therefore no thumb; the thumb press further down needs
    // this range.
    SetScrollRange(vertical, SB_CTL, 0, 10, TRUE);
    SetScrollRange(horizontal, SB_CTL, 0, 10, TRUE);
    EXPECT_EQ(Hold({118, 252}, 1),
              (Log{"V lineDown from 7 @0", "V lineDown from 7 @200", "V endScroll from 7 @200"}));
    EXPECT_EQ(Hold({148, 118}, 0), (Log{"H lineUp from 8 @0", "H endScroll from 8 @0"}));
    // The thumb of 0 lies at 156..172 along the horizontal one.
    EXPECT_EQ(Hold({164, 118}, 0),
              (Log{"H thumbTrack 0 from 8 @0", "H thumbPos 0 from 8 @0", "H endScroll from 8 @0"}));
}

TEST_F(ScrollBarTest, APressGivesAScrollBarControlTheFocusOnlyWithATabStop)
{
    HWND withStop = Control(SBS_VERT | WS_TABSTOP, {10, 10, 26, 160}, 7);
    HWND without = Control(SBS_HORZ, {40, 10, 190, 26}, 8);
    // The focus starts on window_, so it can be seen that the press on the control without a tab
    // stop leaves it there.
    SetFocus(window_);
    Press(148, 118);
    EXPECT_EQ(GetFocus(), window_);
    Press(118, 252);
    EXPECT_EQ(GetFocus(), withStop);
    EXPECT_NE(GetFocus(), without);
}

TEST_F(ScrollBarTest, AFocusedScrollBarControlsKeysScrollWhicheverWayItLies)
{
    HWND vertical = Control(SBS_VERT | WS_TABSTOP, {10, 10, 26, 160}, 7);
    HWND horizontal = Control(SBS_HORZ | WS_TABSTOP, {40, 10, 190, 26}, 8);
    struct Case {
        uint16_t key;
        const char *code; // "" for none
    };
    // Both controls must give the same codes for the same keys: the up and left keys mean a line
    // back in either. Only the message, V or H, follows the way the control lies.
    const Case cases[] = {
        {VK_UP, "lineUp"},    {VK_LEFT, "lineUp"},   {VK_DOWN, "lineDown"}, {VK_RIGHT, "lineDown"},
        {VK_PRIOR, "pageUp"}, {VK_NEXT, "pageDown"}, {VK_HOME, "top"},      {VK_END, "bottom"},
        {VK_SPACE, ""},       {VK_RETURN, ""},
    };
    for (HWND control : {vertical, horizontal}) {
        SetFocus(control);
        std::string prefix = control == vertical ? "V " : "H ";
        std::string from = control == vertical ? " from 7 @0" : " from 8 @0";
        for (const Case &c : cases) {
            SCOPED_TRACE(prefix + "key " + std::to_string(c.key));
            journal.clear();
            KeyPress(c.key);
            // Exactly one message for each scrolling key, with no endScroll after it, unlike a
            // press with the mouse.
            EXPECT_EQ(journal, *c.code == '\0' ? Log{} : Log{prefix + c.code + from});
        }
    }
    // With this answer a dialog leaves the arrow keys to the control and does not use them to move
    // the focus.
    EXPECT_EQ(SendMessage(vertical, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(ScrollBarTest, InADialogABarIsHeldWhileTimersComeAndItsKeysReachIt)
{
    // The dialog moves to the screen's corner: its client area starts at
    // 4, 22, and the bar's down arrow lies at 104..120 by 106..122.
    dialogHook = [](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) -> BOOL {
        if (message == WM_INITDIALOG) {
            MoveWindow(dialog, 0, 0, 300, 200, TRUE);
            HWND bar = CreateWindow("scrollbar", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT,
                                    100, 0, 16, 100, dialog, 50, 0, nullptr);
            SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
            // FALSE tells the dialog manager not to set the focus itself. The later press gives it
            // to the bar, which has a tab stop, and so the down key reaches it.
            return FALSE;
        }
        if (message == WM_VSCROLL) {
            // The dialog is not of the "scrolled" class, so the hook has to note the bar's
            // messages itself.
            NoteScroll(message, wParam, lParam);
            return TRUE;
        }
        return DefaultTestDialog(dialog, message, wParam, lParam);
    };
    // DialogBox returns only once the dialog has ended, so the input is laid down beforehand and
    // played while it runs. Escape comes last to end it, with IDCANCEL.
    ScriptedInput script;
    script.PressAt(112, 114)
        .AdvanceToNextTimer(clock_)
        .AdvanceToNextTimer(clock_)
        .ReleaseAt(112, 114)
        .Key(VK_DOWN)
        .Key(VK_ESCAPE);
    int16_t result = 0;
    EXPECT_TRUE(
        RunScripted(script, [&] { result = DialogBox(instance_, "PLAIN", 0, TestDialogProc); }));
    EXPECT_EQ(result, IDCANCEL);
    // The first two timers come at 200 and 250. The key is pressed with the clock still at 250,
    // hence the last lineDown at the same time as the endScroll.
    EXPECT_EQ(Matching("V "),
              (Log{"V lineDown from 50 @0", "V lineDown from 50 @200", "V lineDown from 50 @250",
                   "V endScroll from 50 @250", "V lineDown from 50 @250"}));
}

TEST_F(ScrollBarTest, TheSnapshotShowsEachBarItsPartsAndWhatIsPressed)
{
    SetScrollPos(window_, SB_VERT, 50, TRUE);
    // One disabled arrow leaves the bar as a whole enabled, as checked below; only with both
    // disabled, or the window itself, does it count as disabled.
    EnableScrollBar(window_, SB_HORZ, ESB_DISABLE_LTUP);
    HWND control = Control(SBS_HORZ, {40, 10, 190, 26}, 8);
    // Pressed without Hold, which would release again before the snapshot is taken.
    DispatchInput(Event(InputEvent::Kind::ButtonDown, kDownArrow));
    WindowView view = ViewOf(window_);
    const ScrollBarView &vertical = view.verticalBar;
    EXPECT_TRUE(vertical.shown);
    EXPECT_TRUE(vertical.vertical);
    EXPECT_EQ(Text(vertical.arrowBack), Text({384, 100, 400, 116}));
    EXPECT_EQ(Text(vertical.arrowForward), Text({384, 268, 400, 284}));
    EXPECT_EQ(Text(vertical.thumb), Text({384, 184, 400, 200}));
    EXPECT_EQ(vertical.rangeMin, 0);
    EXPECT_EQ(vertical.rangeMax, 100);
    EXPECT_EQ(vertical.position, 50);
    EXPECT_EQ(vertical.pressed, ScrollBarPart::LineForward);
    EXPECT_STREQ(ScrollBarPartName(vertical.pressed), "lineForward");
    EXPECT_TRUE(vertical.enabled);
    const ScrollBarView &horizontal = view.horizontalBar;
    EXPECT_FALSE(horizontal.vertical);
    EXPECT_EQ(Text(horizontal.arrowBack), Text({100, 284, 116, 300}));
    EXPECT_EQ(Text(horizontal.arrowForward), Text({368, 284, 384, 300}));
    EXPECT_EQ(Text(horizontal.thumb), Text({116, 284, 132, 300}));
    EXPECT_EQ(horizontal.pressed, ScrollBarPart::None);
    EXPECT_EQ(horizontal.disabledArrows, UINT{ESB_DISABLE_LTUP});
    EXPECT_TRUE(horizontal.enabled);
    DispatchInput(Event(InputEvent::Kind::ButtonUp, kDownArrow));

    WindowView controlView = ViewOf(control);
    EXPECT_EQ(controlView.kind, "scrollbar");
    // The control's bar is reported here and not as one of the window's own, which is why
    // verticalBar is checked to be not shown.
    const ScrollBarView &bar = controlView.scrollBarControl;
    EXPECT_TRUE(bar.shown);
    EXPECT_FALSE(bar.vertical);
    EXPECT_EQ(Text(bar.rect), Text({140, 110, 290, 126}));
    EXPECT_EQ(Text(bar.arrowBack), Text({140, 110, 156, 126}));
    EXPECT_EQ(Text(bar.arrowForward), Text({274, 110, 290, 126}));
    EXPECT_EQ(Text(bar.thumb), Text({156, 110, 156, 126})); // no thumb for an empty range
    EXPECT_FALSE(controlView.verticalBar.shown);

    EnableScrollBar(window_, SB_VERT, ESB_DISABLE_BOTH);
    EXPECT_FALSE(ViewOf(window_).verticalBar.enabled);
    // Enabled again so that the last check rests on the disabled window alone.
    EnableScrollBar(window_, SB_VERT, ESB_ENABLE_BOTH);
    EnableWindow(window_, FALSE);
    EXPECT_FALSE(ViewOf(window_).verticalBar.enabled);
}

TEST_F(ScrollBarTest, TheScreenVersionChangesWithEverythingABarShows)
{
    struct Case {
        const char *change;
        std::function<void()> make;
    };
    // The cases run in order on one window: the press is still held during the move, and the
    // release ends it. The calls before them set values other than those in place, such as a range
    // to 60 where 100 was, so that there is something to show.
    const Case cases[] = {
        {"SetScrollPos", [&] { SetScrollPos(window_, SB_VERT, 30, TRUE); }},
        {"SetScrollRange", [&] { SetScrollRange(window_, SB_VERT, 0, 60, TRUE); }},
        {"ShowScrollBar", [&] { ShowScrollBar(window_, SB_HORZ, FALSE); }},
        {"EnableScrollBar", [&] { EnableScrollBar(window_, SB_VERT, ESB_DISABLE_LTUP); }},
        {"a press", [&] { DispatchInput(Event(InputEvent::Kind::ButtonDown, kDownArrow)); }},
        {"moving off the part",
         [&] {
             DispatchInput(Event(InputEvent::Kind::PointerMove, {392, 250}));
         }},
        {"the release",
         [&] {
             DispatchInput(Event(InputEvent::Kind::ButtonUp, {392, 250}));
         }},
    };
    follow = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.change);
        uint64_t before = ScreenVersion();
        c.make();
        // Only a difference counts; how far the version moves in one change is left open.
        EXPECT_NE(ScreenVersion(), before);
    }
}

using ScrollBarDeathTest = ScrollBarTest;

// Googletest runs suites whose names end in DeathTest before the others, hence the alias for the
// same fixture. Each statement dies in a child process, so the test itself goes on to the second.
TEST_F(ScrollBarDeathTest, ABarThatIsNoneFailsLoudly)
{
    EXPECT_DEATH(SetScrollPos(window_, 5, 0, TRUE), "SetScrollPos: 5 is no scroll bar");
    // window_ is a plain window and no SCROLLBAR control, so SB_CTL does not fit it. The handle in
    // the message is matched by a pattern, since its value is of no concern here.
    EXPECT_DEATH(GetScrollPos(window_, SB_CTL),
                 "GetScrollPos: 0x[0-9A-F]+ is no scroll bar control");
}

} // namespace
