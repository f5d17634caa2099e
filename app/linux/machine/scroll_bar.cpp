/*
 * Computes where a scroll bar's arrows, track and thumb lie, and reads points and thumb positions
 * back from that layout. LayOutScrollBar fills a ScrollBar from a rectangle and a scroll range;
 * HitTestScrollBar and PositionAtThumb then work on that result and keep no state of their own.
 * Start, End, Span and AlongBar hide the bar's direction, so the arithmetic is written once for
 * vertical and horizontal bars.
 */
#include "machine/scroll_bar.h"

#include <algorithm>

namespace sheethost {

namespace {

// Right and bottom edges are outside, so a pixel where two parts meet belongs to one of them, and
// an empty rectangle holds no point.
bool Inside(const RECT &rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// A span along the bar, as the rectangle it is across the bar's breadth.
RECT Span(const ScrollBar &bar, int start, int end)
{
    if (bar.vertical) {
        return {bar.rect.left, static_cast<int16_t>(start), bar.rect.right,
                static_cast<int16_t>(end)};
    }
    return {static_cast<int16_t>(start), bar.rect.top, static_cast<int16_t>(end), bar.rect.bottom};
}

int Start(const ScrollBar &bar, const RECT &rect)
{
    return bar.vertical ? rect.top : rect.left;
}

int End(const ScrollBar &bar, const RECT &rect)
{
    return bar.vertical ? rect.bottom : rect.right;
}

// How far the thumb's leading edge travels along the track.
int ThumbTravel(const ScrollBar &bar)
{
    return std::max(0, (End(bar, bar.track) - Start(bar, bar.track)) -
                           (End(bar, bar.thumb) - Start(bar, bar.thumb)));
}

} // namespace

ScrollBar LayOutScrollBar(RECT rect, bool vertical, int position, int maximum)
{
    ScrollBar bar;
    bar.vertical = vertical;
    bar.rect = rect;
    bar.maximum = std::max(0, maximum);
    bar.position = std::clamp(position, 0, bar.maximum);
    const int start = Start(bar, rect);
    // A rectangle whose end lies before its start counts as length 0.
    const int end = std::max(start, End(bar, rect));
    const int breadth = vertical ? rect.right - rect.left : rect.bottom - rect.top;
    // A bar 16 wide and 20 long gets two arrows of 10 and an empty track.
    const int arrow = std::min(breadth, (end - start) / 2);
    bar.arrowBack = Span(bar, start, start + arrow);
    bar.arrowForward = Span(bar, end - arrow, end);
    bar.track = Span(bar, start + arrow, end - arrow);
    const int trackLength = end - start - 2 * arrow;
    if (trackLength >= breadth && breadth > 0) {
        const int travel = trackLength - breadth;
        // Rounded to the nearest pixel, with the product in 64 bits so a large range cannot
        // overflow. Length 100 and breadth 16 leave a track of 68 and a travel of 52; position 5
        // of 10 gives (260 + 5) / 10 = 26.
        const int offset =
            bar.maximum == 0
                ? 0
                : static_cast<int>((static_cast<int64_t>(travel) * bar.position + bar.maximum / 2) /
                                   bar.maximum);
        bar.thumb = Span(bar, start + arrow + offset, start + arrow + offset + breadth);
    } else {
        bar.thumb = Span(bar, start + arrow, start + arrow);
    }
    return bar;
}

ScrollPart HitTestScrollBar(const ScrollBar &bar, int x, int y)
{
    if (!Inside(bar.rect, x, y)) {
        return ScrollPart::None;
    }
    if (Inside(bar.arrowBack, x, y)) {
        return ScrollPart::LineBack;
    }
    if (Inside(bar.arrowForward, x, y)) {
        return ScrollPart::LineForward;
    }
    if (Inside(bar.thumb, x, y)) {
        return ScrollPart::Thumb;
    }
    if (!Inside(bar.track, x, y)) {
        return ScrollPart::None;
    }
    return AlongBar(bar, x, y) < Start(bar, bar.thumb) ? ScrollPart::PageBack
                                                       : ScrollPart::PageForward;
}

int PositionAtThumb(const ScrollBar &bar, int start)
{
    const int travel = ThumbTravel(bar);
    // No travel means every position looks the same, so the current one stays; this also avoids
    // dividing by zero.
    if (travel == 0) {
        return bar.position;
    }
    const int offset = std::clamp(start - Start(bar, bar.track), 0, travel);
    // The reverse of the layout's rounding: offset 26 of 52 with maximum 10 gives (260 + 26) / 52
    // = 5.
    return static_cast<int>((static_cast<int64_t>(offset) * bar.maximum + travel / 2) / travel);
}

int AlongBar(const ScrollBar &bar, int x, int y)
{
    return bar.vertical ? y : x;
}

const char *ScrollPartName(ScrollPart part)
{
    switch (part) {
    case ScrollPart::LineBack:
        return "lineBack";
    case ScrollPart::PageBack:
        return "pageBack";
    case ScrollPart::Thumb:
        return "thumb";
    case ScrollPart::PageForward:
        return "pageForward";
    case ScrollPart::LineForward:
        return "lineForward";
    case ScrollPart::None:
        break;
    }
    return "";
}

} // namespace sheethost
