// Reading whole files, for the platform and the host programs: plainly, or
// as a private profile file is read, without trusting what lies at its
// name: symbolic links are followed to the file they name, and only a
// regular file of a sane size is read, so that a pipe, a device or a folder
// there can neither block nor be replaced.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace win16 {

// The file's bytes; nothing when it does not exist or cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path &path);

// The largest profile file read or written: 16 MB. A larger one is taken for
// something other than settings, and the platform would have read nothing.
inline constexpr std::size_t kProfileFileLimit = 16 * 1024 * 1024;

struct ProfileFile {
    enum class State {
        Missing, // nothing there: reads answer their defaults, a write creates it
        Loaded,  // a regular file within the limit, read whole
        Refused, // there but not to be used: not a regular file, too large,
                 // unreadable, or a loop of symbolic links
    };
    State state = State::Missing;
    std::filesystem::path path; // the file itself, symbolic links followed
    std::string text;           // what it holds, when loaded
    bool readOnly = false;      // when loaded: a write must leave it alone
};

// Looks at what lies at path and reads it when it is a profile file.
//
// A loaded file is read-only when the process may not write it. Root passes
// every permission check, where the platform's read-only attribute held for
// everyone; so for root a file that grants no write permission to anyone
// (mode 0444, say) is read-only, and for others it is one they lack write
// permission for.
ProfileFile LoadProfileFile(const std::filesystem::path &path);

} // namespace win16
