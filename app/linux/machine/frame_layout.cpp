// The host main window's rectangles in the platform's terms and the grid
// model's.
#include "machine/frame_layout.h"

namespace sheethost {

namespace {

RECT Rect(int left, int top, int right, int bottom)
{
    // Narrowed without a check, so coordinates must fit in 16 bits.
    return {static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(right),
            static_cast<int16_t>(bottom)};
}

} // namespace

GridRect ToGridRect(const RECT &rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

RECT ToRect(const GridRect &rect)
{
    return Rect(rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace sheethost
