// A file the user named, read through the platform's own file calls.
#include "regular_file.h"
#include "system_message_win32.h"

#include <windows.h>

namespace sheethost {
namespace {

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

std::string CannotBeRead(DWORD error)
{
    return "cannot be read: " + SystemMessage(error);
}

} // namespace

std::variant<RegularFile, FileRefusal>
RegularFile::Open(const std::filesystem::path &path, uint64_t maxBytes, std::string_view limitName)
{
    const std::string name = path.string();
    // Asked before opening, since CreateFileA without backup semantics fails on a folder with a
    // bare access error. INVALID_FILE_ATTRIBUTES has all bits set, the directory bit too, so it is
    // ruled out first; a missing name goes on to CreateFileA, whose error words the refusal.
    const DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FileRefusal{"is a folder, not a regular file"};
    }
    // Others may go on writing while the file is open, which is why Read checks the bound again.
    HANDLE handle = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return FileRefusal{CannotBeRead(GetLastError())};
    }
    // Closed with the file from here on, whichever way Open leaves.
    RegularFile file(reinterpret_cast<intptr_t>(handle), 0, maxBytes, limitName);
    const DWORD type = GetFileType(handle);
    if (type != FILE_TYPE_DISK) {
        return FileRefusal{"is " + KindOf(type) + ", not a regular file"};
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) {
        // GetLastError is called while the result is built, before the destructor of file calls
        // CloseHandle and can change the code.
        return FileRefusal{CannotBeRead(GetLastError())};
    }
    file.size_ = static_cast<uint64_t>(size.QuadPart);
    if (file.size_ > maxBytes) {
        return FileRefusal{LargerThan(file.size_, maxBytes, limitName)};
    }
    return file;
}

RegularFile::~RegularFile()
{
    // -1 is both INVALID_HANDLE_VALUE and the mark the move constructor leaves, so a moved-from
    // file closes nothing.
    if (handle_ != -1) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    }
}

std::variant<size_t, FileRefusal> RegularFile::ReadSome(char *into, size_t size)
{
    // One read takes at most what a DWORD counts.
    const DWORD wanted = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD got = 0;
    // Success with got at 0 is the end of the file. The cap above keeps a large size from looking
    // like that: 0x100000000 cast straight to a DWORD would be 0. A capped read is merely short,
    // and the next one goes on from there.
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), into, wanted, &got, nullptr)) {
        return FileRefusal{CannotBeRead(GetLastError())};
    }
    return static_cast<size_t>(got);
}

std::optional<FileRefusal> RegularFile::SeekToStart()
{
    LARGE_INTEGER start{};
    // An offset of zero from FILE_BEGIN; the new position is not asked for, hence the nullptr.
    if (!SetFilePointerEx(reinterpret_cast<HANDLE>(handle_), start, nullptr, FILE_BEGIN)) {
        return FileRefusal{CannotBeRead(GetLastError())};
    }
    return std::nullopt;
}

} // namespace sheethost
