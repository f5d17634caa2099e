// Whether the add-in's settings can be saved in the Windows directory,
// checked as a host program starts: the add-in never looks at what its
// profile writes answer, so the program tells the person instead, before
// any zoom is lost. Each program defines it with its platform's calls:
// settings_folder_posix.cpp, settings_folder_win32.cpp.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace sheethost {

// Nothing when the folder is one that files can be read from and written
// to, made first when it does not exist (as the first write would make
// it); otherwise the line to show: "settings will not be saved: FOLDER:
// is not a folder".
std::optional<std::string> SettingsFolderProblem(const std::filesystem::path &folder);

// The line to show when settings cannot be saved in the file or folder.
inline std::string SettingsNotSaved(const std::filesystem::path &file, const std::string &reason)
{
    return "settings will not be saved: " + file.string() + ": " + reason;
}

} // namespace sheethost
