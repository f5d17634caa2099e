/*
 * Turns the active window's scroll position and zoom into pixel positions of columns and rows, and
 * turns points back into cells or headings. LayOutGrid measures the headings first, then fills
 * what CellArea leaves with lines, each starting where the one before it ended. HitTestGrid works
 * purely on that result, so a layout must be made again after scrolling, zooming or resizing.
 * ScrollIntoView and the two counting functions ask the host directly for sizes and need no
 * layout.
 */
#include "machine/grid_geometry.h"

#include <algorithm>

namespace sheethost {

namespace {

// The right and bottom edges lie outside, so a point on an edge shared by two rectangles belongs
// to one of them.
bool Inside(const RECT &rect, int x, int y)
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
    for (int index = first; index < count && start < length; ++index) {
        int size = sheet::Host::Scaled(sizeOf(index), zoom);
        if (size == 0) {
            continue;
        }
        lines.push_back({index, start, size});
        start += size;
    }
    return lines;
}

// The result points into lines and holds as long as that vector is unchanged. It is null for a
// position past the last line.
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
    // A sum equal to length still fits. Leaving at the first excess keeps a long range from being
    // added up to its end.
    int total = 0;
    for (int index = first; index <= last; ++index) {
        total += sheet::Host::Scaled(sizeOf(index), zoom);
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
        ++shown;
    }
    // A first line larger than the window gives 0 here; raising it to 1 keeps a page step from
    // standing still. Lines of size 0 count too, so the result is a distance in line numbers.
    return std::max(shown, 1);
}

} // namespace

std::string ColumnName(int column)
{
    // Column 26 gives 26 / 26 - 1 = 0 and 26 % 26 = 0, so "AA"; column 255 gives 8 and 21, so
    // "IV".
    std::string name;
    if (column >= 26) {
        name += static_cast<char>('A' + column / 26 - 1);
    }
    name += static_cast<char>('A' + column % 26);
    return name;
}

RECT GridGeometry::CellArea() const
{
    RECT area = rect;
    // In a rectangle smaller than its headings the area shrinks to nothing at the far edge instead
    // of turning inside out, and the layout then holds no lines.
    area.left = static_cast<int16_t>(std::min<int>(rect.right, rect.left + headerWidth));
    area.top = static_cast<int16_t>(std::min<int>(rect.bottom, rect.top + headerHeight));
    return area;
}

GridGeometry LayOutGrid(const sheet::Host &host, RECT rect)
{
    return LayOutGrid(host, rect, host.ActiveWindow().zoom);
}

// Only the zoom can differ from the window's; the scroll position and the sheet are still the
// active ones.
GridGeometry LayOutGrid(const sheet::Host &host, RECT rect, int zoom)
{
    GridGeometry grid;
    grid.rect = rect;
    const sheet::Window &window = host.ActiveWindow();
    const sheet::Sheet &sheet = host.ActiveSheet();
    grid.zoom = zoom;
    grid.headerWidth = sheet::Host::Scaled(kHeaderWidth, grid.zoom);
    grid.headerHeight = sheet::Host::Scaled(kHeaderHeight, grid.zoom);
    // Adding 50 before dividing rounds to the nearest: a product of 1250 gives 13, one of 1249
    // gives 12.
    grid.fontSize = std::max(1, (kCellFontHeight * grid.zoom + 50) / 100);
    // CellArea reads the heading sizes, so they must be set before this call.
    RECT area = grid.CellArea();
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
    RECT area = grid.CellArea();
    bool inColumnHeadings = y < area.top;
    bool inRowHeadings = x < area.left;
    if (inColumnHeadings && inRowHeadings) {
        return GridHit{GridHit::Kind::Corner, {}};
    }
    // Line starts count from the cell area's corner, so that corner is taken off the point. A
    // point in a heading strip has no line in the strip's own direction.
    const GridLine *column = inRowHeadings ? nullptr : LineAt(grid.columns, x - area.left);
    const GridLine *row = inColumnHeadings ? nullptr : LineAt(grid.rows, y - area.top);
    if (inColumnHeadings) {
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
    // The grid has empty space past the sheet's last column or row, where a point hits nothing.
    if (column == nullptr || row == nullptr) {
        return std::nullopt;
    }
    return GridHit{GridHit::Kind::Cell,
                   {static_cast<uint16_t>(row->index), static_cast<uint8_t>(column->index)}};
}

void ScrollIntoView(sheet::Host &host, sheet::Cell cell)
{
    sheet::Window &window = host.ActiveWindow();
    const sheet::Sheet &sheet = host.ActiveSheet();
    auto width = [&](int c) { return sheet.ColumnWidth(static_cast<uint8_t>(c)); };
    auto height = [&](int r) { return sheet.RowHeight(static_cast<uint16_t>(r)); };
    // A cell left of the window becomes the first column. The loop below then stops at once, since
    // the scroll column equals the cell's.
    if (cell.column < window.scroll.column) {
        window.scroll.column = cell.column;
    }
    // With columns 60 wide, 200 pixels and a scroll from 0 to show column 4, the sums are 300, 240
    // and 180, so the scroll stops at 2. It also stops at the cell itself, which may be wider than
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

} // namespace sheethost
