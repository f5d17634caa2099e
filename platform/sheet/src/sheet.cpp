// Cells, areas and the sheets of the workbook.
#include "sheet/sheet.h"

#include <algorithm>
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

} // namespace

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
        values_.erase(cell);
    } else {
        values_[cell] = std::move(text);
    }
}

std::string Sheet::Value(Cell cell) const
{
    auto found = values_.find(cell);
    return found == values_.end() ? std::string() : found->second;
}

Cell Sheet::LastCell() const
{
    Cell last;
    for (const auto &[cell, text] : values_) {
        last.row = std::max(last.row, cell.row);
        last.column = std::max(last.column, cell.column);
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
