// The grid model both host programs share: its geometry, the texts' places,
// the selection by mouse and keys, and the scroll position.
#include "grid_model.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace sheethost {

namespace {

// Works out which columns and rows a window shows and turns mouse, key and wheel input into
// changes of its selection, active cell, scroll position and zoom. LayOutGrid measures the visible
// lines into a GridGeometry, which hit testing, text placement and area boxes then read; lines are
// stored relative to the cell area, so readers add its origin. A geometry is a snapshot, and after
// a scroll or zoom it must be laid out again before the next point is tested. GridModel writes to
// the host's active window and keeps for itself only the drag, the moving corner and the unused
// wheel turn. Press starts a drag, PointerMove extends it and Release ends it.
bool Inside(const GridRect &rect, int x, int y)
{
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

// The lines from first on that start inside length pixels; hidden ones
// (size 0) are left out.
template <class SizeOf>
std::vector<GridLine> LayOutLines(int first, int count, int length, int zoom, SizeOf sizeOf)
{
    std::vector<GridLine> lines;
    int start = 0;
    // A line counts as soon as it starts inside the length, so the last may be cut off: with lines
    // of 40 in 100 pixels the starts are 0, 40 and 80, and the third shows only half.
    for (int index = first; index < count && start < length; ++index) {
        // Each line is scaled and rounded by itself before it is added. Fits and WholeLines do the
        // same; summing first and scaling afterwards could put them a pixel or more off what is
        // laid out here.
        int size = sheet::Host::Scaled(sizeOf(index), zoom);
        // Skipped lines leave gaps in the indices, so a line's place in the vector says nothing
        // about its number; use its index field.
        if (size == 0) {
            continue;
        }
        lines.push_back({index, start, size});
        start += size;
    }
    return lines;
}

// The position counts from the cell area's edge, and null means it lies past the last line laid
// out. The pointer leads into the vector given, so it lasts only as long as that geometry does.
const GridLine *LineAt(const std::vector<GridLine> &lines, int position)
{
    for (const GridLine &line : lines) {
        if (position >= line.start && position < line.start + line.size) {
            return &line;
        }
    }
    return nullptr;
}

// Whether the lines first..last, scaled, fit length pixels.
template <class SizeOf>
bool Fits(int first, int last, int length, int zoom, SizeOf sizeOf)
{
    int total = 0;
    for (int index = first; index <= last; ++index) {
        total += sheet::Host::Scaled(sizeOf(index), zoom);
        // A total equal to the length still fits; only a line that crosses the edge fails.
        if (total > length) {
            return false;
        }
    }
    return true;
}

// How many lines from first on show whole in length pixels: at least 1.
template <class SizeOf>
int WholeLines(int first, int count, int length, int zoom, SizeOf sizeOf)
{
    int total = 0;
    int shown = 0;
    for (int index = first; index < count; ++index) {
        total += sheet::Host::Scaled(sizeOf(index), zoom);
        if (total > length) {
            break;
        }
        // Hidden lines are counted too, since they add nothing to the total. The result is thus a
        // distance in line numbers, which paging can add to a position directly: sizes 40, 0, 40,
        // 40 in 100 pixels give 3, and the fourth line comes next.
        ++shown;
    }
    // Even a first line taller than the window counts as one, so that a page step always moves.
    return std::max(shown, 1);
}

sheet::Cell Offset(sheet::Cell cell, int rows, int columns)
{
    // The sum is made and clamped as an int before it is narrowed. Row 0 moved by -1 therefore
    // stays at 0, where a narrowed -1 would wrap to 65535.
    return {static_cast<uint16_t>(std::clamp(cell.row + rows, 0, sheet::kRowCount - 1)),
            static_cast<uint8_t>(std::clamp(cell.column + columns, 0, sheet::kColumnCount - 1))};
}

// Takes the corners in either order, so a selection may be dragged up or left of its active cell
// and still have its first row and column before its last.
sheet::Area Span(sheet::Cell a, sheet::Cell b)
{
    return {std::min(a.row, b.row), std::max(a.row, b.row), std::min(a.column, b.column),
            std::max(a.column, b.column)};
}

} // namespace

std::string ColumnName(int column)
{
    std::string name;
    if (column >= 26) {
        // The first letter counts from 1, hence the -1: column 26 gives 0 and 0, "AA", and column
        // 255 gives 8 and 21, "IV". Two letters reach as far as column 701, "ZZ".
        name += static_cast<char>('A' + column / 26 - 1);
    }
    name += static_cast<char>('A' + column % 26);
    return name;
}

GridRect GridGeometry::CellArea() const
{
    GridRect area = rect;
    // A rectangle smaller than the headings gives an empty cell area at its right or bottom edge,
    // not one turned inside out.
    area.left = std::min(rect.right, rect.left + headerWidth);
    area.top = std::min(rect.bottom, rect.top + headerHeight);
    return area;
}

GridGeometry LayOutGrid(const sheet::Host &host, GridRect rect)
{
    return LayOutGrid(host, rect, host.ActiveWindow().zoom);
}

// Only the zoom can differ from the window's; the scroll position and the sizes are still those of
// the active window and sheet.
GridGeometry LayOutGrid(const sheet::Host &host, GridRect rect, int zoom)
{
    GridGeometry grid;
    grid.rect = rect;
    const sheet::Window &window = host.ActiveWindow();
    const sheet::Sheet &sheet = host.ActiveSheet();
    grid.zoom = zoom;
    grid.headerWidth = sheet::Host::Scaled(kHeaderWidth, grid.zoom);
    grid.headerHeight = sheet::Host::Scaled(kHeaderHeight, grid.zoom);
    // Adding 50 before the division rounds to the nearest pixel: a font height of 13 at 75% would
    // give 1025 / 100, so 10 and not 9.
    grid.fontSize = std::max(1, (kCellFontHeight * grid.zoom + 50) / 100);
    // Must come after the header sizes are set, because CellArea takes them off the rectangle.
    GridRect area = grid.CellArea();
    grid.columns =
        LayOutLines(window.scroll.column, sheet::kColumnCount, area.right - area.left, grid.zoom,
                    [&](int c) { return sheet.ColumnWidth(static_cast<uint8_t>(c)); });
    grid.rows = LayOutLines(window.scroll.row, sheet::kRowCount, area.bottom - area.top, grid.zoom,
                            [&](int r) { return sheet.RowHeight(static_cast<uint16_t>(r)); });
    return grid;
}

std::optional<GridHit> HitTestGrid(const GridGeometry &grid, int x, int y)
{
    if (!Inside(grid.rect, x, y)) {
        return std::nullopt;
    }
    GridRect area = grid.CellArea();
    bool inColumnHeadings = y < area.top;
    bool inRowHeadings = x < area.left;
    // The corner is settled first, as it lies in both heading strips. After this at most one of
    // the two flags is set, and the lookup along that strip is left out.
    if (inColumnHeadings && inRowHeadings) {
        return GridHit{GridHit::Kind::Corner, {}};
    }
    const GridLine *column = inRowHeadings ? nullptr : LineAt(grid.columns, x - area.left);
    const GridLine *row = inColumnHeadings ? nullptr : LineAt(grid.rows, y - area.top);
    if (inColumnHeadings) {
        // Right of the sheet's last column the strip is empty and belongs to no heading. Rows and
        // cells below are treated alike.
        if (column == nullptr) {
            return std::nullopt;
        }
        return GridHit{GridHit::Kind::ColumnHeading, {0, static_cast<uint8_t>(column->index)}};
    }
    if (inRowHeadings) {
        if (row == nullptr) {
            return std::nullopt;
        }
        return GridHit{GridHit::Kind::RowHeading, {static_cast<uint16_t>(row->index), 0}};
    }
    if (column == nullptr || row == nullptr) {
        return std::nullopt;
    }
    return GridHit{GridHit::Kind::Cell,
                   {static_cast<uint16_t>(row->index), static_cast<uint8_t>(column->index)}};
}

// The column and row must come from this same grid, as their starts count from its cell area. With
// the area's left at 30, a column starting at 64 and 64 wide gives a box from 96 to 155: 94 plus
// 2, and 158 less 3.
CellTextPlace PlaceCellText(const GridGeometry &grid, const GridLine &column, const GridLine &row,
                            const std::string &text)
{
    const GridRect area = grid.CellArea();
    const int left = area.left + column.start;
    const int top = area.top + row.start;
    return {{left + grid.paddingLeft, top, left + column.size - grid.paddingRight, top + row.size},
            sheet::AlignmentOf(text)};
}

std::optional<GridRect> AreaBox(const GridGeometry &grid, sheet::Area area)
{
    auto within = [](const std::vector<GridLine> &lines, int first, int last) {
        auto from = std::find_if(lines.begin(), lines.end(),
                                 [&](const GridLine &line) { return line.index >= first; });
        auto to = std::find_if(from, lines.end(),
                               [&](const GridLine &line) { return line.index > last; });
        return std::pair{from, to};
    };
    auto [firstColumn, pastColumns] = within(grid.columns, area.firstColumn, area.lastColumn);
    auto [firstRow, pastRows] = within(grid.rows, area.firstRow, area.lastRow);
    if (firstColumn == pastColumns || firstRow == pastRows) {
        return std::nullopt;
    }
    // Stepping back from the past-the-end position is valid only because the empty ranges have
    // been turned away above.
    const GridLine &lastColumn = *std::prev(pastColumns);
    const GridLine &lastRow = *std::prev(pastRows);
    const GridRect cells = grid.CellArea();
    return GridRect{cells.left + firstColumn->start, cells.top + firstRow->start,
                    cells.left + lastColumn.start + lastColumn.size,
                    cells.top + lastRow.start + lastRow.size};
}

void ScrollIntoView(sheet::Host &host, sheet::Cell cell)
{
    sheet::Window &window = host.ActiveWindow();
    const sheet::Sheet &sheet = host.ActiveSheet();
    auto width = [&](int c) { return sheet.ColumnWidth(static_cast<uint8_t>(c)); };
    auto height = [&](int r) { return sheet.RowHeight(static_cast<uint16_t>(r)); };
    // A cell before the scroll position becomes the first one shown; the loop that follows then
    // has nothing to do. Columns and rows are handled independently.
    if (cell.column < window.scroll.column) {
        window.scroll.column = cell.column;
    }
    // Moves on one column at a time until everything from the scroll position to the cell fits.
    // With columns of 64 in 200 pixels, going from column 0 to column 5 stops at 3, as three
    // columns take 192. The first condition ends the loop at the cell itself when it is wider than
    // the window.
    while (window.scroll.column < cell.column &&
           !Fits(window.scroll.column, cell.column, window.CellWidth(window.zoom), window.zoom,
                 width)) {
        ++window.scroll.column;
    }
    if (cell.row < window.scroll.row) {
        window.scroll.row = cell.row;
    }
    while (
        window.scroll.row < cell.row &&
        !Fits(window.scroll.row, cell.row, window.CellHeight(window.zoom), window.zoom, height)) {
        ++window.scroll.row;
    }
}

int WholeRowsShown(const sheet::Host &host)
{
    const sheet::Window &window = host.ActiveWindow();
    const sheet::Sheet &sheet = host.ActiveSheet();
    return WholeLines(window.scroll.row, sheet::kRowCount, window.CellHeight(window.zoom),
                      window.zoom,
                      [&](int r) { return sheet.RowHeight(static_cast<uint16_t>(r)); });
}

int WholeColumnsShown(const sheet::Host &host)
{
    const sheet::Window &window = host.ActiveWindow();
    const sheet::Sheet &sheet = host.ActiveSheet();
    return WholeLines(window.scroll.column, sheet::kColumnCount, window.CellWidth(window.zoom),
                      window.zoom,
                      [&](int c) { return sheet.ColumnWidth(static_cast<uint8_t>(c)); });
}

bool GridModel::Press(sheet::Host &host, const GridGeometry &grid, int x, int y)
{
    // Cleared before the hit test, so a press that misses the grid, or falls on the corner, leaves
    // no earlier drag running.
    drag_ = Drag::None;
    std::optional<GridHit> hit = HitTestGrid(grid, x, y);
    if (!hit) {
        return false;
    }
    const sheet::Window &window = host.ActiveWindow();
    switch (hit->kind) {
    case GridHit::Kind::Cell:
        Select(host, sheet::Area::Of(hit->cell), hit->cell);
        drag_ = Drag::Cells;
        break;
    case GridHit::Kind::ColumnHeading: {
        // The active cell takes the top row shown, not row 0, so that Select's scrolling into view
        // does not throw the sheet back to its top. Row headings do the same with the leftmost
        // column.
        sheet::Cell active{window.scroll.row, hit->cell.column};
        Select(host, {0, sheet::kRowCount - 1, hit->cell.column, hit->cell.column}, active);
        drag_ = Drag::Columns;
        break;
    }
    case GridHit::Kind::RowHeading: {
        sheet::Cell active{hit->cell.row, window.scroll.column};
        Select(host, {hit->cell.row, hit->cell.row, 0, sheet::kColumnCount - 1}, active);
        drag_ = Drag::Rows;
        break;
    }
    case GridHit::Kind::Corner:
        // The active cell stays where it was, and no drag starts. Select still scrolls to it, so
        // the sheet may move if it was out of view.
        Select(host, {0, sheet::kRowCount - 1, 0, sheet::kColumnCount - 1}, window.active);
        break;
    }
    return true;
}

bool GridModel::PointerMove(sheet::Host &host, const GridGeometry &grid, int x, int y)
{
    if (drag_ == Drag::None) {
        return false;
    }
    // Beyond the grid's edges the drag holds on to the last line shown.
    GridRect area = grid.CellArea();
    // The right and bottom edges lie outside the area, hence the -1. The inner max keeps the upper
    // limit from falling below the lower one when the area is empty, which std::clamp does not
    // allow.
    int cx = std::clamp(x, area.left, std::max(area.left, area.right - 1));
    int cy = std::clamp(y, area.top, std::max(area.top, area.bottom - 1));
    std::optional<GridHit> hit = HitTestGrid(grid, cx, cy);
    // The clamped point can still miss when the sheet ends before the window does; the selection
    // then stays as the last move left it.
    if (!hit) {
        return false;
    }
    sheet::Window &window = host.ActiveWindow();
    sheet::Cell anchor = window.active;
    switch (drag_) {
    case Drag::Cells:
        // The last line shown may be cut off, and ExtendTo scrolls it fully into view. Holding the
        // pointer beyond the right or bottom edge can thus carry the sheet on with each further
        // move, given a fresh layout.
        ExtendTo(host, hit->cell);
        break;
    case Drag::Columns:
        // Written straight to the window, with no scrolling and no change to the active cell,
        // which anchors the span. The moving corner is not updated either; ExtendBy notices the
        // mismatch and starts again.
        window.selection = {{0, sheet::kRowCount - 1, std::min(anchor.column, hit->cell.column),
                             std::max(anchor.column, hit->cell.column)}};
        break;
    case Drag::Rows:
        window.selection = {{std::min(anchor.row, hit->cell.row),
                             std::max(anchor.row, hit->cell.row), 0, sheet::kColumnCount - 1}};
        break;
    case Drag::None:
        break;
    }
    return true;
}

bool GridModel::Release()
{
    bool dragging = Dragging();
    drag_ = Drag::None;
    return dragging;
}

bool GridModel::Key(sheet::Host &host, uint16_t virtualKey, bool shift, bool control)
{
    sheet::Window &window = host.ActiveWindow();
    int rows = 0;
    int columns = 0;
    switch (virtualKey) {
    case kGridKeyLeft:
        columns = -1;
        break;
    case kGridKeyRight:
        columns = 1;
        break;
    case kGridKeyUp:
        rows = -1;
        break;
    case kGridKeyDown:
        rows = 1;
        break;
    case kGridKeyPageUp:
    case kGridKeyPageDown: {
        int page = WholeRowsShown(host) * (virtualKey == kGridKeyPageUp ? -1 : 1);
        // The view moves first and the cell by the same count afterwards, so the active cell keeps
        // its place in the window: with 10 rows shown, scroll row 20 and active row 25 become 30
        // and 35. The count is taken before scrolling, as rows of other heights may show
        // afterwards.
        window.scroll.row = Offset(window.scroll, page, 0).row;
        rows = page;
        break;
    }
    case kGridKeyEnd:
    case kGridKeyHome: {
        // Without Ctrl both keys are refused and nothing changes. With it, Shift makes no
        // difference: the selection becomes the single cell.
        if (!control) {
            return false;
        }
        sheet::Cell to = virtualKey == kGridKeyEnd ? host.ActiveSheet().LastCell() : sheet::Cell{};
        Select(host, sheet::Area::Of(to), to);
        return true;
    }
    default:
        return false;
    }
    if (shift) {
        ExtendBy(host, rows, columns);
    } else {
        MoveActive(host, rows, columns);
    }
    return true;
}

void GridModel::ScrollTo(sheet::Host &host, bool vertical, int position)
{
    sheet::Cell &scroll = host.ActiveWindow().scroll;
    if (vertical) {
        // Takes any int, so callers may pass a position before the first line or past the last
        // without checking it.
        scroll.row = static_cast<uint16_t>(std::clamp(position, 0, sheet::kRowCount - 1));
    } else {
        scroll.column = static_cast<uint8_t>(std::clamp(position, 0, sheet::kColumnCount - 1));
    }
}

void GridModel::Scroll(sheet::Host &host, bool vertical, ScrollStep step)
{
    const sheet::Cell scroll = host.ActiveWindow().scroll;
    const int position = vertical ? scroll.row : scroll.column;
    // Measured from the current position in both directions, so a page back goes by the lines
    // shown now and not by those that would fit above. From row 40 with 12 whole rows it goes to
    // 28; from row 5 it asks for -7 and ends at 0.
    const int page = vertical ? WholeRowsShown(host) : WholeColumnsShown(host);
    switch (step) {
    case ScrollStep::LineBack:
        ScrollTo(host, vertical, position - 1);
        break;
    case ScrollStep::LineForward:
        ScrollTo(host, vertical, position + 1);
        break;
    case ScrollStep::PageBack:
        ScrollTo(host, vertical, position - page);
        break;
    case ScrollStep::PageForward:
        ScrollTo(host, vertical, position + page);
        break;
    }
}

bool GridModel::Wheel(sheet::Host &host, int delta)
{
    wheelTurned_ += delta;
    // The division drops towards zero, so both directions behave alike and the remainder keeps its
    // sign. Three turns of 50 add up to 150: one notch is used and 30 is kept for the next turn.
    int notches = wheelTurned_ / kWheelNotch;
    wheelTurned_ -= notches * kWheelNotch;
    if (notches == 0) {
        return false;
    }
    // Minus, because a turn away from the user is positive and must lead to lower row numbers.
    ScrollTo(host, true, host.ActiveWindow().scroll.row - notches * kWheelRows);
    return true;
}

bool GridModel::ZoomWheel(sheet::Host &host, int delta)
{
    // Has its own remainder, so a part-notch of scrolling never counts towards a zoom.
    zoomWheelTurned_ += delta;
    const int notches = zoomWheelTurned_ / kWheelNotch;
    zoomWheelTurned_ -= notches * kWheelNotch;
    const int zoom = host.ActiveWindow().zoom;
    const int wanted =
        std::clamp(zoom + notches * kWheelZoomStep, static_cast<int>(sheet::kZoomMin),
                   static_cast<int>(sheet::kZoomMax));
    // Covers both a turn short of a notch and a window already at its limit. Whole notches turned
    // at the limit are spent, so turning back takes effect at once.
    if (wanted == zoom) {
        return false;
    }
    return host.ZoomWindow(static_cast<int16_t>(wanted));
}

void GridModel::Select(sheet::Host &host, sheet::Area area, sheet::Cell active)
{
    sheet::Window &window = host.ActiveWindow();
    window.selection = {area};
    window.active = active;
    // The moving corner starts again at the active cell, so a following Shift+arrow grows the
    // selection from there.
    extent_ = active;
    ScrollIntoView(host, active);
}

// The active cell stays put as the anchor, and it is the moving corner that is brought into view,
// even if the anchor scrolls out of sight.
void GridModel::ExtendTo(sheet::Host &host, sheet::Cell corner)
{
    sheet::Window &window = host.ActiveWindow();
    window.selection = {Span(window.active, corner)};
    extent_ = corner;
    ScrollIntoView(host, corner);
}

void GridModel::MoveActive(sheet::Host &host, int rows, int columns)
{
    sheet::Cell cell = Offset(host.ActiveWindow().active, rows, columns);
    Select(host, sheet::Area::Of(cell), cell);
}

void GridModel::ExtendBy(sheet::Host &host, int rows, int columns)
{
    const sheet::Window &window = host.ActiveWindow();
    // The moving corner holds only while the selection is still the one it
    // made; after the add-in or a click changed it, it starts again.
    if (window.selection.size() != 1 || window.selection.front() != Span(window.active, extent_)) {
        extent_ = window.active;
    }
    // Moves the corner alone: with B2 active and the corner at D4, Shift+Up puts it at D3 and the
    // selection becomes B2 to D3.
    ExtendTo(host, Offset(extent_, rows, columns));
}

} // namespace sheethost
