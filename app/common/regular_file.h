// Reading a file the user named, with bounds: only a regular file, and
// only up to a size, so that a folder, a pipe or a device such as
// /dev/zero is refused at once instead of read until memory runs out.
// Each program defines it with its platform's file calls:
// regular_file_posix.cpp, regular_file_win32.cpp.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace sheethost {

// Why a file was not read, worded to follow its name: "is a folder, not a
// regular file".
struct FileRefusal {
    std::string reason;
};

// The bytes of a regular file of at most maxBytes bytes. The checks are
// made on the opened file itself, so that a name that comes to mean
// another file between check and read cannot slip past them; a file that
// grows beyond the bound while it is read is refused too. limitName says
// what the bound is, for the refusal ("the largest CSV file a sheet holds").
std::variant<std::string, FileRefusal>
ReadRegularFile(const std::filesystem::path &path, uint64_t maxBytes, std::string_view limitName);

} // namespace sheethost
