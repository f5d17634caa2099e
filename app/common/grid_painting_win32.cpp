// The grid window's GDI painter (grid_painting.h).
#include "grid_painting.h"

#include <array>
#include <optional>
#include <string>

namespace sheethost {

namespace {

// The selection's shade, the page's: a fifth of navy over white.
constexpr COLORREF kSelectionShade = RGB(209, 209, 232);
constexpr COLORREF kGridlineColour = RGB(192, 192, 192);

RECT ToRect(const GridRect &rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

} // namespace

// Paints in layers, each over the last: white ground, selection shade, white active cell,
// gridlines, cell text, headings, and last the active cell's frame. The order matters because the
// fills are opaque: shading after the gridlines would wipe them out.
void PaintGrid(HDC dc, const sheet::Host &host, const GridGeometry &grid)
{
    const sheet::Window &window = host.ActiveWindow();
    const sheet::Sheet &sheet = host.ActiveSheet();
    const RECT rect = ToRect(grid.rect);
    const GridRect cells = grid.CellArea();
    // A negative height asks GDI for the character height without internal leading, not for the
    // line height.
    HFONT font = CreateFontA(-grid.fontSize, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                             0, 0, 0, 0, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    // Without this, each text would be drawn on a box of the background colour, covering the
    // selection shade.
    SetBkMode(dc, TRANSPARENT);
    // This fill is also the window's erasing, since GridWindow::Handle answers WM_ERASEBKGND with
    // 1 and draws nothing there.
    FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));

    // The selection shaded, the active cell left white, as the page has it.
    HBRUSH shade = CreateSolidBrush(kSelectionShade);
    for (const sheet::Area &area : window.selection) {
        // An area with no box in this layout is skipped. Where areas overlap, the opaque brush
        // leaves the same shade.
        if (std::optional<GridRect> box = AreaBox(grid, area)) {
            RECT fill = ToRect(*box);
            FillRect(dc, &fill, shade);
        }
    }
    DeleteObject(shade);
    const std::optional<GridRect> active = AreaBox(grid, sheet::Area::Of(window.active));
    if (active) {
        RECT fill = ToRect(*active);
        FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }

    // The gridlines on the last pixel of each line shown.
    HPEN pen = CreatePen(PS_SOLID, 1, kGridlineColour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (const GridLine &column : grid.columns) {
        // A column with start 64 and size 64 covers offsets 64 to 127, so its line stands at 127
        // and the next column begins clear of it.
        const int x = cells.left + column.start + column.size - 1;
        MoveToEx(dc, x, cells.top, nullptr);
        LineTo(dc, x, cells.bottom);
    }
    for (const GridLine &row : grid.rows) {
        const int y = cells.top + row.start + row.size - 1;
        MoveToEx(dc, cells.left, y, nullptr);
        LineTo(dc, cells.right, y);
    }
    // The pen must be out of the device context before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);

    // The filled cells of each row shown, found in the sheet's values in
    // their order rather than asked for one by one.
    std::array<const GridLine *, sheet::kColumnCount> shownColumns{};
    // Indexed by the sheet's column number; a null entry means the column is not shown. The
    // pointers are into grid.columns, which stays unchanged while painting.
    for (const GridLine &column : grid.columns) {
        shownColumns[static_cast<size_t>(column.index)] = &column;
    }
    const auto &values = sheet.Values();
    for (const GridLine &row : grid.rows) {
        // front() and back() below need at least one column.
        if (grid.columns.empty()) {
            break;
        }
        const sheet::Cell from{static_cast<uint16_t>(row.index),
                               static_cast<uint8_t>(grid.columns.front().index)};
        // This relies on the values being ordered by row, then column. With row 4 and columns 2 to
        // 9 shown, it starts at the first value not before (4, 2) and stops at a later row or at
        // column 10.
        for (auto it = values.lower_bound(from); it != values.end() && it->first.row == row.index &&
                                                 it->first.column <= grid.columns.back().index;
             ++it) {
            const GridLine *column = shownColumns[it->first.column];
            if (column == nullptr || it->second.empty()) {
                continue;
            }
            CellTextPlace place = PlaceCellText(grid, *column, row, it->second);
            RECT box = ToRect(place.box);
            const UINT side = place.alignment == sheet::Alignment::Right ? DT_RIGHT : DT_LEFT;
            // DT_NOPREFIX keeps an ampersand in a cell as text instead of underlining the next
            // letter.
            DrawTextA(dc, it->second.c_str(), -1, &box,
                      side | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }

    // The headings over the cells' edges.
    HBRUSH heading = GetSysColorBrush(COLOR_BTNFACE);
    // The heading brush belongs to the system, so it is not deleted here.
    RECT corner{rect.left, rect.top, cells.left, cells.top};
    FillRect(dc, &corner, heading);
    for (const GridLine &column : grid.columns) {
        RECT box{cells.left + column.start, rect.top, cells.left + column.start + column.size,
                 cells.top};
        FillRect(dc, &box, heading);
        DrawTextA(dc, ColumnName(column.index).c_str(), -1, &box,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    for (const GridLine &row : grid.rows) {
        RECT box{rect.left, cells.top + row.start, cells.left, cells.top + row.start + row.size};
        FillRect(dc, &box, heading);
        DrawTextA(dc, std::to_string(row.index + 1).c_str(), -1, &box,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }

    // The active cell's frame, two pixels wide.
    if (active) {
        RECT frame = ToRect(*active);
        HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        FrameRect(dc, &frame, black);
        // The second ring lies one pixel inside the first, so the frame grows inwards and stays
        // within the cell's box.
        InflateRect(&frame, -1, -1);
        FrameRect(dc, &frame, black);
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
}

} // namespace sheethost
