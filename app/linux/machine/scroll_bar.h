// A host window's scroll bar, as the platform of the time drew one: an
// arrow at each end, the track between them and a square thumb that stands
// along the track for the scroll position. Pure geometry: the same layout
// serves the snapshot and the hit-testing.
#pragma once

#include "host_metrics.h"

#include <win16.h>

namespace sheethost {

// What a point of a scroll bar falls on: the arrows scroll by a line, the
// track on either side of the thumb by a page, the thumb is dragged.
enum class ScrollPart { None, LineBack, PageBack, Thumb, PageForward, LineForward };

struct ScrollBar {
    bool vertical = true;
    RECT rect{};
    RECT arrowBack{}; // above or left of the track
    RECT arrowForward{};
    RECT track{};
    RECT thumb{}; // empty when the track has no room for it
    int position = 0;
    int maximum = 0;
    ScrollPart pressed = ScrollPart::None;
};

// Lays a bar out in rect for a position in 0..maximum. The arrows are
// squares of the bar's breadth, shared out when the bar is shorter.
ScrollBar LayOutScrollBar(RECT rect, bool vertical, int position, int maximum);

ScrollPart HitTestScrollBar(const ScrollBar &bar, int x, int y);

// The position the thumb stands for when its leading edge lies at `start`
// (a pixel along the bar), clamped to the range.
int PositionAtThumb(const ScrollBar &bar, int start);

// The pixel along the bar of a point: y for a vertical bar, x otherwise.
int AlongBar(const ScrollBar &bar, int x, int y);

// The snapshot's name of a part: "" for none.
const char *ScrollPartName(ScrollPart part);

} // namespace sheethost
