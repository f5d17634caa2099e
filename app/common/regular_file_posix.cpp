// A file the user named, read through POSIX calls.
#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <stdexcept>

namespace sheethost {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        // A failed open leaves a negative number here, which must not be closed.
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same descriptor a second time, perhaps after the number had been
    // given to another file.
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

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

std::string TooLarge(uint64_t size, uint64_t maxBytes, std::string_view limitName)
{
    return "is larger than " + std::string(limitName) + " (" + std::to_string(size) +
           " bytes, at most " + std::to_string(maxBytes) + ")";
}

} // namespace

std::variant<std::string, FileRefusal>
ReadRegularFile(const std::filesystem::path &path, uint64_t maxBytes, std::string_view limitName)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer before the
    // check below could refuse it.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        // Saved at once, because the stat call below may overwrite errno.
        const int cause = errno;
        // Only to word the refusal: a socket, say, cannot even be opened.
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && !S_ISREG(named.st_mode)) {
            return FileRefusal{"is " + KindOf(named.st_mode) + ", not a regular file"};
        }
        return FileRefusal{"cannot be read: " + std::string(std::strerror(cause))};
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return FileRefusal{"cannot be read: " + std::string(std::strerror(errno))};
    }
    if (!S_ISREG(status.st_mode)) {
        return FileRefusal{"is " + KindOf(status.st_mode) + ", not a regular file"};
    }
    const auto size = static_cast<uint64_t>(status.st_size);
    // A file of exactly maxBytes is accepted.
    if (size > maxBytes) {
        return FileRefusal{TooLarge(size, maxBytes, limitName)};
    }
    std::string bytes;
    char buffer[65536];
    try {
        // Inside the try because reserve itself can throw: length_error when the size exceeds what
        // a string can hold, bad_alloc when the memory is not there.
        bytes.reserve(static_cast<size_t>(size));
        for (;;) {
            const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
            // A signal interrupted the call before any data arrived, so the read is simply
            // repeated.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return FileRefusal{"cannot be read: " + std::string(std::strerror(errno))};
            }
            // The end of the file ends the loop, not the size found earlier, so a file that shrank
            // meanwhile yields the bytes it still has.
            if (got == 0) {
                return bytes;
            }
            // Checked before appending, so bytes never holds more than maxBytes. With a bound of
            // 100, 90 bytes held and 20 just read make 110, and the file is refused.
            const uint64_t grown = bytes.size() + static_cast<uint64_t>(got);
            if (grown > maxBytes) {
                return FileRefusal{TooLarge(grown, maxBytes, limitName) +
                                   ", having grown while it was read"};
            }
            bytes.append(buffer, static_cast<size_t>(got));
        }
    } catch (const std::bad_alloc &) {
        return FileRefusal{"cannot be read: not enough memory for its " + std::to_string(size) +
                           " bytes"};
    } catch (const std::length_error &) {
        return FileRefusal{"cannot be read: not enough memory for its " + std::to_string(size) +
                           " bytes"};
    }
}

} // namespace sheethost
