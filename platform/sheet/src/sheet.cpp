// Cells, areas and the sheets of the workbook.
#include "sheet/sheet.h"

#include "values.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace sheet {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Skips the digits at `at`; answers how many there were.
size_t SkipDigits(std::string_view text, size_t &at)
{
    const size_t from = at;
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
    }
    return at - from;
}

// What the host reads as a number as it is typed: a decimal ("12", "-3.5",
// ".5", "1e3"), also with a sign in front, thousands grouped by commas or a
// percent sign behind ("+5", "1,000", "12%", "-1,234.5%"). Called for every
// cell a grid shows, so it scans the text once and copies nothing.
bool IsTypedNumber(std::string_view text)
{
    size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const size_t lead = SkipDigits(text, at);
    // ".5": the fraction alone needs a digit.
    if (lead == 0 && !(at + 1 < text.size() && text[at] == '.' && IsDigit(text[at + 1]))) {
        return false;
    }
    if (lead > 0 && at < text.size() && text[at] == ',') {
        if (lead > 3) {
            return false;
        }
        while (at < text.size() && text[at] == ',') {
            ++at;
            if (SkipDigits(text, at) != 3) {
                return false;
            }
        }
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        SkipDigits(text, at);
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        if (SkipDigits(text, at) == 0) {
            return false;
        }
    }
    if (at < text.size() && text[at] == '%') {
        ++at;
    }
    return at == text.size();
}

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
    return IsTypedNumber(text) ? Alignment::Right : Alignment::Left;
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
