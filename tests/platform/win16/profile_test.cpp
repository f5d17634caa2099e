// Private profile files as a user of the platform relies on them: reading
// one value among others, and writes that change only what they are about.
#include "support/temp_windows_directory.h"
#include "support/without_root.h"

#include <win16.h>
#include <win16/profile.h>

#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Profile = TempWindowsDirectory;

constexpr char kFile[] = "TEST.INI";

// The value GetPrivateProfileString answers, with a roomy buffer.
std::string Get(const char *section, const char *key, const char *fallback = "(default)")
{
    char buffer[256];
    int16_t length = GetPrivateProfileString(section, key, fallback, buffer, sizeof buffer, kFile);
    EXPECT_EQ(length, static_cast<int16_t>(std::string(buffer).size()));
    return buffer;
}

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path &directory)
{
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(directory)) {
        files.push_back(entry.path().filename());
    }
    return files;
}

// A file as people write them: a comment before any section, CR LF and LF
// lines mixed, a junk line, a very long line, blank lines, and no line
// break after the last line.
const std::string kHandWritten = "; settings kept by hand\r\n"
                                 "[Other]\r\n"
                                 "Key=other section\r\n"
                                 "\r\n"
                                 "[Zoom]\n"
                                 "not an entry at all\n"
                                 "Long=" +
                                 std::string(5000, 'x') +
                                 "\n"
                                 "  Spaced  =   padded value   \n"
                                 "Quoted=\"in quotes\"\n"
                                 "Empty=\n"
                                 "Key=first\n"
                                 "Key=second\n"
                                 "\n"
                                 "[Last]\n"
                                 "Tail=no line break";

TEST_F(Profile, ReadsOneValueAmongOthers)
{
    Write(kFile, kHandWritten);
    struct Case {
        const char *section;
        const char *key;
        std::string expected;
    } cases[] = {
        {"Zoom", "Key", "first"},                     // the first of two equal keys
        {"zoom", "KEY", "first"},                     // names match without regard to case
        {"Other", "Key", "other section"},            // keys belong to their own section
        {"Zoom", "Spaced", "padded value"},           // blanks around name and value go
        {"Zoom", "Quoted", "in quotes"},              // one pair of quotes goes
        {"Zoom", "Empty", ""},                        // an empty value is a value
        {"Zoom", "Long", std::string(255, 'x')},      // cut to the buffer
        {"Last", "Tail", "no line break"},            // the last line needs no break
        {"Zoom", "Missing", "(default)"},             // missing key
        {"Missing", "Key", "(default)"},              // missing section
        {"Zoom", "not an entry at all", "(default)"}, // a junk line is no key
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(Get(c.section, c.key), c.expected);
    }
}

TEST_F(Profile, MissingFileGivesTheDefault)
{
    EXPECT_EQ(Get("Zoom", "Key"), "(default)");
    EXPECT_EQ(Get("Zoom", "Key", nullptr), "");
    EXPECT_TRUE(FilesIn(directory_).empty()); // reading creates nothing
}

TEST_F(Profile, ValueIsCutToBufferSizeMinusOneAndTerminated)
{
    Write(kFile, "[S]\r\nK=abcdef\r\n");
    struct Case {
        int16_t size;
        const char *expected;
    } cases[] = {{7, "abcdef"}, {6, "abcde"}, {2, "a"}, {1, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.size);
        char buffer[16];
        std::fill(std::begin(buffer), std::end(buffer), '#');
        int16_t length = GetPrivateProfileString("S", "K", "", buffer, c.size, kFile);
        EXPECT_STREQ(buffer, c.expected);
        EXPECT_EQ(length, static_cast<int16_t>(std::string(c.expected).size()));
        EXPECT_EQ(buffer[c.size], '#'); // nothing past the buffer
    }
    char untouched = '#';
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", &untouched, 0, kFile), 0);
    EXPECT_EQ(untouched, '#');
}

TEST_F(Profile, FirstWriteCreatesDirectoryFileSectionAndKey)
{
    std::filesystem::path nested = directory_ / "new" / "windows";
    win16::SetWindowsDirectory(nested);
    ASSERT_TRUE(WritePrivateProfileString("Zoom", "Key", "1,2,3", kFile));
    EXPECT_EQ(Read("new/windows/TEST.INI"), "[Zoom]\r\nKey=1,2,3\r\n");
    EXPECT_EQ(Get("Zoom", "Key"), "1,2,3");
}

TEST_F(Profile, WriteChangesOnlyItsOwnLine)
{
    Write(kFile, kHandWritten);
    std::string expected = kHandWritten;
    // The line written ends with CR LF, as the platform writes its lines.
    expected.replace(expected.find("Key=first\n"), 10, "Key=changed\r\n");

    ASSERT_TRUE(WritePrivateProfileString("ZOOM", "Key", "changed", kFile));
    EXPECT_EQ(Read(kFile), expected);
}

TEST_F(Profile, NewKeyGoesAtTheEndOfItsSectionBeforeBlankLines)
{
    Write(kFile, "[A]\r\nOne=1\r\n\r\n[B]\r\nTwo=2\r\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "Three", "3", kFile));
    EXPECT_EQ(Read(kFile), "[A]\r\nOne=1\r\nThree=3\r\n\r\n[B]\r\nTwo=2\r\n");
}

TEST_F(Profile, NewSectionFollowsTheLastLineAndEndsItsLinesWithCrLf)
{
    struct Case {
        const char *before;
        const char *after;
    } cases[] = {
        {"[A]\nOne=1\n", "[A]\nOne=1\n[New]\r\nKey=v\r\n"},
        {"[A]\r\nOne=1", "[A]\r\nOne=1\r\n[New]\r\nKey=v\r\n"},
        {"[A]\r\nOne=1\r\n\r\n", "[A]\r\nOne=1\r\n\r\n[New]\r\nKey=v\r\n"},
        {"; comment\r\n", "; comment\r\n[New]\r\nKey=v\r\n"},
        {"; comment", "; comment\r\n[New]\r\nKey=v\r\n"},
        {"", "[New]\r\nKey=v\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        Write(kFile, c.before);
        ASSERT_TRUE(WritePrivateProfileString("New", "Key", "v", kFile));
        EXPECT_EQ(Read(kFile), c.after);
    }
}

TEST_F(Profile, RewrittenLineKeepsTheFilesKeyAndEndsWithCrLf)
{
    struct Case {
        const char *before;
        const char *key;
        const char *after;
    } cases[] = {
        {"[A]\r\nmyKey=1\r\n", "MYKEY", "[A]\r\nmyKey=2\r\n"}, // the file's spelling
        {"[A]\r\n  K = 1  \r\n", "K", "[A]\r\nK=2\r\n"},       // blanks around go
        {"[A]\r\nK=1", "K", "[A]\r\nK=2\r\n"},                 // the last line gets an end
        {"[A]\nK=1\n", "K", "[A]\nK=2\r\n"},                   // also among LF lines
        {"[A]\r\nK=1\x1a", "K", "[A]\r\nK=2\r\n"},             // ^Z after the value goes
        {"[A]\r\nK=1\r\r\n", "K", "[A]\r\nK=2\r\n"},           // so does a CR
        {"[A]\r\nK\r\nK=1\r\n", "k", "[A]\r\nK=2\r\nK=1\r\n"}, // the key alone is the key
        {"[A]\r\n K \x1a\r\n", "K", "[A]\r\nK=2\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        Write(kFile, c.before);
        ASSERT_TRUE(WritePrivateProfileString("a", c.key, "2", kFile));
        EXPECT_EQ(Read(kFile), c.after);
    }
}

TEST_F(Profile, SameValueWritesNothing)
{
    struct Case {
        const char *before;
        const char *value;
        const char *after; // nullptr: the file as it was, not replaced
    } cases[] = {
        {"[A]\r\nK=v\r\n", "v", nullptr},
        {"[a]\r\n  k =  v \t\r\n", "v", nullptr},
        {"[A]\r\nK=v", "v", nullptr},
        {"[A]\r\nK=v\x1a", "v", nullptr},
        {"[A]\r\nK=\r\n", "", nullptr},
        {"[A]\r\nK=\"v\"\r\n", "v", "[A]\r\nK=v\r\n"}, // stored with quotes: another value
        {"[A]\r\nK=V\r\n", "v", "[A]\r\nK=v\r\n"},     // values differ in case
        {"[A]\r\nK\r\n", "", "[A]\r\nK=\r\n"},         // no value is not the empty one
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        Write(kFile, c.before);
        struct stat before {};
        ASSERT_EQ(::stat(File(kFile).c_str(), &before), 0);
        ASSERT_TRUE(WritePrivateProfileString("A", "K", c.value, kFile));
        struct stat after {};
        ASSERT_EQ(::stat(File(kFile).c_str(), &after), 0);
        EXPECT_EQ(Read(kFile), c.after != nullptr ? c.after : c.before);
        // A save replaces the file: an untouched one keeps its inode.
        EXPECT_EQ(after.st_ino == before.st_ino, c.after == nullptr);
    }
}

TEST_F(Profile, CrAndCtrlZAreBlanks)
{
    struct Case {
        const char *file;
        const char *key;
        const char *expected;
    } cases[] = {
        {"[A]\r\nK=300\x1a", "K", "300"},
        {"[A]\r\nK=300\r\r\n", "K", "300"},
        {"[A]\r\nK=\"300\"\r\r\n", "K", "300"},
        {"[A]\r\nK=\x1a\"300\" \x1a", "K", "300"},
        {"[A]\x1a\r\n\x1aK\x1a=300\r\n", "K", "300"},
        {"[A]\r\nK\x1a\r\n", "K", "(default)"}, // a key alone, without a value
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Write(kFile, c.file);
        EXPECT_EQ(Get("A", c.key), c.expected);
    }
    // A ^Z left at the end of a section counts as a blank line there.
    Write(kFile, "[A]\r\nK=1\r\n\x1a");
    ASSERT_TRUE(WritePrivateProfileString("A", "New", "2", kFile));
    EXPECT_EQ(Read(kFile), "[A]\r\nK=1\r\nNew=2\r\n\x1a");
}

TEST_F(Profile, KeyAloneOnItsLineIsTheKeyWithoutAValue)
{
    Write(kFile, "[A]\r\nK\r\nK=1\r\n");
    EXPECT_EQ(Get("A", "K"), "(default)"); // the first K, not the second
    ASSERT_TRUE(WritePrivateProfileString("A", "K", "2", kFile));
    EXPECT_EQ(Read(kFile), "[A]\r\nK=2\r\nK=1\r\n");
    EXPECT_EQ(Get("A", "K"), "2");
}

TEST_F(Profile, NullValueDeletesTheKeyAndNullKeyTheSection)
{
    Write(kFile, "[A]\r\nOne=1\r\nTwo=2\r\n[B]\r\nThree=3\r\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "one", nullptr, kFile));
    EXPECT_EQ(Read(kFile), "[A]\r\nTwo=2\r\n[B]\r\nThree=3\r\n");
    ASSERT_TRUE(WritePrivateProfileString("a", nullptr, nullptr, kFile));
    EXPECT_EQ(Read(kFile), "[B]\r\nThree=3\r\n");

    ASSERT_TRUE(WritePrivateProfileString("B", "Missing", nullptr, "NONE.INI"));
    EXPECT_FALSE(std::filesystem::exists(File("NONE.INI"))); // nothing to delete, nothing made
}

TEST_F(Profile, RefusesWhatWouldBreakTheFilesLines)
{
    const std::string before = "[A]\r\nOne=1\r\n";
    Write(kFile, before);
    struct Case {
        const char *section;
        const char *key;
        const char *value;
    } cases[] = {
        {"A", "One", "1\r\n[Injected]"},
        {"A", "One", "line\nbreak"},
        {"A", "K=ey", "v"},
        {"A", ";comment", "v"},
        {"A]", "One", "v"},
        {"", "One", "v"},
        {"A", "", "v"},
        {nullptr, "One", "v"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section ? c.section : "(null)") + "/" + c.key + "/" + c.value);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, kFile));
        EXPECT_EQ(Read(kFile), before);
    }
}

TEST_F(Profile, NameWithADirectoryIsUsedAsGiven)
{
    std::filesystem::path elsewhere = directory_ / "elsewhere.ini";
    ASSERT_TRUE(WritePrivateProfileString("A", "K", "v", elsewhere.c_str()));
    EXPECT_EQ(Read("elsewhere.ini"), "[A]\r\nK=v\r\n");
    char buffer[8];
    GetPrivateProfileString("A", "K", "", buffer, sizeof buffer, elsewhere.c_str());
    EXPECT_STREQ(buffer, "v");
}

TEST_F(Profile, FailedWriteKeepsTheOldFileAndLeavesNoTemporary)
{
    using Step = win16::ProfileWriteStep;
    const std::string before = "; mine\r\n[A]\r\nK=old\r\n";
    for (Step step : {Step::CreateTemporary, Step::Write, Step::Flush, Step::Close, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        Write(kFile, before);
        win16::FailNextProfileWriteAt(step);
        EXPECT_FALSE(WritePrivateProfileString("A", "K", "new", kFile));
        EXPECT_EQ(Read(kFile), before);
        EXPECT_EQ(FilesIn(directory_), std::vector<std::filesystem::path>{kFile});
    }
    EXPECT_TRUE(WritePrivateProfileString("A", "K", "new", kFile)); // the failure fired once
    EXPECT_EQ(Get("A", "K"), "new");
}

TEST_F(Profile, WriteIntoADirectoryThatCannotBeMadeFails)
{
    Write("occupied", "a file where the Windows directory should be");
    win16::SetWindowsDirectory(File("occupied"));
    EXPECT_FALSE(WritePrivateProfileString("A", "K", "v", kFile));
    EXPECT_EQ(Read("occupied"), "a file where the Windows directory should be");
}

// A write that fails says why, for the host program to tell the person; one
// that succeeds, or a failure once taken, leaves nothing to tell.
TEST_F(Profile, AFailedWriteIsRecordedWithTheFileAndWhy)
{
    EXPECT_TRUE(WritePrivateProfileString("A", "K", "v", kFile));
    EXPECT_FALSE(win16::TakeProfileWriteFailure());

    std::filesystem::create_directory(File("folder"));
    Write("file", "a file where the Windows directory should be");
    std::filesystem::create_directory(File("TEST.INI.d"));
    LetEveryoneIn(directory_);
    const struct {
        const char *name;
        std::function<void()> arrange; // before the write, undone by the next case's
        std::string file;              // under the Windows directory
        std::string reason;
        bool withoutRoot = false;
    } cases[] = {
        {"a read-only file",
         [&] {
             Write("RO.INI", "[A]\r\nK=1\r\n");
             ::chmod(File("RO.INI").c_str(), 0444);
         },
         "RO.INI", "is read-only"},
        {"a folder at the file's name", [] {}, "TEST.INI.d",
         "is no profile file that can be read (a folder, a device, unreadable, or over 16 MiB)"},
        {"a disk that refuses the write",
         [] { win16::FailNextProfileWriteAt(win16::ProfileWriteStep::Write); }, "TEST.INI",
         "cannot write it: Input/output error"},
        {"a plain file for the Windows directory",
         [&] { win16::SetWindowsDirectory(File("file")); }, "file/TEST.INI",
         "cannot create a file beside it: Not a directory"},
        {"a read-only folder",
         [&] {
             win16::SetWindowsDirectory(File("folder"));
             ::chmod(File("folder").c_str(), 0555);
         },
         "folder/TEST.INI", "cannot create a file beside it: Permission denied", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        win16::SetWindowsDirectory(directory_);
        c.arrange();
        const std::string name = std::filesystem::path(c.file).filename().string();
        auto write = [&] {
            const BOOL written = WritePrivateProfileString("A", "K", "2", name.c_str());
            const auto failure = win16::TakeProfileWriteFailure();
            if (written || !failure) {
                return std::string(written ? "written" : "FALSE without a failure");
            }
            return failure->file.string() + ": " + failure->reason;
        };
        EXPECT_EQ(c.withoutRoot ? WithoutRootsOverride(write) : write(),
                  File(c.file).string() + ": " + c.reason);
        EXPECT_FALSE(win16::TakeProfileWriteFailure()) << "taken once";
    }
    ::chmod(File("folder").c_str(), 0755);
}

TEST_F(Profile, ReplacedFileKeepsItsPermissions)
{
    Write(kFile, "[A]\r\nK=1\r\n");
    ASSERT_EQ(::chmod(File(kFile).c_str(), 0600), 0);
    ASSERT_TRUE(WritePrivateProfileString("A", "K", "2", kFile));
    struct stat after {};
    ASSERT_EQ(::stat(File(kFile).c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 0777, 0600u);
}

} // namespace
