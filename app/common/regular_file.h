// Reading a file the user named, with bounds: only a regular file, and
// only up to a size, so that a folder, a pipe or a device such as
// /dev/zero is refused at once instead of read until memory runs out.
// Each program opens, reads and closes it with its platform's file calls
// (regular_file_posix.cpp, regular_file_win32.cpp); the rest is shared
// (regular_file.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sheethost {

// Why a file was not read, worded to follow its name: "is a folder, not a
// regular file".
struct FileRefusal {
    std::string reason;
};

// A regular file opened for reading a piece at a time, so that a large
// one need never be held whole: at most maxBytes bytes long, as opened and
// as read. Open makes the checks ReadRegularFile makes.
class RegularFile {
public:
    static std::variant<RegularFile, FileRefusal>
    Open(const std::filesystem::path &path, uint64_t maxBytes, std::string_view limitName);
    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&) = delete;
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;
    ~RegularFile();

    uint64_t Size() const { return size_; } // as opened

    // Up to size bytes, from where the last read ended: how many, 0 at the
    // end; or why not: a read that failed, or the file grown past its
    // bound since it was opened.
    std::variant<size_t, FileRefusal> Read(char *into, size_t size);
    // Back to its first byte, for reading it again.
    std::optional<FileRefusal> Rewind();

private:
    RegularFile(intptr_t handle, uint64_t size, uint64_t maxBytes, std::string_view limitName)
        : handle_(handle), size_(size), maxBytes_(maxBytes), limitName_(limitName)
    {
    }
    // The platform's own read, and going back to the start.
    std::variant<size_t, FileRefusal> ReadSome(char *into, size_t size);
    std::optional<FileRefusal> SeekToStart();

    intptr_t handle_; // the platform's descriptor or handle; -1 once moved from
    uint64_t size_;
    uint64_t maxBytes_;
    std::string limitName_;
    uint64_t read_ = 0; // since the start
};

// "is larger than LIMIT (SIZE bytes, at most MAX)".
std::string LargerThan(uint64_t size, uint64_t maxBytes, std::string_view limitName);

// The bytes of a regular file of at most maxBytes bytes. The checks are
// made on the opened file itself, so that a name that comes to mean
// another file between check and read cannot slip past them; a file that
// grows beyond the bound while it is read is refused too. limitName says
// what the bound is, for the refusal ("the largest CSV file a sheet holds").
std::variant<std::string, FileRefusal>
ReadRegularFile(const std::filesystem::path &path, uint64_t maxBytes, std::string_view limitName);

} // namespace sheethost
