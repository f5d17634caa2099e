// A file the user named, read through POSIX calls.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace sheethost {
namespace {

// Called only for modes that are not regular files, so the last answer covers whatever kind the
// tests before it do not name.
std::string KindOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a file";
}

} // namespace

std::variant<RegularFile, FileRefusal>
RegularFile::Open(const std::filesystem::path &path, uint64_t maxBytes, std::string_view limitName)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer before the
    // check below could refuse it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int cause = errno;
        // Only to word the refusal: a socket, say, cannot even be opened.
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
            return FileRefusal{"is " + KindOf(named.st_mode) + ", not a regular file"};
        }
        return FileRefusal{"cannot be read: " + std::string(std::strerror(cause))};
    }
    // Closed with the file from here on, whichever way Open leaves.
    RegularFile file(fd, 0, maxBytes, limitName);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return FileRefusal{"cannot be read: " + std::string(std::strerror(errno))};
    }
    if (!S_ISREG(status.st_mode)) {
        return FileRefusal{"is " + KindOf(status.st_mode) + ", not a regular file"};
    }
    file.size_ = static_cast<uint64_t>(status.st_size);
    if (file.size_ > maxBytes) {
        return FileRefusal{LargerThan(file.size_, maxBytes, limitName)};
    }
    return file;
}

RegularFile::~RegularFile()
{
    if (handle_ >= 0) {
        ::close(static_cast<int>(handle_));
    }
}

std::variant<size_t, FileRefusal> RegularFile::ReadSome(char *into, size_t size)
{
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(handle_), into, size);
        if (got >= 0) {
            return static_cast<size_t>(got);
        }
        if (errno != EINTR) {
            return FileRefusal{"cannot be read: " + std::string(std::strerror(errno))};
        }
    }
}

std::optional<FileRefusal> RegularFile::SeekToStart()
{
    if (::lseek(static_cast<int>(handle_), 0, SEEK_SET) != 0) {
        return FileRefusal{"cannot be read: " + std::string(std::strerror(errno))};
    }
    return std::nullopt;
}

} // namespace sheethost
