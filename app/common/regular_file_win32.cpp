// A file the user named, read through the platform's own file calls.
#include "regular_file.h"
#include "system_message_win32.h"

#include <windows.h>

namespace sheethost {
namespace {

// Closes the handle on every way out.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle()
    {
        // CreateFileA reports failure with INVALID_HANDLE_VALUE rather than null, so that is the
        // value to leave unclosed.
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Folders are refused before this is reached; a type the system cannot tell ends as "not a file".
std::string KindOf(DWORD type)
{
    if (type == FILE_TYPE_PIPE) {
        return "a pipe";
    }
    if (type == FILE_TYPE_CHAR) {
        return "a device";
    }
    return "not a file";
}

std::string TooLarge(uint64_t size, uint64_t maxBytes, std::string_view limitName)
{
    return "is larger than " + std::string(limitName) + " (" + std::to_string(size) +
           " bytes, at most " + std::to_string(maxBytes) + ")";
}

// Takes the error code as an argument, so that callers fetch it right after the failing call,
// before another call can replace it.
std::string CannotBeRead(DWORD error)
{
    return "cannot be read: " + SystemMessage(error);
}

} // namespace

std::variant<std::string, FileRefusal>
ReadRegularFile(const std::filesystem::path &path, uint64_t maxBytes, std::string_view limitName)
{
    const std::string name = path.string();
    const DWORD attributes = GetFileAttributesA(name.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too, so without the first test
    // a missing file would be called a folder. Folders are caught by name because CreateFileA,
    // opened as below, fails on them with a mere access error.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileRefusal{"is a folder, not a regular file"};
    }
    // Sharing for writing lets a file open in another program be read, which is also why it can
    // grow during the loop below.
    Handle file(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        return FileRefusal{CannotBeRead(GetLastError())};
    }
    const DWORD type = GetFileType(file.get());
    if (type != FILE_TYPE_DISK) {
        return FileRefusal{"is " + KindOf(type) + ", not a regular file"};
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        return FileRefusal{CannotBeRead(GetLastError())};
    }
    const auto bytes = static_cast<uint64_t>(size.QuadPart);
    if (bytes > maxBytes) {
        return FileRefusal{TooLarge(bytes, maxBytes, limitName)};
    }
    std::string text;
    text.reserve(static_cast<size_t>(bytes));
    char buffer[65536];
    DWORD got = 0;
    for (;;) {
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) {
            return FileRefusal{CannotBeRead(GetLastError())};
        }
        // A successful read of zero bytes marks the end of the file.
        if (got == 0) {
            return text;
        }
        // Tested before the append, so text stays within maxBytes even when the file is longer
        // than the size taken above.
        if (text.size() + got > maxBytes) {
            return FileRefusal{TooLarge(text.size() + got, maxBytes, limitName) +
                               ", having grown while it was read"};
        }
        text.append(buffer, got);
    }
}

} // namespace sheethost
