// The sheet grid as a host main window shows it: which columns and rows are
// visible at the window's zoom and scroll position and where, which cell or
// heading a point falls on, and scrolling a cell into view. The same
// geometry serves the snapshot and the hit-testing.
#pragma once

#include "host_metrics.h"
#include "sheet/host.h"

#include <win16.h>

#include <optional>
#include <string>
#include <vector>

namespace sheethost {

// "A".."Z", "AA".."IV" for columns 0..255.
std::string ColumnName(int column);

struct GridLine {
    int index = 0;
    int start = 0; // left or top, in the coordinates of the grid's rectangle
    int size = 0;  // width or height at the window's zoom
    bool operator==(const GridLine &) const = default;
};

// The cell font's size in pixels at 100% is kCellFontHeight; it scales with
// the zoom, and the headings use it too. A cell's text stands this many
// pixels in from its left edge, or from its right one when it is lined up
// there.
inline constexpr int kCellPaddingLeft = 2;
inline constexpr int kCellPaddingRight = 3;

struct GridGeometry {
    RECT rect{}; // the grid with its headings
    int zoom = 100;
    int headerWidth = kHeaderWidth; // at the zoom
    int headerHeight = kHeaderHeight;
    int fontSize = kCellFontHeight; // at the zoom, rounded to the nearest and at least 1
    int paddingLeft = kCellPaddingLeft;
    int paddingRight = kCellPaddingRight;
    std::vector<GridLine> columns; // visible ones, partly visible last included
    std::vector<GridLine> rows;

    // The cell area: the grid without its headings.
    RECT CellArea() const;
};

// The visible columns and rows of the host's active window, laid into rect,
// at its zoom or at another.
GridGeometry LayOutGrid(const sheet::Host &host, RECT rect);
GridGeometry LayOutGrid(const sheet::Host &host, RECT rect, int zoom);

// What a point of the grid falls on.
struct GridHit {
    enum class Kind { Cell, ColumnHeading, RowHeading, Corner };
    Kind kind = Kind::Cell;
    sheet::Cell cell; // the column for ColumnHeading, the row for RowHeading
};
std::optional<GridHit> HitTestGrid(const GridGeometry &grid, int x, int y);

// Scrolls the host's active window as little as it takes for the whole
// cell to show (or for it to be the top left cell shown).
void ScrollIntoView(sheet::Host &host, sheet::Cell cell);

// How many rows, from the top one shown, show whole in the window: at
// least 1.
int WholeRowsShown(const sheet::Host &host);

// The same of columns, from the leftmost one shown.
int WholeColumnsShown(const sheet::Host &host);

} // namespace sheethost
