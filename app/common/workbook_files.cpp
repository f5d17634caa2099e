/*
 * Turns CSV text into cells in two stages: the bytes are brought into Windows-1252, then one pass
 * splits them into fields held in a list. The sheet is written only once the whole text has
 * passed, so an error on a late line cannot leave it half filled. Loading from a file adds a
 * bounded read in front and the path to the error; the sample skips parsing and writes straight
 * into the sheet.
 */
#include "workbook_files.h"

#include "code_page.h"
#include "regular_file.h"

#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sheethost {
namespace {

std::string Where(int line)
{
    return "line " + std::to_string(line) + ": ";
}

std::string FieldTooLong(int line)
{
    return Where(line) + "a field of more than " + std::to_string(kMaxCellText) + " characters";
}

// The CSV file's bytes in the sheet's code page, in place; answers what
// stops that, or an empty text.
std::string IntoCodePage(std::string &bytes)
{
    if (!IsUtf8(bytes)) {
        return ""; // Windows-1252 already
    }
    std::string_view utf8 = bytes;
    if (utf8.starts_with(kUtf8ByteOrderMark)) {
        utf8.remove_prefix(kUtf8ByteOrderMark.size());
    }
    auto converted = Utf8ToCodePage(utf8);
    if (auto *lacking = std::get_if<Unencodable>(&converted)) {
        // The offset and the view both start behind the byte order mark, so the mark does not
        // shift the column reported.
        const TextPosition at = PositionOf(utf8, lacking->offset);
        return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " +
               DescribeCharacter(lacking->character) +
               " is not in Windows-1252, the sheet's code page";
    }
    // The view points into these bytes, so they are replaced only here, after its last use.
    bytes = std::move(std::get<std::string>(converted));
    return "";
}

} // namespace

std::string LoadCsv(std::string text, sheet::Sheet &sheet)
{
    if (std::string error = IntoCodePage(text); !error.empty()) {
        return error;
    }
    std::vector<std::pair<sheet::Cell, std::string>> cells;
    size_t at = 0;
    int line = 1;
    int row = 0;
    int column = 0;
    // Each turn reads one field and the separator behind it: "a,,b" stores A1 and C1, and the
    // empty field merely moves the column on.
    while (at < text.size()) {
        std::string field;
        // A quoted field may run over several lines; keeping its first line lets an unclosed quote
        // be reported where it opened.
        int fieldLine = line;
        if (text[at] == '"') {
            at++;
            for (;;) {
                if (at >= text.size()) {
                    return Where(fieldLine) + "a quoted field is not closed";
                }
                // The doubled quote has to be tested before the single one, which would otherwise
                // end the field early: "a""b" in quotes gives a"b.
                if (text[at] == '"' && at + 1 < text.size() && text[at + 1] == '"') {
                    field += '"';
                    at += 2;
                } else if (text[at] == '"') {
                    at++;
                    break;
                } else {
                    // A line end inside quotes counts as a line of the file but not as a row, so
                    // the two numbers can drift apart.
                    line += text[at] == '\n';
                    field += text[at++];
                }
                // As the field grows, so that one endless field is not
                // copied whole first.
                if (field.size() > kMaxCellText) {
                    return FieldTooLong(fieldLine);
                }
            }
            if (at < text.size() && text[at] != ',' && text[at] != '\n' && text[at] != '\r') {
                return Where(line) + "text follows a quoted field";
            }
        } else {
            while (at < text.size() && text[at] != ',' && text[at] != '\n' && text[at] != '\r') {
                if (text[at] == '"') {
                    return Where(line) + "a quote inside an unquoted field";
                }
                field += text[at++];
                if (field.size() > kMaxCellText) {
                    return FieldTooLong(fieldLine);
                }
            }
        }
        // Both bounds are checked before the casts below, which would otherwise wrap. A line end
        // closing the last permitted row passes, since the loop stops before another field is
        // read.
        if (row >= sheet::kRowCount) {
            return Where(fieldLine) + "more than " + std::to_string(sheet::kRowCount) + " rows";
        }
        if (column >= sheet::kColumnCount) {
            return Where(fieldLine) + "more than " + std::to_string(sheet::kColumnCount) +
                   " columns";
        }
        if (!field.empty()) {
            cells.push_back({{static_cast<uint16_t>(row), static_cast<uint8_t>(column)}, field});
        }
        if (at < text.size() && text[at] == ',') {
            at++;
            column++;
            // A comma at the very end still opens one more, empty field.
            continue;
        }
        // CR LF is taken as one line end, and either character alone also ends the row. A blank
        // line still uses up a row.
        if (at < text.size() && text[at] == '\r') {
            at++;
        }
        if (at < text.size() && text[at] == '\n') {
            at++;
        }
        line++;
        row++;
        column = 0;
    }
    for (auto &[cell, value] : cells) {
        sheet.SetValue(cell, std::move(value));
    }
    return "";
}

std::string LoadCsvFile(const std::filesystem::path &path, sheet::Sheet &sheet)
{
    auto read = ReadRegularFile(path, kMaxCsvFileBytesHeld, kCsvFileBound);
    if (auto *refusal = std::get_if<FileRefusal>(&read)) {
        return path.string() + ": " + refusal->reason;
    }
    std::string error = LoadCsv(std::move(std::get<std::string>(read)), sheet);
    return error.empty() ? "" : path.string() + ": " + error;
}

void LoadSample(sheet::Sheet &sheet)
{
    static const char *const kHeadings[] = {"Region", "Q1", "Q2", "Q3", "Q4", "Year", "Share"};
    static const char *const kRegions[] = {"North", "South", "East", "West", "Centre"};
    constexpr uint16_t kTop = 1; // row 2
    constexpr uint8_t kLeft = 1; // column B
    constexpr int kRows = 38;    // data rows, so the table ends on row 40

    for (uint8_t i = 0; i < 7; i++) {
        sheet.SetValue({kTop, static_cast<uint8_t>(kLeft + i)}, kHeadings[i]);
    }
    // The shares need the total of all rows, so they are written in a second pass from the years
    // kept here.
    long total = 0;
    std::vector<long> years;
    for (int r = 0; r < kRows; r++) {
        uint16_t row = static_cast<uint16_t>(kTop + 1 + r);
        // Row index 7 gives "East 2": region 7 % 5 = 2, number 7 / 5 + 1 = 2.
        sheet.SetValue({row, kLeft},
                       std::string(kRegions[r % 5]) + " " + std::to_string(r / 5 + 1));
        long year = 0;
        for (uint8_t q = 0; q < 4; q++) {
            // A fixed, varied pattern: the same sample every time.
            long value = 100 + (r * 37 + q * 53) % 400;
            year += value;
            sheet.SetValue({row, static_cast<uint8_t>(kLeft + 1 + q)}, std::to_string(value));
        }
        sheet.SetValue({row, static_cast<uint8_t>(kLeft + 5)}, std::to_string(year));
        years.push_back(year);
        total += year;
    }
    for (int r = 0; r < kRows; r++) {
        uint16_t row = static_cast<uint16_t>(kTop + 1 + r);
        // Whole thousandths, rounded down, give one decimal without floating point: 26 becomes
        // "2.6%". The total cannot be zero, as each value is at least 100.
        long permille = years[static_cast<size_t>(r)] * 1000 / total;
        sheet.SetValue({row, static_cast<uint8_t>(kLeft + 6)},
                       std::to_string(permille / 10) + "." + std::to_string(permille % 10) + "%");
    }
}

} // namespace sheethost
