// The sheet grid of a host main window, for both host programs: which
// columns and rows show at the window's zoom and scroll position and
// where, which cell or heading a point falls on, where a cell's text stands
// and on which side, the selection made with the mouse and the keys, and
// the scroll position. Each program paints from it (cell blocks in the
// snapshot, GDI on Win32) and hands it its mouse and keys, in its own
// client pixels.
#pragma once

#include "host_metrics.h"
#include "sheet/host.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sheethost {

// A rectangle of the window's client area, right and bottom outside it.
struct GridRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const GridRect &) const = default;
};

// "A".."Z", "AA".."IV" for columns 0..255.
std::string ColumnName(int column);

struct GridLine {
    int index = 0;
    int start = 0; // left or top, from the cell area's left or top edge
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
    GridRect rect; // the grid with its headings
    int zoom = 100;
    int headerWidth = kHeaderWidth; // at the zoom
    int headerHeight = kHeaderHeight;
    int fontSize = kCellFontHeight; // at the zoom, rounded to the nearest and at least 1
    int paddingLeft = kCellPaddingLeft;
    int paddingRight = kCellPaddingRight;
    std::vector<GridLine> columns; // visible ones, partly visible last included
    std::vector<GridLine> rows;

    // The cell area: the grid without its headings.
    GridRect CellArea() const;
};

// The visible columns and rows of the host's active window, laid into rect,
// at its zoom or at another.
GridGeometry LayOutGrid(const sheet::Host &host, GridRect rect);
GridGeometry LayOutGrid(const sheet::Host &host, GridRect rect, int zoom);

// What a point of the grid falls on.
struct GridHit {
    enum class Kind { Cell, ColumnHeading, RowHeading, Corner };
    Kind kind = Kind::Cell;
    sheet::Cell cell; // the column for ColumnHeading, the row for RowHeading
};
std::optional<GridHit> HitTestGrid(const GridGeometry &grid, int x, int y);

// Where the text of the cell at a shown column and row stands: the cell's
// box less the paddings, in the coordinates of the grid's rectangle, and
// the edge it keeps to, as the host lines up the text it holds.
struct CellTextPlace {
    GridRect box;
    sheet::Alignment alignment = sheet::Alignment::Left;
};
CellTextPlace PlaceCellText(const GridGeometry &grid, const GridLine &column, const GridLine &row,
                            const std::string &text);

// The box that the shown part of an area covers, in the coordinates of the
// grid's rectangle; none when no part of it shows.
std::optional<GridRect> AreaBox(const GridGeometry &grid, sheet::Area area);

// Scrolls the host's active window as little as it takes for the whole
// cell to show (or for it to be the top left cell shown).
void ScrollIntoView(sheet::Host &host, sheet::Cell cell);

// How many rows, from the top one shown, show whole in the window: at
// least 1.
int WholeRowsShown(const sheet::Host &host);

// The same of columns, from the leftmost one shown.
int WholeColumnsShown(const sheet::Host &host);

// The keys the grid takes, by the platform's virtual key codes, which are
// the same on both platforms.
inline constexpr uint16_t kGridKeyPageUp = 0x21;
inline constexpr uint16_t kGridKeyPageDown = 0x22;
inline constexpr uint16_t kGridKeyEnd = 0x23;
inline constexpr uint16_t kGridKeyHome = 0x24;
inline constexpr uint16_t kGridKeyLeft = 0x25;
inline constexpr uint16_t kGridKeyUp = 0x26;
inline constexpr uint16_t kGridKeyRight = 0x27;
inline constexpr uint16_t kGridKeyDown = 0x28;

// A step of a scroll bar's arrows or track.
enum class ScrollStep { LineBack, LineForward, PageBack, PageForward };

// The rows a notch of the wheel scrolls by, the platform's usual, and the
// turn a notch makes (WHEEL_DELTA).
inline constexpr int kWheelRows = 3;
inline constexpr int kWheelNotch = 120;
// The zoom a notch of the wheel with Ctrl takes the window by, in points,
// as a desktop spreadsheet steps it, within the host's range.
inline constexpr int kWheelZoomStep = 15;

// What a host window keeps of its grid between messages: the drag under
// way and the selection's moving corner, and the part of a wheel's notch
// not yet scrolled by. Every call that answers true changed what the
// window shows.
class GridModel {
public:
    // A press of the mouse button at a point: on a cell it selects the
    // cell, on a column or row heading the whole column or row, with the
    // active cell in it at the top row or left column shown, on the corner
    // the whole sheet. Answers whether it fell on any of them; Dragging()
    // then says whether the window holds the mouse until the release.
    bool Press(sheet::Host &host, const GridGeometry &grid, int x, int y);
    // The pointer moved while the button is held: the selection spans from
    // the active cell to the line under it, held on to the last line shown
    // beyond the grid's edges.
    bool PointerMove(sheet::Host &host, const GridGeometry &grid, int x, int y);
    // The button released: the drag ends where the last move left it.
    // Answers whether a drag was under way.
    bool Release();
    bool Dragging() const { return drag_ != Drag::None; }

    // A key at the grid: an arrow moves the active cell, with Shift it
    // moves the selection's moving corner; Page Up and Page Down scroll by
    // the whole rows shown and move the same way; Ctrl+Home selects A1,
    // Ctrl+End the sheet's last used cell. Other keys are left alone.
    bool Key(sheet::Host &host, uint16_t virtualKey, bool shift, bool control);

    // Scrolls the sheet, leaving the selection as it is: to a line
    // (clamped to the sheet), or by a line or the whole lines shown.
    static void ScrollTo(sheet::Host &host, bool vertical, int position);
    static void Scroll(sheet::Host &host, bool vertical, ScrollStep step);
    // The wheel turned by delta (kWheelNotch a notch, positive away from the
    // user): the sheet scrolls up or down by kWheelRows a notch; a turn of
    // less than a notch is kept until the next makes one up.
    bool Wheel(sheet::Host &host, int delta);
    // The wheel turned with Ctrl: the window zooms in (away from the user)
    // or out by kWheelZoomStep a notch, through the host's own zoom, held
    // to its range; a part-notch is kept as the scrolling wheel's is.
    bool ZoomWheel(sheet::Host &host, int delta);

    // The selection, made one area with the active cell in it, which is
    // then scrolled into view.
    void Select(sheet::Host &host, sheet::Area area, sheet::Cell active);

private:
    enum class Drag { None, Cells, Columns, Rows };

    void ExtendTo(sheet::Host &host, sheet::Cell corner);
    void MoveActive(sheet::Host &host, int rows, int columns);
    void ExtendBy(sheet::Host &host, int rows, int columns);

    Drag drag_ = Drag::None;
    sheet::Cell extent_; // the moving corner of the selection the active cell anchors
    int wheelTurned_ = 0;
    int zoomWheelTurned_ = 0;
};

} // namespace sheethost
