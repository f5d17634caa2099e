#include <win16/atomic_file.h>

#include <win16/profile.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace win16 {
namespace {

std::optional<ProfileWriteStep> armedFailure;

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

bool ReplaceFileAtomically(const std::filesystem::path &path, const std::string &contents)
{
    std::string temporary = path.string() + ".XXXXXX";
    int fd = Injected(ProfileWriteStep::CreateTemporary) ? -1 : ::mkstemp(temporary.data());
    if (fd < 0) {
        return false;
    }
    // A replaced file keeps its permissions; a new one gets the usual 0644.
    struct stat old {};
    ::fchmod(fd, ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644);

    bool done = !Injected(ProfileWriteStep::Write) && WriteAll(fd, contents);
    done = done && !Injected(ProfileWriteStep::Flush) && ::fsync(fd) == 0;
    done = (::close(fd) == 0) && done && !Injected(ProfileWriteStep::Close);
    done = done && !Injected(ProfileWriteStep::Rename) &&
           ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!done) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncDirectory(path.parent_path());
    return true;
}

} // namespace win16
