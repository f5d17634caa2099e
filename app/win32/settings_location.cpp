/*
 * Puts one settings file in place of another between two directories, or keeps its place taken by
 * a folder. SettingsPathIn gives the shared path, so the copy, the block and the unblock meet on
 * the same name. Reading is apart from this and takes a full path.
 */
#include "settings_location.h"

#include "regular_file.h"
#include "settings/settings_file.h"

#include <windows.h>

#include <cstdint>
#include <utility>
#include <variant>

namespace sheethost_win32 {

namespace {

// `print settings` reads a settings file up to the size the stand-ins'
// profile calls read.
constexpr uint64_t kMaxSettingsFileBytes = 16 * 1024 * 1024;

} // namespace

std::string PlatformWindowsDirectory()
{
    char directory[MAX_PATH] = "";
    GetWindowsDirectoryA(directory, sizeof directory);
    return directory;
}

std::string SettingsPathIn(const std::string &directory)
{
    return directory + "\\" + ZOOM_PROFILE_FILE;
}

void CarrySettings(const std::string &fromDirectory, const std::string &toDirectory)
{
    std::string from = SettingsPathIn(fromDirectory);
    std::string to = SettingsPathIn(toDirectory);
    // A run killed while it blocked the settings left its folder behind.
    RemoveDirectoryA(to.c_str());
    if (GetFileAttributesA(from.c_str()) != INVALID_FILE_ATTRIBUTES) {
        // FALSE lets the copy replace a settings file already there.
        CopyFileA(from.c_str(), to.c_str(), FALSE);
    } else {
        DeleteFileA(to.c_str());
    }
}

void BlockSettings(const std::string &directory)
{
    const std::string path = SettingsPathIn(directory);
    // The file goes first, as no folder can be created under a name a file holds.
    DeleteFileA(path.c_str());
    CreateDirectoryA(path.c_str(), nullptr);
}

void UnblockSettings(const std::string &directory)
{
    // RemoveDirectoryA removes only an empty folder, so a settings file here stays.
    RemoveDirectoryA(SettingsPathIn(directory).c_str());
}

std::optional<std::string> ReadSettingsFile(const std::string &path)
{
    auto read =
        sheethost::ReadRegularFile(path, kMaxSettingsFileBytes, "the largest settings file");
    if (std::holds_alternative<sheethost::FileRefusal>(read)) {
        return std::nullopt;
    }
    return std::move(std::get<std::string>(read));
}

} // namespace sheethost_win32
