// Cells, areas and the sheets of the workbook.
#include "sheet/sheet.h"

#include "values.h"

#include <algorithm>
#include <regex>
#include <stdexcept>
#include <utility>

namespace sheet {
namespace {

void CheckRow(uint16_t row)
{
    if (row >= kRowCount) {
        throw std::out_of_range("row " + std::to_string(row) + " is beyond the sheet");
    }
}

void CheckSize(int pixels)
{
    if (pixels < 0 || pixels > kMaxCellPixels) {
        throw std::out_of_range("cell size " + std::to_string(pixels) + " px");
    }
}

// Keeps only the sizes that differ from the default, so that lookups stay
// short on a sheet with a few odd columns.
template <typename Key>
void SetSize(std::map<Key, int> &sizes, Key key, int pixels, int normal)
{
    CheckSize(pixels);
    if (pixels == normal) {
        sizes.erase(key);
    } else {
        sizes[key] = pixels;
    }
}

template <typename Key>
int SizeOf(const std::map<Key, int> &sizes, Key key, int normal)
{
    auto found = sizes.find(key);
    return found == sizes.end() ? normal : found->second;
}

// Only the sizes kept apart are looked at: the rest of the range has the
// default.
template <typename Key>
std::map<int, int> SizeCounts(const std::map<Key, int> &sizes, Key first, Key last, int normal)
{
    std::map<int, int> counts;
    if (first > last) {
        return counts;
    }
    int others = 0;
    for (auto it = sizes.lower_bound(first); it != sizes.end() && it->first <= last; ++it) {
        counts[it->second]++;
        others++;
    }
    int defaults = last - first + 1 - others;
    if (defaults > 0) {
        counts[normal] += defaults;
    }
    return counts;
}

} // namespace

Alignment AlignmentOf(const std::string &text)
{
    // What the host reads as a number as it is typed, beyond a plain
    // decimal: a sign in front, thousands grouped by commas, a percent sign
    // behind ("+5", "1,000", "12%", "-1,234.5%").
    static const std::regex kTypedNumber(R"([+-]?(\d{1,3}(,\d{3})+|\d+)(\.\d*)?([eE][+-]?\d+)?%?)");
    if (CellValue(text).type == kTypeNum || std::regex_match(text, kTypedNumber)) {
        return Alignment::Right;
    }
    return Alignment::Left;
}

bool Area::Contains(Cell cell) const
{
    return cell.row >= firstRow && cell.row <= lastRow && cell.column >= firstColumn &&
           cell.column <= lastColumn;
}

bool Area::IsValid() const
{
    return firstRow <= lastRow && lastRow < kRowCount && firstColumn <= lastColumn;
}

Sheet::Sheet(std::string name, uint32_t id) : name_(std::move(name)), id_(id) {}

void Sheet::SetValue(Cell cell, std::string text)
{
    CheckRow(cell.row);
    ++revision_;
    if (text.empty()) {
        if (values_.erase(cell) > 0) {
            columnValues_[cell.column]--;
        }
    } else if (values_.insert_or_assign(cell, std::move(text)).second) {
        columnValues_[cell.column]++;
    }
}

std::string Sheet::Value(Cell cell) const
{
    auto found = values_.find(cell);
    return found == values_.end() ? std::string() : found->second;
}

Cell Sheet::LastCell() const
{
    if (values_.empty()) {
        return {};
    }
    // Values are kept row by row, so the last one is in the last row.
    Cell last{values_.rbegin()->first.row, 0};
    for (int column = kColumnCount - 1; column > 0; column--) {
        if (columnValues_[column] > 0) {
            last.column = static_cast<uint8_t>(column);
            break;
        }
    }
    return last;
}

int Sheet::ColumnWidth(uint8_t column) const
{
    return SizeOf(columnWidths_, column, kDefaultColumnWidth);
}

int Sheet::RowHeight(uint16_t row) const
{
    CheckRow(row);
    return SizeOf(rowHeights_, row, kDefaultRowHeight);
}

std::map<int, int> Sheet::ColumnWidthCounts(uint8_t first, uint8_t last) const
{
    return SizeCounts(columnWidths_, first, last, kDefaultColumnWidth);
}

std::map<int, int> Sheet::RowHeightCounts(uint16_t first, uint16_t last) const
{
    if (first <= last) {
        CheckRow(last);
    }
    return SizeCounts(rowHeights_, first, last, kDefaultRowHeight);
}

void Sheet::SetColumnWidth(uint8_t column, int pixels)
{
    SetSize(columnWidths_, column, pixels, kDefaultColumnWidth);
    ++revision_;
}

void Sheet::SetRowHeight(uint16_t row, int pixels)
{
    CheckRow(row);
    SetSize(rowHeights_, row, pixels, kDefaultRowHeight);
    ++revision_;
}

} // namespace sheet
