#include "profile/atomic_file.h"

#include <win16/profile.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace win16 {
namespace {

std::optional<ProfileWriteStep> armedFailure;

// ".NAME.XXXXXX.tmp": mkostemps fills in the X's with letters and digits.
constexpr std::string_view kTemporaryRandom = "XXXXXX";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::time_t kAbandonedAfterSeconds = 60;

std::string TemporaryTemplate(const std::filesystem::path &path)
{
    std::string name = "." + path.filename().string() + "." + std::string(kTemporaryRandom) +
                       std::string(kTemporarySuffix);
    return (path.parent_path() / name).string();
}

bool IsLetterOrDigit(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Whether entry is named as a temporary file of fileName, exactly: the
// random part has its fixed length, so that no other file's temporaries and
// no name a person would choose match.
bool IsTemporaryOf(std::string_view entry, std::string_view fileName)
{
    size_t random = 1 + fileName.size() + 1;
    if (entry.size() != random + kTemporaryRandom.size() + kTemporarySuffix.size() ||
        entry[0] != '.' || entry.substr(1, fileName.size()) != fileName ||
        entry[random - 1] != '.' || !entry.ends_with(kTemporarySuffix)) {
        return false;
    }
    for (char c : entry.substr(random, kTemporaryRandom.size())) {
        if (!IsLetterOrDigit(c)) {
            return false;
        }
    }
    return true;
}

// True when the step is to fail now: the armed failure fires once.
bool Injected(ProfileWriteStep step)
{
    if (armedFailure == step) {
        armedFailure.reset();
        errno = EIO;
        return true;
    }
    return false;
}

bool WriteAll(int fd, const std::string &contents)
{
    const char *data = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Makes the rename itself durable; a directory that cannot be synced is no
// reason to report a write that has happened as failed.
void SyncDirectory(const std::filesystem::path &directory)
{
    int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void FailNextProfileWriteAt(ProfileWriteStep step)
{
    armedFailure = step;
}

bool ReplaceFileAtomically(const std::filesystem::path &path, const std::string &contents,
                           std::string &reason)
{
    auto fail = [&reason](const char *step) {
        reason = std::string(step) + ": " + std::strerror(errno);
        return false;
    };
    std::string temporary = TemporaryTemplate(path);
    int fd =
        Injected(ProfileWriteStep::CreateTemporary)
            ? -1
            : ::mkostemps(temporary.data(), static_cast<int>(kTemporarySuffix.size()), O_CLOEXEC);
    if (fd < 0) {
        return fail("cannot create a file beside it");
    }
    // A replaced file keeps its permissions; a new one gets the usual 0644.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);

    const char *failed = nullptr;
    if (Injected(ProfileWriteStep::Write) || !WriteAll(fd, contents)) {
        failed = "cannot write it";
    } else if (Injected(ProfileWriteStep::Flush) || ::fsync(fd) != 0) {
        failed = "cannot flush it to disk";
    }
    const int closeError = ::close(fd) == 0 ? 0 : errno;
    if (failed == nullptr && (closeError != 0 || Injected(ProfileWriteStep::Close))) {
        errno = closeError != 0 ? closeError : errno;
        failed = "cannot close it";
    }
    if (failed == nullptr &&
        (Injected(ProfileWriteStep::Rename) || ::rename(temporary.c_str(), path.c_str()) != 0)) {
        failed = "cannot put it in place";
    }
    if (failed != nullptr) {
        const int cause = errno;
        ::unlink(temporary.c_str());
        errno = cause;
        return fail(failed);
    }
    SyncDirectory(path.parent_path());
    return true;
}

void RemoveStaleTemporaries(const std::filesystem::path &path)
{
    std::filesystem::path directory = path.parent_path();
    DIR *entries = ::opendir(directory.empty() ? "." : directory.c_str());
    if (entries == nullptr) {
        return;
    }
    std::string fileName = path.filename().string();
    std::time_t now = std::time(nullptr);
    while (const dirent *entry = ::readdir(entries)) {
        struct stat status {};
        if (IsTemporaryOf(entry->d_name, fileName) &&
            ::fstatat(::dirfd(entries), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(status.st_mode) && now - status.st_mtime > kAbandonedAfterSeconds) {
            ::unlinkat(::dirfd(entries), entry->d_name, 0);
        }
    }
    ::closedir(entries);
}

} // namespace win16
