// The machine's side of the private profile functions: where the Windows
// directory is, and a way for tests to make a write fail part way.
#pragma once

#include <filesystem>

namespace win16 {

// The per-user default: $XDG_CONFIG_HOME/tavixl, or ~/.config/tavixl.
std::filesystem::path DefaultWindowsDirectory();

// Where profile files named without a directory live. It is created, with
// its parents, by the first write that needs it.
void SetWindowsDirectory(const std::filesystem::path &directory);
const std::filesystem::path &WindowsDirectory();

// The path a profile file name stands for: as given when it has a directory
// part, otherwise inside the Windows directory.
std::filesystem::path ProfilePath(const char *fileName);

// The steps of a profile write, in order. A test arms one to fail once, as
// if the system had refused it (a full disk, say).
enum class ProfileWriteStep { CreateTemporary, Write, Flush, Close, Rename };
void FailNextProfileWriteAt(ProfileWriteStep step);

} // namespace win16
