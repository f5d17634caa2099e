// The active window's geometry: cell sizes at a zoom, the zoom that fits an
// area, and which cells show at the scroll position. The page that draws the
// grid scales cells the same way, so what fits here fits on the screen.
#include "sheet/host.h"

#include <algorithm>
#include <climits>
#include <map>

namespace sheet {
namespace {

// The first row (or column) to show so that `target` shows, moving as
// little as possible from `first`: a target before the first becomes the
// first; one beyond the window's extent becomes the last that shows whole.
template <typename SizeOf>
int ScrollAxis(int first, int target, int extent, SizeOf size)
{
    if (target <= first) {
        return target;
    }
    long long offset = 0;
    for (int i = first; i < target; i++) {
        offset += size(i);
    }
    if (offset + size(target) <= extent) {
        return first;
    }
    int top = target;
    long long used = size(target);
    while (top > 0 && used + size(top - 1) <= extent) {
        top--;
        used += size(top);
    }
    return top;
}

// The scroll position from which the window shows the cell, moving as
// little as possible from where it is.
Cell ScrollShowing(const Host &host, Cell cell)
{
    const Sheet &sheet = host.ActiveSheet();
    const Window &window = host.ActiveWindow();
    auto height = [&](int row) { return host.Scaled(sheet.RowHeight(static_cast<uint16_t>(row))); };
    auto width = [&](int column) {
        return host.Scaled(sheet.ColumnWidth(static_cast<uint8_t>(column)));
    };
    return {static_cast<uint16_t>(
                ScrollAxis(window.scroll.row, cell.row, window.CellHeight(window.zoom), height)),
            static_cast<uint8_t>(ScrollAxis(window.scroll.column, cell.column,
                                            window.CellWidth(window.zoom), width))};
}

} // namespace

int Window::CellWidth(int atZoom) const
{
    return std::max(0, width - Host::Scaled(headingWidth, atZoom));
}

int Window::CellHeight(int atZoom) const
{
    return std::max(0, height - Host::Scaled(headingHeight, atZoom));
}

int Host::Scaled(int pixels, int zoom)
{
    if (pixels <= 0) {
        return 0;
    }
    long long scaled = static_cast<long long>(pixels) * zoom / 100;
    return static_cast<int>(std::clamp<long long>(scaled, 1, INT_MAX));
}

int Host::Scaled(int pixels) const
{
    return Scaled(pixels, window_.zoom);
}

int16_t Host::FitZoom(const Area &area) const
{
    const Sheet &sheet = ActiveSheet();
    // Every column (row) of one size scales alike, so each candidate zoom
    // costs a sum over the sizes the area has, however large it is.
    const std::map<int, int> widths = sheet.ColumnWidthCounts(area.firstColumn, area.lastColumn);
    const std::map<int, int> heights = sheet.RowHeightCounts(area.firstRow, area.lastRow);
    auto extent = [](const std::map<int, int> &counts, int zoom) {
        long long total = 0;
        for (const auto &[pixels, count] : counts) {
            total += static_cast<long long>(count) * Scaled(pixels, zoom);
        }
        return total;
    };
    auto fits = [&](int zoom) {
        return extent(widths, zoom) <= window_.CellWidth(zoom) &&
               extent(heights, zoom) <= window_.CellHeight(zoom);
    };
    // Scaled sizes grow with the zoom, so whether the area fits flips once.
    // The search ends at the floor when nothing fits.
    int low = kZoomMin;
    int high = kZoomMax;
    while (low < high) {
        int middle = low + (high - low + 1) / 2;
        if (fits(middle)) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return static_cast<int16_t>(low);
}

bool Host::IsVisible(Cell cell) const
{
    return ScrollShowing(*this, cell) == window_.scroll;
}

void Host::ScrollIntoView(Cell cell)
{
    window_.scroll = ScrollShowing(*this, cell);
}

} // namespace sheet
