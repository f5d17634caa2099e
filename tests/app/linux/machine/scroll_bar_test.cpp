// A host window's scroll bar: its arrows, track and thumb for a position,
// what a point falls on, and the position a dragged thumb stands for.
#include "machine/scroll_bar.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using sheethost::ScrollPart;

// Checks the geometry of a scroll bar in three steps that build on each other: LayOutScrollBar
// turns a rectangle, a position and a maximum into arrows, track and thumb; HitTestScrollBar finds
// the part under a point of such a layout; PositionAtThumb goes back from a thumb's start to a
// position. Coordinates are those of the bar's own rectangle, not offsets from its corner, and the
// last test ties layout and dragging together by a round trip.
std::array<int, 4> Of(const RECT &rect)
{
    // An array can be compared and printed by EXPECT_EQ as a whole, so a failure shows all four
    // edges.
    return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST(ScrollBar, ArrowsAtTheEndsAndTheThumbAlongTheTrackByThePosition)
{
    const struct {
        const char *what;
        RECT rect;
        bool vertical;
        int position, maximum;
        // The thumb starts at the track's start plus position * travel / maximum, where travel is
        // the track less the 16-pixel thumb. Half way that is 66 + 50 * 152 / 100 = 142; for the
        // horizontal quarter, 16 + 25 * 68 / 100 = 33. One row of 16383 moves it by less than a
        // pixel, so it stays at 16. A maximum of 0 leaves it at the track's start.
        std::array<int, 4> arrowBack, arrowForward, track, thumb;
    } cases[] = {
        // 200 pixels: two 16-pixel arrows leave 168 of track, where the
        // square thumb travels 152.
        {"at the top",
         {100, 50, 116, 250},
         true,
         0,
         100,
         {100, 50, 116, 66},
         {100, 234, 116, 250},
         {100, 66, 116, 234},
         {100, 66, 116, 82}},
        {"half way",
         {100, 50, 116, 250},
         true,
         50,
         100,
         {100, 50, 116, 66},
         {100, 234, 116, 250},
         {100, 66, 116, 234},
         {100, 142, 116, 158}},
        {"at the bottom",
         {100, 50, 116, 250},
         true,
         100,
         100,
         {100, 50, 116, 66},
         {100, 234, 116, 250},
         {100, 66, 116, 234},
         {100, 218, 116, 234}},
        {"past the end, clamped",
         {100, 50, 116, 250},
         true,
         900,
         100,
         {100, 50, 116, 66},
         {100, 234, 116, 250},
         {100, 66, 116, 234},
         {100, 218, 116, 234}},
        {"the sheet's rows, one row down",
         {0, 0, 16, 416},
         true,
         1,
         16383,
         {0, 0, 16, 16},
         {0, 400, 16, 416},
         {0, 16, 16, 400},
         {0, 16, 16, 32}},
        {"horizontal, a quarter",
         {0, 300, 116, 316},
         false,
         25,
         100,
         {0, 300, 16, 316},
         {100, 300, 116, 316},
         {16, 300, 100, 316},
         {33, 300, 49, 316}},
        {"nothing to scroll",
         {0, 0, 16, 100},
         true,
         0,
         0,
         {0, 0, 16, 16},
         {0, 84, 16, 100},
         {0, 16, 16, 84},
         {0, 16, 16, 32}},
        // Too short for a thumb: the arrows share what there is.
        {"no room for the thumb",
         {0, 0, 16, 40},
         true,
         3,
         10,
         {0, 0, 16, 16},
         {0, 24, 16, 40},
         {0, 16, 16, 24},
         {0, 16, 16, 16}},
        {"shorter than two arrows",
         {0, 0, 20, 16},
         false,
         3,
         10,
         {0, 0, 10, 16},
         {10, 0, 20, 16},
         {10, 0, 10, 16},
         {10, 0, 10, 16}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const sheethost::ScrollBar bar =
            sheethost::LayOutScrollBar(c.rect, c.vertical, c.position, c.maximum);
        EXPECT_EQ(Of(bar.rect), Of(c.rect));
        EXPECT_EQ(Of(bar.arrowBack), c.arrowBack);
        EXPECT_EQ(Of(bar.arrowForward), c.arrowForward);
        EXPECT_EQ(Of(bar.track), c.track);
        EXPECT_EQ(Of(bar.thumb), c.thumb);
        // The bar keeps the clamped position, 100 for the 900 of the clamped case, and keeps it
        // even where no thumb fits.
        EXPECT_EQ(bar.position, std::min(c.position, c.maximum));
    }
}

// Left and top edges belong to a part, right and bottom edges to what follows: the thumb laid out
// from 142 to 158 takes y 142 to 157, and 158 already pages forward. At 250, the bar's own bottom,
// nothing is hit.
TEST(ScrollBar, APointFallsOnAnArrowTheTrackEitherSideOfTheThumbOrTheThumb)
{
    const sheethost::ScrollBar vertical =
        sheethost::LayOutScrollBar({100, 50, 116, 250}, true, 50, 100);
    const sheethost::ScrollBar horizontal =
        sheethost::LayOutScrollBar({0, 300, 116, 316}, false, 25, 100);
    const struct {
        const sheethost::ScrollBar &bar;
        int x, y;
        ScrollPart part;
    } cases[] = {
        {vertical, 108, 50, ScrollPart::LineBack},
        {vertical, 115, 65, ScrollPart::LineBack},
        {vertical, 108, 66, ScrollPart::PageBack},
        {vertical, 108, 141, ScrollPart::PageBack},
        {vertical, 108, 142, ScrollPart::Thumb},
        {vertical, 108, 157, ScrollPart::Thumb},
        {vertical, 108, 158, ScrollPart::PageForward},
        {vertical, 108, 233, ScrollPart::PageForward},
        {vertical, 108, 234, ScrollPart::LineForward},
        {vertical, 100, 249, ScrollPart::LineForward},
        {vertical, 108, 250, ScrollPart::None},
        {vertical, 99, 150, ScrollPart::None},
        {vertical, 116, 150, ScrollPart::None},
        {horizontal, 8, 308, ScrollPart::LineBack},
        {horizontal, 20, 308, ScrollPart::PageBack},
        {horizontal, 40, 308, ScrollPart::Thumb},
        {horizontal, 60, 308, ScrollPart::PageForward},
        {horizontal, 110, 308, ScrollPart::LineForward},
        {horizontal, 60, 299, ScrollPart::None},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sheethost::HitTestScrollBar(c.bar, c.x, c.y), c.part)
            << c.x << "," << c.y << (c.bar.vertical ? " vertical" : " horizontal");
    }
}

TEST(ScrollBar, ADraggedThumbStandsForThePositionItWouldBeLaidOutAt)
{
    // The track runs from 16 to 400 and the thumb travels 368 pixels, so its start lies between 16
    // and 384; starts outside that range are held to the first or last position. At 200 the thumb
    // is 184 pixels along, 8191.5 of 16383, which rounds up to 8192.
    const sheethost::ScrollBar bar = sheethost::LayOutScrollBar({0, 0, 16, 416}, true, 0, 16383);
    const struct {
        int start;
        int position;
    } cases[] = {
        {16, 0}, {-40, 0}, {384, 16383}, {900, 16383}, {200, 8192},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(sheethost::PositionAtThumb(bar, c.start), c.position) << c.start;
    }
    // Laid out at the position it stands for, the thumb is where it was left.
    for (int start = 16; start <= 384; start += 23) {
        // A pixel covers about 44.5 positions, so the way back must round to the nearest pixel.
        // Start 223 gives position 9215, which lies 206.99 pixels along the track; cutting the
        // fraction off would put the thumb at 222.
        const int position = sheethost::PositionAtThumb(bar, start);
        EXPECT_EQ(sheethost::LayOutScrollBar(bar.rect, true, position, 16383).thumb.top, start)
            << start;
    }
}

} // namespace
