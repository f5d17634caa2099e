// The Windows directory looked at through the platform's own calls: a
// folder there or made, that can be listed, and in which a file can be
// made (and is removed as it closes).
#include "settings_folder.h"
#include "system_message_win32.h"

#include <windows.h>

#include <system_error>

namespace sheethost {

std::optional<std::string> SettingsFolderProblem(const std::filesystem::path &folder)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string name = folder.string();
    const DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return SettingsNotSaved(folder, "cannot be made: " + SystemMessage(GetLastError()));
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return SettingsNotSaved(folder, "is not a folder");
    }
    WIN32_FIND_DATAA found;
    HANDLE listing = FindFirstFileA((name + "\\*").c_str(), &found);
    if (listing == INVALID_HANDLE_VALUE) {
        return SettingsNotSaved(folder, "cannot be read: " + SystemMessage(GetLastError()));
    }
    FindClose(listing);
    char probe[MAX_PATH];
    if (GetTempFileNameA(name.c_str(), "tvx", 0, probe) == 0) {
        return SettingsNotSaved(folder, "cannot be written: " + SystemMessage(GetLastError()));
    }
    DeleteFileA(probe);
    return std::nullopt;
}

} // namespace sheethost
