// The workbooks both host programs open: a CSV file read into the first
// sheet, or a small built-in sample with a used area worth fitting.
#pragma once

#include "sheet/sheet.h"

#include <filesystem>
#include <string>

namespace sheethost {

// Reads CSV text (fields separated by commas, quoted with double quotes,
// quotes doubled inside them, CR LF or LF line ends) into the sheet, one
// line a row from A1. Answers an empty text on success, otherwise what is
// wrong and on which line, and the sheet is left as it was.
std::string LoadCsv(const std::string &text, sheet::Sheet &sheet);

// Reads a CSV file; a file that cannot be read is an error naming it. Each
// program defines it with its platform's file reading.
std::string LoadCsvFile(const std::filesystem::path &path, sheet::Sheet &sheet);

// Fills the sheet with the sample: a yearly table by quarters over B2:H40, with
// headings and yearly totals, so that both fit buttons have something to fit.
void LoadSample(sheet::Sheet &sheet);

} // namespace sheethost
