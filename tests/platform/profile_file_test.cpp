// What may lie beside the add-in's settings file, checked through the calls
// the add-in makes: the temporary files that interrupted saves leave behind.
#include "support/temp_windows_directory.h"

#include <win16.h>
#include <win16/profile.h>

#include <chrono>
#include <functional>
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
constexpr char kNewLine[] = "10,400,3,125,150,75,0,0,200,100,75,50,25";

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

void Age(const fs::path &path, std::chrono::seconds age)
{
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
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
