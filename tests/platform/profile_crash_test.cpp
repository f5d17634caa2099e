// A profile write killed at any moment leaves the old file or the new one,
// never a mixture, a truncation or nothing.
#include "support/temp_windows_directory.h"

#include <win16.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

namespace {

using ProfileCrash = TempWindowsDirectory;

constexpr char kFile[] = "CRASH.INI";

// Large enough that a write takes a while, so that kills land inside it.
std::string Value(char fill)
{
    return std::string(200000, fill);
}

std::string Document(char fill)
{
    return "; kept through every write\r\n[Crash]\r\nKey=" + Value(fill) + "\r\n";
}

TEST_F(ProfileCrash, KilledWriterLeavesOldOrNewFile)
{
    Write(kFile, Document('a'));
    std::mt19937 random(20261222);
    std::uniform_int_distribution<int> delay(0, 4000); // microseconds

    for (int round = 0; round < 25; round++) {
        SCOPED_TRACE(round);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; i++) {
                WritePrivateProfileString("Crash", "Key", Value(i % 2 ? 'a' : 'b').c_str(), kFile);
            }
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string text = Read(kFile);
        EXPECT_TRUE(text == Document('a') || text == Document('b'))
            << "file of " << text.size() << " bytes is neither the old nor the new one";
    }
}

} // namespace
