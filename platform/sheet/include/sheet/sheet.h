// One sheet of the host's workbook: cells with their values, the used area
// that the values span, and the sizes of columns and rows at 100%.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <string>

namespace sheet {

// A sheet of the host's era: rows 0 to 16383, columns 0 to 255.
constexpr int kRowCount = 16384;
constexpr int kColumnCount = 256;

// Default cell sizes in pixels at 100%: Arial 10's eight digits and padding
// rounded up to 64, and a row of 12.75 points at 96 dots per inch.
constexpr int kDefaultColumnWidth = 64;
constexpr int kDefaultRowHeight = 17;
// Sizes travel as 16-bit pixel counts on the platform.
constexpr int kMaxCellPixels = 32767;

struct Cell {
    uint16_t row = 0;
    uint8_t column = 0;
    auto operator<=>(const Cell &) const = default;
};

struct Area {
    uint16_t firstRow = 0;
    uint16_t lastRow = 0;
    uint8_t firstColumn = 0;
    uint8_t lastColumn = 0;
    bool operator==(const Area &) const = default;

    // The area of one cell.
    static Area Of(Cell cell) { return {cell.row, cell.row, cell.column, cell.column}; }
    Cell TopLeft() const { return {firstRow, firstColumn}; }
    bool Contains(Cell cell) const;
    bool IsCell() const { return firstRow == lastRow && firstColumn == lastColumn; }
    // Inside the sheet, first before last.
    bool IsValid() const;
};

// Where the host lines a value up in its cell: a number on the right (also
// one typed with a sign, grouped thousands or a percent sign), anything
// else on the left.
enum class Alignment { Left, Right };
Alignment AlignmentOf(const std::string &text);

// One sheet of the workbook: its values, and the sizes of its columns and
// rows at 100%. Cell values are kept as a person types them; the host reads
// them as a number, a logical, an error value or text when it must.
class Sheet {
public:
    Sheet(std::string name, uint32_t id);

    const std::string &Name() const { return name_; }
    uint32_t Id() const { return id_; }

    // An empty text clears the cell. A row beyond the sheet throws
    // std::out_of_range.
    void SetValue(Cell cell, std::string text);
    std::string Value(Cell cell) const;
    const std::map<Cell, std::string> &Values() const { return values_; }

    // The last cell of the used area: where the last row and the last column
    // that hold a value meet, which need not hold a value itself; A1 for an
    // empty sheet. Kept up as values change, so that asking looks at no
    // value.
    Cell LastCell() const;

    // A size of 0 hides the column or row. Sizes outside 0..kMaxCellPixels
    // and rows beyond the sheet throw std::out_of_range.
    int ColumnWidth(uint8_t column) const;
    int RowHeight(uint16_t row) const;
    void SetColumnWidth(uint8_t column, int pixels);
    void SetRowHeight(uint16_t row, int pixels);

    // How many of the columns first..last (rows first..last) have each width
    // (height) at 100%, so that their total at a zoom is a short sum over the
    // sizes there are rather than one over every column or row. Rows beyond
    // the sheet throw std::out_of_range; first after last counts none.
    std::map<int, int> ColumnWidthCounts(uint8_t first, uint8_t last) const;
    std::map<int, int> RowHeightCounts(uint16_t first, uint16_t last) const;

    // Counts the changes to values and sizes, so that a view can tell
    // cheaply whether what it shows of the sheet is still current.
    uint64_t Revision() const { return revision_; }

private:
    std::string name_;
    uint32_t id_;
    std::map<Cell, std::string> values_;
    // How many values each column holds: the used area's last column is the
    // last one holding any, its last row that of the last value.
    std::array<uint32_t, kColumnCount> columnValues_{};
    std::map<uint8_t, int> columnWidths_; // only those that differ from the default
    std::map<uint16_t, int> rowHeights_;
    uint64_t revision_ = 0;
};

} // namespace sheet
