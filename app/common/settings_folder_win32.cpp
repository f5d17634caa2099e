// The Windows directory looked at through the platform's own calls: a
// folder there or made, that can be listed, and in which a file can be
// made (and is removed as it closes).
#include "settings_folder.h"
#include "system_message_win32.h"

#include <windows.h>

#include <string>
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
    // The probe goes as its handle closes, also when the process is killed
    // with it open. Its name is the process's own, so that two programs
    // starting at once never meet on it.
    const std::string probe = name + "\\.tavixl-probe." + std::to_string(GetCurrentProcessId());
    HANDLE file = CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return SettingsNotSaved(folder, "cannot be written: " + SystemMessage(GetLastError()));
    }
    CloseHandle(file);
    return std::nullopt;
}

} // namespace sheethost
