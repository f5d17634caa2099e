// Where sheethost.exe's add-in finds its settings file: the platform's
// Windows directory, into which the program carries the file from a
// directory it was given, and back when it ends, or where it keeps the
// add-in from writing one while the directory given cannot take it; and
// the file read as the profile calls read it, for `print settings`.
#pragma once

#include <optional>
#include <string>

namespace sheethost_win32 {

std::string PlatformWindowsDirectory();
// The settings file's path in the directory.
std::string SettingsPathIn(const std::string &directory);
// The settings file of the one directory put in the other's place: copied,
// or the other's deleted when the one has none.
void CarrySettings(const std::string &fromDirectory, const std::string &toDirectory);
// A folder in the settings file's place in the directory, so that the
// add-in's profile writes fail there as they would in the directory given,
// which cannot take them; and the folder taken away again.
void BlockSettings(const std::string &directory);
void UnblockSettings(const std::string &directory);
// The file as the add-in's profile calls find it; nothing when it is no
// regular file that can be read.
std::optional<std::string> ReadSettingsFile(const std::string &path);

} // namespace sheethost_win32
