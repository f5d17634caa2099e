// A save of the add-in's settings killed at any moment leaves the old file or
// the new one, never a mixture, a truncation or nothing; and at most the one
// temporary file of the save that was under way, which a later save removes.
#include "support/temp_windows_directory.h"

#include <win16.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace {

using ProfileCrash = TempWindowsDirectory;

// The add-in's settings file, section and key.
constexpr char kFile[] = "KORVI5.INI";
constexpr char kSection[] = "KORVI5ExcelVistel";
constexpr char kKey[] = "KORVI5ExcelVistel";

constexpr int kKills = 200;

const char *Line(int i)
{
    return i % 2 ? "10,400,2,150,75,0,0,0,200,100,75,50,25"
                 : "10,400,3,125,150,75,0,0,200,100,75,50,25";
}

// The settings among a large section of the file's owner, so that a save
// takes a while and kills land inside it.
std::string Document(int i)
{
    return "; kept through every save\r\n[Notes]\r\nText=" + std::string(200000, 'n') +
           "\r\n\r\n[KORVI5ExcelVistel]\r\nKORVI5ExcelVistel=" + Line(i) + "\r\n";
}

// ".KORVI5.INI.", six letters or digits, ".tmp".
bool IsTemporaryName(const std::string &name)
{
    const std::string prefix = ".KORVI5.INI.", suffix = ".tmp";
    if (name.size() != prefix.size() + 6 + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix)) {
        return false;
    }
    return std::all_of(name.begin() + prefix.size(), name.end() - suffix.size(),
                       [](unsigned char c) { return std::isalnum(c); });
}

// Every entry of the directory but the settings file itself.
std::vector<std::string> Others(const std::filesystem::path &directory)
{
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().filename() != kFile) {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

// As if the leftovers had lain there since an earlier session.
void Age(const std::filesystem::path &directory, const std::vector<std::string> &names)
{
    auto then = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    for (const std::string &name : names) {
        std::filesystem::last_write_time(directory / name, then);
    }
}

TEST_F(ProfileCrash, KilledWriterLeavesOldOrNewFileAndOneTemporaryAtMost)
{
    Write(kFile, Document(1));
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delay(0, 4000); // microseconds

    int leftBehind = 0;
    for (int round = 0; round < kKills; round++) {
        SCOPED_TRACE(round);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; i++) {
                WritePrivateProfileString(kSection, kKey, Line(i), kFile);
            }
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string text = Read(kFile);
        ASSERT_TRUE(text == Document(0) || text == Document(1))
            << "file of " << text.size() << " bytes is neither the old nor the new one";
        // The save that was killed may leave its own; every earlier one was
        // removed by this writer's first save.
        std::vector<std::string> others = Others(directory_);
        ASSERT_LE(others.size(), 1u);
        for (const std::string &name : others) {
            ASSERT_TRUE(IsTemporaryName(name)) << name;
        }
        leftBehind += static_cast<int>(others.size());
        Age(directory_, others);
    }
    std::cout << kKills << " saves killed, " << leftBehind << " left a temporary file\n";
    EXPECT_GT(leftBehind, 0) << "no kill landed inside a save";

    ASSERT_TRUE(WritePrivateProfileString(kSection, kKey, Line(0), kFile));
    EXPECT_EQ(Others(directory_), std::vector<std::string>{});
}

} // namespace
