// The slider's range, position and thumb geometry, apart from any window.
#include "slider_model.h"

#include <cslider.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using cslider::SliderModel;

// Checks the slider's arithmetic with small tables of cases: clamping, the way from a value to the
// thumb's pixel and back, and the rounding of a quotient. Slider builds the model a case starts
// from and sets the range before the position, because a position is clamped into the range in
// force at that moment. Describe turns a model into text, used both as an expected value and in
// failure messages. The two round-trip tests tie ThumbCentre and ValueAt together, so a change to
// one has to be matched in the other.
SliderModel Slider(int16_t min, int16_t max, int16_t position)
{
    SliderModel slider;
    slider.SetRange(min, max);
    slider.SetPosition(position);
    return slider;
}

std::string Describe(const SliderModel &slider)
{
    return std::to_string(slider.Min()) + ".." + std::to_string(slider.Max()) + " at " +
           std::to_string(slider.Position());
}

TEST(SliderModel, ThePositionIsClampedIntoTheRange)
{
    // The changed flag is judged after clamping: 401 is cut to 400, which differs from the 100
    // that the slider starts at, so it is true.
    struct Case {
        int16_t position;
        int16_t expected;
        bool changed;
    } cases[] = {
        {100, 100, false}, {150, 150, true}, {400, 400, true},   {401, 400, true},
        {10, 10, true},    {9, 10, true},    {-32768, 10, true}, {32767, 400, true},
    };
    for (const Case &c : cases) {
        SliderModel slider = Slider(10, 400, 100);
        EXPECT_EQ(slider.SetPosition(c.position), c.changed) << c.position;
        EXPECT_EQ(slider.Position(), c.expected) << c.position;
    }
}

// The flag reports a change of the range even where the position stays: 10..300 keeps the position
// at 100 and still answers true. For a reversed pair the minimum wins, so (200, 20) becomes
// 200..200 and pulls the position to 200.
TEST(SliderModel, ANewRangeBringsThePositionIntoIt)
{
    struct Case {
        int16_t min, max;
        bool changed;
        const char *after;
    } cases[] = {
        {10, 400, false, "10..400 at 100"},
        {10, 300, true, "10..300 at 100"},
        {150, 400, true, "150..400 at 150"},
        {10, 50, true, "10..50 at 50"},
        {100, 100, true, "100..100 at 100"},
        {200, 20, true, "200..200 at 200"}, // a maximum below the minimum
        {-50, -10, true, "-50..-10 at -10"},
    };
    for (const Case &c : cases) {
        SliderModel slider = Slider(10, 400, 100);
        SCOPED_TRACE("SetRange(" + std::to_string(c.min) + ", " + std::to_string(c.max) + ")");
        EXPECT_EQ(slider.SetRange(c.min, c.max), c.changed);
        EXPECT_EQ(Describe(slider), c.after);
    }
}

TEST(SliderModel, TheThumbTravelsBetweenTheMarginsInProportion)
{
    // The centre is the margin plus (position - min) * travel / (max - min), rounded, where travel
    // is the width less both margins. For 205 in 10..400 at 200 px that is 10 + 195 * 180 / 390 =
    // 100. A one-value range has no divisor, so its thumb rests at the left margin.
    struct Case {
        int16_t min, max, position;
        int width;
        int centre;
    } cases[] = {
        {10, 400, 10, 200, SLIDER_MARGIN},
        {10, 400, 400, 200, 200 - SLIDER_MARGIN},
        {10, 400, 205, 200, 100},
        {0, 3, 1, 100, 37}, // 26.67 rounds up
        {0, 3, 2, 100, 63}, // 53.33 rounds down
        {0, 4, 1, 102, 31}, // 20.5 rounds away from zero
        {-100, 100, 0, 120, 60},
        {-100, 100, -50, 120, 35},
        {100, 100, 100, 200, SLIDER_MARGIN}, // a one-value range: at the left
    };
    for (const Case &c : cases) {
        SliderModel slider = Slider(c.min, c.max, c.position);
        SCOPED_TRACE(Describe(slider) + " in " + std::to_string(c.width) + " px");
        EXPECT_EQ(slider.ThumbCentre(c.width), c.centre);
        RECT thumb = slider.Thumb(c.width, 24);
        EXPECT_EQ(thumb.right - thumb.left, cslider::kThumbWidth);
        EXPECT_EQ((thumb.left + thumb.right) / 2, c.centre) << "the thumb is centred";
        EXPECT_EQ(thumb.top, 0);
        EXPECT_EQ(thumb.bottom, 24);
    }
}

TEST(SliderModel, EveryPixelOfTheTravelMapsBackToAValueWhoseThumbStandsThere)
{
    // Ranges wider than the travel: several values share a pixel, and the
    // value a pixel gives has its thumb on that very pixel.
    struct Case {
        // With 10..400 in 150 px, 390 steps share 130 px of travel, three to a pixel, so ValueAt
        // has to pick one that rounds back to the same pixel.
        int16_t min, max;
        int width;
    } cases[] = {{10, 400, 150}, {10, 400, 40}, {-300, 300, 101}, {0, 80, 100}};
    for (const Case &c : cases) {
        SliderModel slider = Slider(c.min, c.max, c.min);
        for (int x = SLIDER_MARGIN; x <= c.width - SLIDER_MARGIN; x++) {
            slider.SetPosition(slider.ValueAt(x, c.width));
            ASSERT_EQ(slider.ThumbCentre(c.width), x)
                << Describe(slider) << " in " << c.width << " px, pointer at " << x;
        }
    }
}

TEST(SliderModel, EveryValueMapsToAPixelThatGivesTheValueBack)
{
    // Ranges narrower than the travel: every value has a pixel of its own.
    struct Case {
        int16_t min, max;
        int width;
    } cases[] = {{10, 50, 150}, {0, 3, 100}, {-5, 5, 41}, {0, 80, 100}};
    for (const Case &c : cases) {
        SliderModel slider = Slider(c.min, c.max, c.min);
        for (int value = c.min; value <= c.max; value++) {
            slider.SetPosition(static_cast<int16_t>(value));
            // In 0..3 at 100 px, value 1 stands at pixel 37, and 27 * 3 / 80 = 1.01 rounds back to
            // 1.
            ASSERT_EQ(slider.ValueAt(slider.ThumbCentre(c.width), c.width), value)
                << Describe(slider) << " in " << c.width << " px";
        }
    }
}

TEST(SliderModel, PointsOutsideTheTravelGiveTheRangesEnds)
{
    // Widths of 20 and 15 leave a travel of zero and less, and the answer is then the minimum.
    struct Case {
        int16_t min, max;
        int x, width;
        int16_t expected;
    } cases[] = {
        {10, 400, 0, 200, 10},    {10, 400, -40, 200, 10}, {10, 400, 200, 200, 400},
        {10, 400, 900, 200, 400}, {50, 50, 150, 200, 50},  {10, 400, 10, 20, 10},
        {10, 400, 5, 15, 10},
    };
    for (const Case &c : cases) {
        SliderModel slider = Slider(c.min, c.max, c.min);
        EXPECT_EQ(slider.ValueAt(c.x, c.width), c.expected)
            << Describe(slider) << ", x " << c.x << " in " << c.width << " px";
    }
}

TEST(SliderModel, RoundedMulDivRoundsHalvesAwayFromZero)
{
    // Whichever operand carries the minus, the result moves away from zero: -7 / 4 and 7 / -4 are
    // both -1.75 and give -2.
    struct Case {
        int64_t a, b, c, expected;
    } cases[] = {
        {1, 1, 2, 1},
        {-1, 1, 2, -1},
        {3, 1, 2, 2},
        {5, 1, 4, 1},
        {7, 1, 4, 2},
        {-7, 1, 4, -2},
        {7, 1, -4, -2},
        {-7, -1, -4, -2},
        {10, 0, 3, 0},
        {180, 195, 390, 90},
        {32767, 32767, 1, 1073676289},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(cslider::RoundedMulDiv(c.a, c.b, c.c), c.expected)
            << c.a << " * " << c.b << " / " << c.c;
    }
    // The death check runs in a child process, so the test run itself survives it. The pattern is
    // a regular expression, hence the escaped asterisk.
    EXPECT_DEATH(cslider::RoundedMulDiv(1, 1, 0),
                 "cslider: RoundedMulDiv: 1 \\* 1 / 0 divides by zero");
}

} // namespace
