// A CSV file read through the stand-in platform's whole-file reader.
#include "workbook_files.h"

#include <win16/atomic_file.h>

#include <optional>

namespace sheethost {

std::string LoadCsvFile(const std::filesystem::path &path, sheet::Sheet &sheet)
{
    std::optional<std::string> text = win16::ReadWholeFile(path);
    if (!text) {
        return path.string() + ": cannot be read";
    }
    std::string error = LoadCsv(*text, sheet);
    return error.empty() ? "" : path.string() + ": " + error;
}

} // namespace sheethost
