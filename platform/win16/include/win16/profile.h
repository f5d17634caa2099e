// The machine's side of the private profile functions: where the Windows
// directory is, why the last write failed, and a way for tests to make a
// write fail part way.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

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

// A write of a profile file that failed: the file, and why ("is
// read-only", "cannot create a file beside it: Permission denied"). The
// platform's caller sees FALSE alone, as on the platform of old, and the
// add-in does not look; the host program asks, to tell the person.
struct ProfileWriteFailure {
    std::filesystem::path file;
    std::string reason;
};
// The last failure since the last call, and forgets it.
std::optional<ProfileWriteFailure> TakeProfileWriteFailure();

// The steps of a profile write, in order. A test arms one to fail once, as
// if the system had refused it (a full disk, say).
enum class ProfileWriteStep { CreateTemporary, Write, Flush, Close, Rename };
void FailNextProfileWriteAt(ProfileWriteStep step);

} // namespace win16
