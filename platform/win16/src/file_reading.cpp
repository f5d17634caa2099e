#include <win16/file_reading.h>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace win16 {
namespace {

// As many links as the system follows in one lookup.
constexpr int kMaxLinks = 40;

// The path that path names once every symbolic link at its end is followed:
// the link's target, itself a link perhaps, relative to the link's folder.
// Nothing for a loop of links or a link that cannot be read.
std::optional<std::filesystem::path> FollowLinks(std::filesystem::path path)
{
    for (int hops = 0; hops <= kMaxLinks; hops++) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
            return path;
        }
        std::filesystem::path target = std::filesystem::read_symlink(path, error);
        if (error) {
            return std::nullopt;
        }
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    return std::nullopt;
}

// The mode bits for root, whom the permission check lets write anything;
// the permission check for everyone else.
bool ReadOnly(const struct stat &status, const std::filesystem::path &path)
{
    if (::geteuid() == 0) {
        return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

// The rest of fd, or nothing past kProfileFileLimit bytes (the file may have
// grown since it was looked at) or on a read error.
std::optional<std::string> ReadBounded(int fd, std::size_t expected)
{
    std::string text;
    text.reserve(expected);
    char chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            return text;
        }
        text.append(chunk, static_cast<std::size_t>(got));
        if (text.size() > kProfileFileLimit) {
            return std::nullopt;
        }
    }
}

bool WithinLimit(const struct stat &status)
{
    return S_ISREG(status.st_mode) && status.st_size >= 0 &&
           static_cast<std::uintmax_t>(status.st_size) <= kProfileFileLimit;
}

} // namespace

std::optional<std::string> ReadWholeFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return std::nullopt;
    }
    return text.str();
}

ProfileFile LoadProfileFile(const std::filesystem::path &path)
{
    ProfileFile file;
    file.state = ProfileFile::State::Refused;
    std::optional<std::filesystem::path> target = FollowLinks(path);
    file.path = target.value_or(path);
    if (!target) {
        return file;
    }
    // Only a regular file is opened at all: opening a pipe can block and
    // opening a device can act on it.
    struct stat seen {};
    if (::lstat(file.path.c_str(), &seen) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            file.state = ProfileFile::State::Missing;
        }
        return file;
    }
    if (!WithinLimit(seen)) {
        return file;
    }
    int fd = ::open(file.path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            file.state = ProfileFile::State::Missing;
        }
        return file;
    }
    // The name may have been given to something else since it was looked at:
    // what counts is the file that was opened.
    struct stat opened {};
    std::optional<std::string> text;
    if (::fstat(fd, &opened) == 0 && WithinLimit(opened) && opened.st_dev == seen.st_dev &&
        opened.st_ino == seen.st_ino) {
        text = ReadBounded(fd, static_cast<std::size_t>(opened.st_size));
    }
    ::close(fd);
    if (text) {
        file.state = ProfileFile::State::Loaded;
        file.text = std::move(*text);
        file.readOnly = ReadOnly(opened, file.path);
    }
    return file;
}

} // namespace win16
