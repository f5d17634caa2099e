// A CSV file read through the platform's own file calls: a file, not a
// folder or a device, of a bounded size; and the reading of a whole file
// that sheethost.exe's other files share.
#include "file_text.h"
#include "workbook_files.h"

#include <windows.h>

namespace sheethost_win32 {

std::string ReadToEnd(HANDLE file)
{
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) {
        text.append(buffer, read);
    }
    return text;
}

} // namespace sheethost_win32

namespace sheethost {

std::string LoadCsvFile(const std::filesystem::path &path, sheet::Sheet &sheet)
{
    HANDLE file = CreateFileA(path.string().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return path.string() + ": cannot be read";
    }
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return path.string() + ": is no regular file";
    }
    if (static_cast<uint64_t>(size.QuadPart) > kMaxCsvFileBytes) {
        CloseHandle(file);
        return path.string() + ": larger than the largest CSV file a sheet holds";
    }
    std::string text = sheethost_win32::ReadToEnd(file);
    CloseHandle(file);
    std::string error = LoadCsv(std::move(text), sheet);
    return error.empty() ? "" : path.string() + ": " + error;
}

} // namespace sheethost
