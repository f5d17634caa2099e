// What may lie at the name of the add-in's settings file, checked through the
// calls the add-in makes: a read-only file, symbolic links, things that are
// no files (a pipe, a device, a folder), a file too large, and the temporary
// files that interrupted saves leave behind.
#include "support/temp_windows_directory.h"

#include <win16.h>
#include <win16/file_reading.h>
#include <win16/profile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

namespace {

using SettingsFile = TempWindowsDirectory;
namespace fs = std::filesystem;

// The add-in's file, section and key, and lines as it stores them.
constexpr char kFile[] = "KORVI5.INI";
constexpr char kSection[] = "KORVI5ExcelVistel";
constexpr char kKey[] = "KORVI5ExcelVistel";
constexpr char kOldLine[] = "10,400,2,150,75,0,0,0,200,100,75,50,25";
constexpr char kNewLine[] = "10,400,3,125,150,75,0,0,200,100,75,50,25"; // two characters longer

std::string Stored(const char *line)
{
    return "[KORVI5ExcelVistel]\r\nKORVI5ExcelVistel=" + std::string(line) + "\r\n";
}

// What the add-in loads, with its own default and buffer size.
std::string Load()
{
    char line[128];
    GetPrivateProfileString(kSection, kKey, "", line, sizeof line, kFile);
    return line;
}

BOOL Save(const char *line)
{
    return WritePrivateProfileString(kSection, kKey, line, kFile);
}

std::set<std::string> Entries(const fs::path &directory)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(directory)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string Contents(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What shows whether a thing was left alone: the same inode, kind, mode, size
// and modification time.
struct Identity {
    ino_t inode;
    mode_t mode;
    off_t size;
    timespec modified;

    explicit Identity(const fs::path &path)
    {
        struct stat status {};
        EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
        inode = status.st_ino;
        mode = status.st_mode;
        size = status.st_size;
        modified = status.st_mtim;
    }

    bool operator==(const Identity &other) const
    {
        return inode == other.inode && mode == other.mode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec;
    }
};

void Age(const fs::path &path, std::chrono::seconds age)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

// A call that blocks fails the test instead of hanging it: the alarm ends
// the process.
struct Watchdog {
    Watchdog() { ::alarm(10); }
    ~Watchdog() { ::alarm(0); }
};

TEST_F(SettingsFile, WhatIsNoProfileFileIsNeitherReadNorWritten)
{
    struct Case {
        const char *what;
        std::function<void(const fs::path &)> make;
    } cases[] = {
        {"a named pipe", [](const fs::path &at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a link to a named pipe",
         [](const fs::path &at) {
             ASSERT_EQ(::mkfifo((at.parent_path() / "pipe").c_str(), 0644), 0);
             fs::create_symlink("pipe", at);
         }},
        {"a folder",
         [](const fs::path &at) {
             fs::create_directory(at);
             std::ofstream(at / "inside") << "kept";
         }},
        // Root gets a null device of its own, so that a fault could not
        // replace the machine's.
        {"the null device",
         [](const fs::path &at) {
             if (::geteuid() == 0) {
                 ASSERT_EQ(::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)), 0);
             } else {
                 fs::create_symlink("/dev/null", at);
             }
         }},
        {"a loop of links", [](const fs::path &at) { fs::create_symlink(kFile, at); }},
        {"a file beyond 16 MB",
         [](const fs::path &at) {
             std::ofstream(at, std::ios::binary) << Stored(kOldLine);
             fs::resize_file(at, win16::kProfileFileLimit + 1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(directory_);
        fs::create_directory(directory_);
        c.make(File(kFile));
        std::set<std::string> entries = Entries(directory_);
        Identity before(File(kFile));

        Watchdog watchdog;
        EXPECT_EQ(Load(), "");
        EXPECT_FALSE(Save(kNewLine));
        EXPECT_FALSE(WritePrivateProfileString(kSection, nullptr, nullptr, kFile));
        EXPECT_TRUE(Identity(File(kFile)) == before);
        EXPECT_EQ(Entries(directory_), entries);
    }
}

TEST_F(SettingsFile, SixteenMegabytesIsTheLargestFileReadOrWritten)
{
    // The settings, then padding up to the limit.
    Write(kFile, Stored(kOldLine));
    fs::resize_file(File(kFile), win16::kProfileFileLimit);
    EXPECT_EQ(Load(), kOldLine);

    Identity before(File(kFile));
    EXPECT_FALSE(Save(kNewLine)); // the file would grow beyond the limit
    EXPECT_TRUE(Identity(File(kFile)) == before);
    EXPECT_EQ(Entries(directory_), std::set<std::string>{kFile});

    EXPECT_TRUE(Save("1,2")); // a shorter line keeps within it
    EXPECT_EQ(Load(), "1,2");
    EXPECT_EQ(fs::file_size(File(kFile)),
              win16::kProfileFileLimit - std::string(kOldLine).size() + std::string("1,2").size());
}

TEST_F(SettingsFile, ReadOnlyFileIsReadButNotWritten)
{
    // As root too: a file that grants no one write permission is read-only,
    // as the platform's read-only attribute was.
    for (mode_t mode : {0444, 0440, 0400, 0555}) {
        SCOPED_TRACE(mode);
        fs::remove(File(kFile));
        Write(kFile, Stored(kOldLine));
        ASSERT_EQ(::chmod(File(kFile).c_str(), mode), 0);
        Identity before(File(kFile));

        EXPECT_EQ(Load(), kOldLine);
        EXPECT_FALSE(Save(kNewLine));
        EXPECT_FALSE(Save(kOldLine)); // even one that would change nothing
        EXPECT_FALSE(WritePrivateProfileString(kSection, nullptr, nullptr, kFile));
        EXPECT_TRUE(Identity(File(kFile)) == before);
        EXPECT_EQ(Contents(File(kFile)), Stored(kOldLine));
        EXPECT_EQ(Entries(directory_), std::set<std::string>{kFile});
    }
}

// For everyone but root, read-only is what the process lacks write permission
// for. Run as another user in a child, which only root can start.
TEST_F(SettingsFile, ReadOnlyForAnotherUserIsWhatItMayNotWrite)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can act as another user";
    }
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chmod(directory_.c_str(), 0777), 0);
    struct Case {
        uid_t owner;
        mode_t mode;
        bool saved;
    } cases[] = {
        {0, 0644, false},       // another's file
        {kNobody, 0444, false}, // its own, read-only
        {kNobody, 0644, true},  // its own
        {0, 0666, true},        // another's, writable by all
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.owner) + " " + std::to_string(c.mode));
        fs::remove(File(kFile));
        Write(kFile, Stored(kOldLine));
        ASSERT_EQ(::chown(File(kFile).c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(File(kFile).c_str(), c.mode), 0);

        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0;
            ::_exit(!ok ? 2 : Save(kNewLine) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.saved ? 0 : 1);
        EXPECT_EQ(Contents(File(kFile)), Stored(c.saved ? kNewLine : kOldLine));
        EXPECT_EQ(Entries(directory_), std::set<std::string>{kFile});
    }
}

TEST_F(SettingsFile, LinkIsFollowedAndTheTargetReplacedWhole)
{
    // KORVI5.INI in the Windows directory, a link; the file it ends at in
    // the Windows directory or in another folder.
    fs::path windows = directory_ / "windows";
    fs::path other = directory_ / "other";
    win16::SetWindowsDirectory(windows);
    struct Case {
        const char *what;
        std::string link;    // what KORVI5.INI points to
        const char *through; // a second link on the way, if any, in the Windows directory
        fs::path target;
        bool exists;
    } cases[] = {
        {"a relative link beside it", "real.ini", nullptr, windows / "real.ini", true},
        {"a relative link into another folder", "../other/real.ini", nullptr, other / "real.ini",
         true},
        {"an absolute link into another folder", (other / "real.ini").string(), nullptr,
         other / "real.ini", true},
        {"a link to a link", "middle.ini", "../other/real.ini", other / "real.ini", true},
        {"a link to a file not yet made", "../other/real.ini", nullptr, other / "real.ini", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(windows);
        fs::remove_all(other);
        fs::create_directories(windows);
        fs::create_directories(other);
        fs::create_symlink(c.link, windows / kFile);
        if (c.through != nullptr) {
            fs::create_symlink(c.through, windows / c.link);
        }
        if (c.exists) {
            std::ofstream(c.target, std::ios::binary) << Stored(kOldLine);
            ASSERT_EQ(::chmod(c.target.c_str(), 0640), 0);
        }
        // An abandoned temporary of the target lies beside it.
        fs::path stale = c.target.parent_path() / ".real.ini.Ab3xYz.tmp";
        std::ofstream(stale) << "abandoned";
        Age(stale, std::chrono::minutes(2));
        std::set<std::string> windowsEntries = Entries(windows);
        std::set<std::string> otherEntries = Entries(other);
        std::set<std::string> &targetEntries =
            c.target.parent_path() == windows ? windowsEntries : otherEntries;
        targetEntries.erase(stale.filename().string());
        targetEntries.insert("real.ini");
        ino_t inode = c.exists ? Identity(c.target).inode : 0;

        EXPECT_EQ(Load(), c.exists ? kOldLine : "");
        EXPECT_TRUE(Save(kNewLine));
        EXPECT_EQ(fs::read_symlink(windows / kFile), c.link);
        EXPECT_EQ(Contents(c.target), Stored(kNewLine));
        EXPECT_NE(Identity(c.target).inode, inode); // replaced, not rewritten in place
        if (c.exists) {
            EXPECT_EQ(fs::status(c.target).permissions(), fs::perms(0640));
        }
        EXPECT_EQ(Entries(windows), windowsEntries);
        EXPECT_EQ(Entries(other), otherEntries);
        EXPECT_EQ(Load(), kNewLine);
    }
}

// Were the temporary file made beside the link, it could not be renamed onto
// another file system.
TEST_F(SettingsFile, LinkIntoAnotherFileSystemIsReplacedThere)
{
    std::string pattern = "/dev/shm/tavixl-test-XXXXXX";
    if (!fs::is_directory("/dev/shm") || ::mkdtemp(pattern.data()) == nullptr) {
        GTEST_SKIP() << "no /dev/shm to link into";
    }
    fs::path elsewhere = pattern;
    struct stat here {
    }, there{};
    ASSERT_EQ(::stat(directory_.c_str(), &here), 0);
    ASSERT_EQ(::stat(elsewhere.c_str(), &there), 0);
    if (here.st_dev == there.st_dev) {
        fs::remove_all(elsewhere);
        GTEST_SKIP() << "/dev/shm is on the same file system as " << directory_;
    }
    std::ofstream(elsewhere / "real.ini", std::ios::binary) << Stored(kOldLine);
    fs::create_symlink(elsewhere / "real.ini", File(kFile));

    EXPECT_TRUE(Save(kNewLine));
    EXPECT_TRUE(fs::is_symlink(File(kFile)));
    EXPECT_EQ(Contents(elsewhere / "real.ini"), Stored(kNewLine));
    EXPECT_EQ(Entries(elsewhere), std::set<std::string>{"real.ini"});
    EXPECT_EQ(Entries(directory_), std::set<std::string>{kFile});
    fs::remove_all(elsewhere);
}

TEST_F(SettingsFile, LoadAndSaveRemoveOnlyAbandonedTemporaries)
{
    using namespace std::chrono_literals;
    struct Lying {
        const char *name;
        std::chrono::seconds age;
        bool removed;
    } lying[] = {
        {".KORVI5.INI.Ab3xYz.tmp", 120s, true},      {".KORVI5.INI.q9W8e7.tmp", 3600s, true},
        {".KORVI5.INI.Cd4wVu.tmp", 30s, false}, // may be a save under way elsewhere
        {".OTHER.INI.Ab3xYz.tmp", 120s, false}, // another file's
        {"KORVI5.INI.Ab3xYz", 120s, false},     // not named as ours: perhaps a person's copy
        {".KORVI5.INI.Ab3x.tmp", 120s, false},       {".KORVI5.INI.Ab-xYz.tmp", 120s, false},
        {".KORVI5.INI.Ab3xYz.tmp.old", 120s, false},
    };
    struct Trigger {
        const char *what;
        std::function<void()> run;
    } triggers[] = {
        {"a load", [] { EXPECT_EQ(Load(), kOldLine); }},
        {"a save", [] { EXPECT_TRUE(Save(kNewLine)); }},
        {"a save that changes nothing", [] { EXPECT_TRUE(Save(kOldLine)); }},
    };
    for (const Trigger &trigger : triggers) {
        SCOPED_TRACE(trigger.what);
        fs::remove_all(directory_);
        fs::create_directory(directory_);
        Write(kFile, Stored(kOldLine));
        std::set<std::string> expected = {kFile};
        for (const Lying &file : lying) {
            Write(file.name, "left behind");
            Age(File(file.name), file.age);
            if (!file.removed) {
                expected.insert(file.name);
            }
        }
        // A folder named as a temporary is none of ours.
        fs::create_directory(File(".KORVI5.INI.Ef5tSr.tmp"));
        Age(File(".KORVI5.INI.Ef5tSr.tmp"), 120s);
        expected.insert(".KORVI5.INI.Ef5tSr.tmp");

        trigger.run();
        EXPECT_EQ(Entries(directory_), expected);
    }
}

} // namespace
