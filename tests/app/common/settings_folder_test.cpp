// The settings' folder as a host program looks at it when it starts: a
// folder that files can be read from and written to, or the reason the
// settings will not be saved there. The folders that stop an ordinary
// user but not root are looked at without root's override.
#include "settings_folder.h"

#include "support/temp_windows_directory.h"
#include "support/without_root.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace {

class SettingsFolder : public TempWindowsDirectory {};

TEST_F(SettingsFolder, IsOneToReadAndWriteOrTheReasonTheSettingsWillNotBeSaved)
{
    Write("plain", "a file, not a folder");
    for (const char *folder : {"read_only", "unreadable"}) {
        std::filesystem::create_directory(File(folder));
    }
    ::chmod(File("read_only").c_str(), 0555);
    ::chmod(File("unreadable").c_str(), 0333);
    LetEveryoneIn(directory_);
    const struct {
        std::filesystem::path folder;
        std::string problem; // "" for none
        bool withoutRoot = false;
    } cases[] = {
        {directory_, ""},
        {File("made/on/first/look"), ""},
        {File("plain"), "is not a folder"},
        {File("plain/below"), "cannot be made: Not a directory"},
        {"/proc/self", "cannot be written: No such file or directory"},
        {File("read_only"), "cannot be written: Permission denied", true},
        {File("unreadable"), "cannot be read: Permission denied", true},
    };
    for (const auto &c : cases) {
        auto look = [&] { return sheethost::SettingsFolderProblem(c.folder).value_or(""); };
        EXPECT_EQ(c.withoutRoot ? WithoutRootsOverride(look) : look(),
                  c.problem.empty()
                      ? ""
                      : "settings will not be saved: " + c.folder.string() + ": " + c.problem)
            << c.folder;
    }
    EXPECT_TRUE(std::filesystem::is_directory(File("made/on/first/look")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_),
                            std::filesystem::directory_iterator()),
              4)
        << "only plain, read_only, unreadable and made: the probe files are gone";
    ::chmod(File("read_only").c_str(), 0755);
    ::chmod(File("unreadable").c_str(), 0755);
}

} // namespace
