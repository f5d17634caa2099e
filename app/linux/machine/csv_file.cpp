// A CSV file read as the stand-ins' host program reads a file it is named:
// a regular file, of a bounded size.
#include "machine/regular_file.h"
#include "workbook_files.h"

#include <utility>
#include <variant>

namespace sheethost {

std::string LoadCsvFile(const std::filesystem::path &path, sheet::Sheet &sheet)
{
    auto read = ReadRegularFile(path, kMaxCsvFileBytes, "the largest CSV file a sheet holds");
    if (auto *refusal = std::get_if<FileRefusal>(&read)) {
        return path.string() + ": " + refusal->reason;
    }
    std::string error = LoadCsv(std::move(std::get<std::string>(read)), sheet);
    return error.empty() ? "" : path.string() + ": " + error;
}

} // namespace sheethost
