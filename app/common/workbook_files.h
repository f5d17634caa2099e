// The workbooks both host programs open: a CSV file read into the first
// sheet, or a small built-in sample with a used area worth fitting.
#pragma once

#include "sheet/sheet.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace sheethost {

// A cell of the host's era holds at most 255 characters.
inline constexpr int kMaxCellText = 255;

// The largest CSV file that a sheet can come from: each of its rows holds
// kColumnCount fields of kMaxCellText characters, each character taking
// the most bytes any Windows-1252 character takes (3, in UTF-8), each field
// quoted, commas between them and CR LF after them; a byte order mark goes
// in front. A larger file cannot fit, and is refused before it is read.
inline constexpr uint64_t kMaxCsvFieldBytes = 2 + kMaxCellText * uint64_t{3};
inline constexpr uint64_t kMaxCsvRowBytes =
    sheet::kColumnCount * kMaxCsvFieldBytes + (sheet::kColumnCount - 1) + 2;
inline constexpr uint64_t kMaxCsvFileBytes = 3 + sheet::kRowCount * kMaxCsvRowBytes;

// Reads CSV text (fields separated by commas, quoted with double quotes,
// quotes doubled inside them, CR LF or LF line ends) into the sheet, one
// line a row from A1. The text is UTF-8 (a byte order mark in front is
// allowed), or Windows-1252 when it is not well-formed UTF-8; the sheet
// keeps its texts in Windows-1252. Answers an empty text on success,
// otherwise what is wrong and on which line (and column, for a character
// that Windows-1252 lacks), and the sheet is left as it was.
std::string LoadCsv(std::string text, sheet::Sheet &sheet);

// A 32-bit program has 2 GB of addresses for the file's text, its text in
// the sheet's code page and the sheet it fills: it takes files of at most
// 128 MiB, and says that the bound is its own.
inline constexpr bool kThirtyTwoBitProgram = sizeof(void *) == 4;
inline constexpr uint64_t kMaxCsvFileBytesHeld =
    kThirtyTwoBitProgram ? uint64_t{128} * 1024 * 1024 : kMaxCsvFileBytes;
inline constexpr const char *kCsvFileBound = kThirtyTwoBitProgram
                                                 ? "the largest CSV file a 32-bit program holds"
                                                 : "the largest CSV file a sheet holds";

// Reads a CSV file: a regular file of at most kMaxCsvFileBytesHeld bytes.
// A file that cannot be read, or is a folder, a pipe or a device, or is
// larger, is an error naming it, and the sheet is left as it was.
std::string LoadCsvFile(const std::filesystem::path &path, sheet::Sheet &sheet);

// The CSV file read through as the program starts, to say at once what
// stops it from loading, with no sheet filled: each instance reads the
// file as it opens. Answers an empty text, or LoadCsvFile's error.
std::string CheckCsvFile(const std::filesystem::path &path);
// An instance's first sheet as the instance opens: the CSV file's, read
// afresh, or the sample.
std::string OpenWorkbook(const std::optional<std::filesystem::path> &csvFile, sheet::Sheet &sheet);

// Fills the sheet with the sample: a yearly table by quarters over B2:H40, with
// headings and yearly totals, so that both fit buttons have something to fit.
void LoadSample(sheet::Sheet &sheet);

} // namespace sheethost
