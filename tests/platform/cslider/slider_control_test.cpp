// The slider's window: its two messages, the thumb's geometry, and the
// WM_HSCROLL its parent hears for a drag, a press on the track and keys.
#include "control_parent.h"

#include <cslider.h>
#include <win16.h>
#include <win16/control_class.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Notes = std::vector<std::string>;

// Sends the slider its own messages, mouse input and keys, and compares its position, its thumb
// and the notes its parent received. The fixture builds on ControlParent, whose Heard returns the
// notes since the last call and clears them. ExpectedCentre turns positions into pixels on a track
// of 180, so tests can aim at a value and predict the note. Setting the range or position by
// message stays silent, while user input that moves the thumb tells the parent the new position.
constexpr WORD kSlider = 301;
constexpr int16_t kWidth = 200;
constexpr int16_t kHeight = 24;
constexpr int kMiddle = kHeight / 2;

class SliderControl : public ControlParent {
protected:
    void SetUp() override
    {
        // The base comes first because the slider needs its parent window. Registering succeeds
        // again in each later test, when the class may already exist.
        ControlParent::SetUp();
        ASSERT_EQ(CSliderRegister(), TRUE);
        // The class style bits that the add-in's template gives.
        slider = Child("slider", WS_TABSTOP | 0x004A, 20, 20, kWidth, kHeight, kSlider);
        // Two values a pixel, so that every even step of the track is a value.
        SetRange(10, 370);
        SetPos(100);
        // Throws away whatever setting up caused, so a test hears only its own notes.
        Heard();
    }

    void SetRange(int16_t min, int16_t max)
    {
        // Both ends travel as the 16-bit halves of one LPARAM, the minimum in the low half, so
        // negative ends survive.
        SendMessage(slider, SLIDER_SETRANGE, 0, MAKELPARAM(min, max));
    }
    void SetPos(int16_t position)
    {
        SendMessage(slider, SLIDER_SETPOS, static_cast<WPARAM>(position), 0);
    }
    int Position() { return View(slider).position; }
    int ThumbCentre()
    {
        RECT thumb = View(slider).thumb;
        // The thumb is 11 pixels wide, so the division drops a half: edges 5 and 16 give 21 / 2 =
        // 10, the middle pixel.
        return (thumb.left + thumb.right) / 2;
    }
    // Where the dialog expects the thumb's centre for a position.
    static int ExpectedCentre(int position, int min, int max)
    {
        // For 250 in 10 to 370 this is 10 + 180 * 240 / 360 = 130. MulDiv rounds to the nearest
        // pixel: 100 in 10 to 400 gives 41.5, so 42, and a centre of 52. The range must hold more
        // than one value, as its width is the divisor.
        return SLIDER_MARGIN + MulDiv(static_cast<int16_t>(kWidth - 2 * SLIDER_MARGIN),
                                      static_cast<int16_t>(position - min),
                                      static_cast<int16_t>(max - min));
    }
    void Move(int x) { SendMessage(slider, WM_MOUSEMOVE, 0, MAKELPARAM(x, kMiddle)); }

    HWND slider = 0;
};

// The slider's value text: its position in the words of the labels in its
// group box that write its range's ends.
TEST_F(SliderControl, ItsValueTextIsWrittenAsItsScalesEndsAre)
{
    struct Case {
        const char *what;
        const char *low;
        const char *high;
        int16_t highX; // beyond the box at 240
        const char *text;
    } cases[] = {
        {"both ends in the same words", "10%", "370%", 180, "250%"},
        {"words before and after", "x 10 wide", "x 370 wide", 180, "x 250 wide"},
        {"the ends in other words", "10%", "370 pct", 180, ""},
        {"an end outside the box", "10%", "370%", 240, ""},
        {"a label that is no end", "10%", "300%", 180, ""},
        {"a label of two numbers", "10%", "370% of 400", 180, ""},
    };
    // The text expected below is this position put into the words of the labels. It appears only
    // if one label has 10, the other 370, and the words around both numbers agree.
    SetPos(250);
    for (const Case &c : cases) {
        // The box spans 10 to 230 across and encloses the slider, so a label at 180 lies inside it
        // and one at 240 outside.
        HWND box = Child("button", BS_GROUPBOX, 10, 5, 220, 80, 0);
        HWND low = Child("static", SS_LEFT, 20, 50, 40, 12, 0, c.low);
        HWND high = Child("static", SS_RIGHT, c.highX, 50, 40, 12, 0, c.high);
        EXPECT_EQ(View(slider).valueText, c.text) << c.what;
        for (HWND window : {box, low, high}) {
            // Removed before the next case, which would otherwise find two sets of labels.
            DestroyWindow(window);
        }
    }
    EXPECT_EQ(View(slider).valueText, "") << "without labels";
}

TEST_F(SliderControl, RegisteringAgainIsHarmless)
{
    EXPECT_TRUE(win16::IsClassRegistered("slider"));
    EXPECT_EQ(CSliderRegister(), TRUE);
    // A second window of the same class shows that range and position are kept per window and not
    // per class.
    HWND second = Child("slider", WS_TABSTOP, 20, 60, kWidth, kHeight, kSlider + 1);
    EXPECT_EQ(View(second).rangeMin, 0) << "a new slider has its own state";
    EXPECT_EQ(View(slider).position, 100) << "the first one keeps its own";
    EXPECT_EQ(SendMessage(slider, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
}

TEST_F(SliderControl, SetRangeAndSetPosChangeThePositionSilently)
{
    struct Case {
        int16_t min, max, position;
        // A position outside the range is held to the nearer end, 401 to 400 and 5 to 10. In a
        // range of one value, any position becomes that value.
        int expected;
    } cases[] = {
        {10, 400, 250, 250},  {10, 400, 401, 400}, {10, 400, 5, 10},
        {150, 300, 100, 150}, {-50, 50, -20, -20}, {20, 20, 90, 20},
    };
    for (const Case &c : cases) {
        SetRange(c.min, c.max);
        SetPos(c.position);
        win16::WindowView view = View(slider);
        SCOPED_TRACE("range " + std::to_string(c.min) + ".." + std::to_string(c.max) +
                     ", position " + std::to_string(c.position));
        EXPECT_EQ(view.rangeMin, c.min);
        EXPECT_EQ(view.rangeMax, c.max);
        EXPECT_EQ(view.position, c.expected);
    }
    SetRange(10, 400);
    SetPos(300);
    // The position is left at 300 on purpose, so that only the new range can bring it down.
    SetRange(10, 200);
    EXPECT_EQ(Position(), 200) << "a narrower range brings the position into it";
    // Nothing was taken since the start, so this covers each message sent above.
    EXPECT_EQ(Heard(), Notes{}) << "the sender of these messages knows already";
}

TEST_F(SliderControl, TheThumbsCentreLiesTenPixelsInAtTheEndsAndInProportionBetween)
{
    struct Case {
        int16_t min, max, position;
    } cases[] = {
        {10, 400, 10}, {10, 400, 400}, {10, 400, 100}, {10, 400, 205},  {10, 400, 333},
        {25, 300, 26}, {0, 3, 1},      {0, 3, 2},      {-100, 100, -1},
    };
    for (const Case &c : cases) {
        SetRange(c.min, c.max);
        SetPos(c.position);
        SCOPED_TRACE("range " + std::to_string(c.min) + ".." + std::to_string(c.max) +
                     ", position " + std::to_string(c.position));
        EXPECT_EQ(ThumbCentre(), ExpectedCentre(c.position, c.min, c.max));
        RECT thumb = View(slider).thumb;
        EXPECT_EQ(thumb.right - thumb.left, 11);
        EXPECT_EQ(thumb.top, 0);
        EXPECT_EQ(thumb.bottom, kHeight);
    }
    SetRange(10, 400);
    SetPos(10);
    EXPECT_EQ(ThumbCentre(), 10);
    SetPos(400);
    EXPECT_EQ(ThumbCentre(), kWidth - 10);
    SetRange(50, 50);
    // ExpectedCentre would divide by zero for this range, so the pixel is written out.
    EXPECT_EQ(ThumbCentre(), 10) << "a one-value range keeps the thumb at the left";
}

TEST_F(SliderControl, DraggingTheThumbTracksEachNewPositionAndEndsOnRelease)
{
    int centre = ThumbCentre();
    Press(slider, centre, kMiddle);
    EXPECT_EQ(GetFocus(), slider);
    EXPECT_EQ(Heard(), Notes{}) << "a press on the thumb moves nothing";

    Move(centre);
    EXPECT_EQ(Heard(), Notes{}) << "no move, nothing to tell";
    Move(ExpectedCentre(250, 10, 370));
    // The same place again: the thumb does not move, so the parent gets one note for both moves.
    Move(ExpectedCentre(250, 10, 370));
    Move(kWidth + 40); // the capture brings moves beyond the slider
    // Left of the track the position stops at the minimum, just as 40 pixels past the right edge
    // gave 370.
    Move(-30);
    // The release tells the final position once more, as the end of the drag.
    Release(slider, -30, kMiddle);
    EXPECT_EQ(Heard(), (Notes{"SB_THUMBTRACK 250", "SB_THUMBTRACK 370", "SB_THUMBTRACK 10",
                              "SB_ENDSCROLL 10"}));
    Move(kWidth / 2);
    EXPECT_EQ(Heard(), Notes{}) << "after the release the pointer drags nothing";
}

TEST_F(SliderControl, AMoveThatLeavesTheThumbOnItsPixelKeepsThePosition)
{
    // Three values a pixel: 100 shares its pixel with 101 and 102.
    SetRange(10, 400);
    SetPos(100);
    // The centre is 52. Turned back into a value, that pixel is 10 + 42 * 390 / 180 = 101, so a
    // move that recomputed the position would change 100 to 101 without moving the thumb.
    int centre = ThumbCentre();
    Press(slider, centre, kMiddle);
    Move(centre);
    EXPECT_EQ(Position(), 100);
    Move(centre + 1);
    Move(centre);
    Release(slider, centre, kMiddle);
    Notes heard = Heard();
    // Two moves by one pixel and the release. The values are left open, because several share a
    // pixel and the drag need not come back to 100.
    ASSERT_EQ(heard.size(), 3u) << testing::PrintToString(heard);
    EXPECT_EQ(heard[0].rfind("SB_THUMBTRACK ", 0), 0u) << heard[0];
    EXPECT_EQ(ThumbCentre(), centre) << "the drag came back to the pixel it left";
    EXPECT_EQ(heard[2], "SB_ENDSCROLL " + std::to_string(Position()));
}

TEST_F(SliderControl, TheDragKeepsWhereOnTheThumbItWasGrabbed)
{
    int centre = ThumbCentre();
    // Four pixels right of the centre is still on the thumb, which reaches five to either side. If
    // the offset were forgotten, the move to 134 would give 258 instead of 250.
    Press(slider, centre + 4, kMiddle);
    Move(ExpectedCentre(250, 10, 370) + 4);
    Release(slider, ExpectedCentre(250, 10, 370) + 4, kMiddle);
    EXPECT_EQ(Heard(), (Notes{"SB_THUMBTRACK 250", "SB_ENDSCROLL 250"}));
    EXPECT_EQ(ThumbCentre(), ExpectedCentre(250, 10, 370));
}

TEST_F(SliderControl, APressOnTheTrackMovesTheThumbThereAndEnds)
{
    int x = ExpectedCentre(300, 10, 370);
    Press(slider, x, kMiddle);
    // Both notes come from the press itself, before any release, so the scroll is already over
    // when the button goes up.
    EXPECT_EQ(Heard(), (Notes{"SB_THUMBTRACK 300", "SB_ENDSCROLL 300"}));
    EXPECT_EQ(ThumbCentre(), x);
    EXPECT_EQ(GetFocus(), slider);
    Move(x + 30);
    Release(slider, x + 30, kMiddle);
    EXPECT_EQ(Heard(), Notes{}) << "a press on the track does not turn into a drag";

    // Pixel 0 lies left of the first position's centre at 10, so the result is held to the
    // minimum.
    Click(slider, 0, kMiddle);
    EXPECT_EQ(Heard(), (Notes{"SB_THUMBTRACK 10", "SB_ENDSCROLL 10"}));
}

TEST_F(SliderControl, KeysStepPageAndJumpThenEnd)
{
    // The position stays at 100. The steps build on one another, so their order matters.
    SetRange(10, 400);
    struct Step {
        WPARAM key;
        Notes heard;
    } steps[] = {
        {VK_RIGHT, {"SB_LINEDOWN 101", "SB_ENDSCROLL 101"}},
        {VK_DOWN, {"SB_LINEDOWN 102", "SB_ENDSCROLL 102"}},
        {VK_LEFT, {"SB_LINEUP 101", "SB_ENDSCROLL 101"}},
        {VK_UP, {"SB_LINEUP 100", "SB_ENDSCROLL 100"}},
        {VK_NEXT, {"SB_LINEDOWN 139", "SB_ENDSCROLL 139"}}, // a tenth of 390
        {VK_PRIOR, {"SB_LINEUP 100", "SB_ENDSCROLL 100"}},
        {VK_END, {"SB_LINEDOWN 400", "SB_ENDSCROLL 400"}},
        {VK_END, {}},
        {VK_RIGHT, {}},
        {VK_NEXT, {}},
        {VK_PRIOR, {"SB_LINEUP 361", "SB_ENDSCROLL 361"}},
        {VK_HOME, {"SB_LINEUP 10", "SB_ENDSCROLL 10"}},
        {VK_LEFT, {}},
        {VK_HOME, {}},
        {VK_TAB, {}},
    };
    int number = 0;
    for (const Step &s : steps) {
        Key(slider, s.key);
        EXPECT_EQ(Heard(), s.heard) << "step " << number++ << ", key " << s.key;
    }
}

TEST_F(SliderControl, ASmallRangePagesByAtLeastOne)
{
    // A tenth of 5 is 0 in whole numbers, so without the lower bound of one the page keys would do
    // nothing.
    SetRange(0, 5);
    SetPos(2);
    Key(slider, VK_NEXT);
    EXPECT_EQ(Heard(), (Notes{"SB_LINEDOWN 3", "SB_ENDSCROLL 3"}));
}

TEST_F(SliderControl, NoInputMovesTheThumbWithoutTheParentHearingTheNewPosition)
{
    // Random presses, moves, releases and keys; after each, a changed
    // position must have been told last, with a code the dialog honours.
    std::mt19937 random(4021);
    std::uniform_int_distribution<int> action(0, 5);
    // Reaches 20 pixels past either edge, so holding the position to the range is tried as well.
    std::uniform_int_distribution<int> x(-20, kWidth + 20);
    const WPARAM keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
    std::uniform_int_distribution<int> key(0, 7);
    for (int round = 0; round < 2000; round++) {
        int before = Position();
        std::string did;
        switch (action(random)) {
        case 0:
            // The remainder keeps its sign, giving -5 to 5, which is just the width of the thumb.
            Press(slider, ThumbCentre() + x(random) % 6, kMiddle);
            did = "press on the thumb";
            break;
        case 1:
            Press(slider, x(random), kMiddle);
            did = "press";
            break;
        case 2:
        case 3:
            Move(x(random));
            did = "move";
            break;
        case 4:
            // Nothing ties a release to an earlier press, so releases without a drag and presses
            // without a release both occur.
            Release(slider, x(random), kMiddle);
            did = "release";
            break;
        default:
            Key(slider, keys[key(random)]);
            did = "key";
            break;
        }
        Notes heard = Heard();
        if (Position() == before) {
            // Without a change there is nothing to prove, whatever the parent heard.
            continue;
        }
        SCOPED_TRACE("round " + std::to_string(round) + ": " + did + " moved " +
                     std::to_string(before) + " to " + std::to_string(Position()));
        ASSERT_FALSE(heard.empty()) << "the thumb moved silently";
        // Only the last note has to carry the final position; a press on the track, for one, sends
        // two.
        std::string told = heard.back();
        size_t blank = told.rfind(' ');
        EXPECT_EQ(told.substr(blank + 1), std::to_string(Position()));
        for (const std::string &line : heard) {
            std::string code = line.substr(0, line.find(' '));
            EXPECT_TRUE(code == "SB_LINEUP" || code == "SB_LINEDOWN" || code == "SB_THUMBTRACK" ||
                        code == "SB_ENDSCROLL")
                << line;
        }
    }
}

TEST_F(SliderControl, TheMachinesPointerDragsTheThumbBeyondTheSlider)
{
    using Kind = win16::InputEvent::Kind;
    // These events enter as the machine's input, not as messages sent straight to the slider. Only
    // a captured pointer therefore brings the moves outside it back to the slider.
    Input(Kind::ButtonDown, slider, ThumbCentre(), kMiddle);
    Input(Kind::PointerMove, slider, ExpectedCentre(200, 10, 370), kMiddle);
    Input(Kind::PointerMove, slider, kWidth + 60, kHeight + 60); // outside: the capture holds
    Input(Kind::ButtonUp, slider, kWidth + 60, kHeight + 60);
    // The pointer ends beyond the right edge, so the position is held to 370, and the release out
    // there still ends the drag.
    EXPECT_EQ(Heard(), (Notes{"SB_THUMBTRACK 200", "SB_THUMBTRACK 370", "SB_ENDSCROLL 370"}));
    EXPECT_EQ(GetFocus(), slider);
}

} // namespace
