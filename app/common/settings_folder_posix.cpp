// The Windows directory looked at through POSIX calls: a folder there or
// made, that can be listed, and in which a file can be made.
#include "settings_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace sheethost {

std::optional<std::string> SettingsFolderProblem(const std::filesystem::path &folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return SettingsNotSaved(folder, std::string("cannot be made: ") +
                                            (error ? error.message() : std::strerror(errno)));
    }
    if (!S_ISDIR(status.st_mode)) {
        return SettingsNotSaved(folder, "is not a folder");
    }
    DIR *listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return SettingsNotSaved(folder, std::string("cannot be read: ") + std::strerror(errno));
    }
    ::closedir(listing);
    // Only making a file shows that one can be made: permission bits say
    // nothing of a read-only mount, nor of a folder such as /proc/self. The
    // file has no name, so that a process killed while it is open leaves
    // nothing behind. Where it cannot be made, a named one says why, as a
    // save would meet it.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string probe = (folder / ".tavixl-probe.XXXXXX").string();
        fd = ::mkstemp(probe.data());
        if (fd >= 0) {
            ::unlink(probe.c_str());
        }
    }
    if (fd < 0) {
        return SettingsNotSaved(folder, std::string("cannot be written: ") + std::strerror(errno));
    }
    ::close(fd);
    return std::nullopt;
}

} // namespace sheethost
