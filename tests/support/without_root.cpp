/*
 * Runs a function in a forked child and carries its text back over a pipe. The child gives up root
 * if it has it, does the work, writes the answer and exits; the parent reads until the pipe ends,
 * then collects the exit status. Changes the work makes in memory stay in the child.
 */
#include "support/without_root.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The traditional ids of "nobody", which every Debian system has.
constexpr uid_t kNobodyUser = 65534;
constexpr gid_t kNobodyGroup = 65534;

bool WriteAll(int fd, const std::string &text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

} // namespace

std::string WithoutRootsOverride(const std::function<std::string()> &work)
{
    int fds[2];
    if (::pipe(fds) != 0) {
        return std::string("child: no pipe: ") + std::strerror(errno);
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        std::string answer;
        // The user id goes last: once root is given up, setgroups and setgid would be refused.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobodyGroup) != 0 ||
                                 ::setuid(kNobodyUser) != 0)) {
            answer = std::string("child: cannot become nobody: ") + std::strerror(errno);
        } else {
            answer = work();
        }
        // _exit skips the exit handlers and stdio buffers inherited from the parent.
        _exit(WriteAll(fds[1], answer) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string answer;
    char buffer[4096];
    // Reading comes before waitpid: an answer larger than the pipe holds would block the child's
    // write while the parent waited for its exit.
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        answer.append(buffer, static_cast<size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return "child: ended abnormally";
    }
    return answer;
}

void LetEveryoneIn(const std::filesystem::path &folder)
{
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0) {
        ::chmod(folder.c_str(), status.st_mode | S_IXUSR | S_IXGRP | S_IXOTH);
    }
}
