// GetPrivateProfileString and WritePrivateProfileString over real INI files.
#include "profile/atomic_file.h"
#include "profile/ini_document.h"

#include <win16.h>
#include <win16/file_reading.h>
#include <win16/profile.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace win16 {
namespace {

std::filesystem::path &WindowsDirectoryStorage()
{
    static std::filesystem::path directory = DefaultWindowsDirectory();
    return directory;
}

std::optional<ProfileWriteFailure> &LastFailure()
{
    static std::optional<ProfileWriteFailure> failure;
    return failure;
}

// Records why a write of the file failed, for the host program to tell;
// answers the write's FALSE.
BOOL FailedWrite(const std::filesystem::path &file, std::string reason)
{
    LastFailure() = ProfileWriteFailure{file, std::move(reason)};
    return FALSE;
}

} // namespace

std::optional<ProfileWriteFailure> TakeProfileWriteFailure()
{
    return std::exchange(LastFailure(), std::nullopt);
}

std::filesystem::path DefaultWindowsDirectory()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return std::filesystem::path(config) / "tavixl";
    }
    const char *home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".config" / "tavixl";
    }
    return std::filesystem::current_path() / "tavixl";
}

void SetWindowsDirectory(const std::filesystem::path &directory)
{
    WindowsDirectoryStorage() = directory;
}

const std::filesystem::path &WindowsDirectory()
{
    return WindowsDirectoryStorage();
}

std::filesystem::path ProfilePath(const char *fileName)
{
    std::filesystem::path name(fileName);
    return name.has_parent_path() ? name : WindowsDirectory() / name;
}

} // namespace win16

namespace {

int16_t CopyOut(const std::string &text, LPSTR buffer, int16_t size)
{
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    size_t count = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return static_cast<int16_t>(count);
}

} // namespace

extern "C" int16_t GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultText,
                                           LPSTR buffer, int16_t size, LPCSTR file)
{
    std::string fallback = defaultText != nullptr ? defaultText : "";
    // Listing the sections or keys of a file is not offered.
    if (section == nullptr || key == nullptr || file == nullptr) {
        return CopyOut("", buffer, size);
    }
    win16::ProfileFile profile = win16::LoadProfileFile(win16::ProfilePath(file));
    win16::RemoveStaleTemporaries(profile.path);
    if (profile.state != win16::ProfileFile::State::Loaded) {
        return CopyOut(fallback, buffer, size);
    }
    auto value = win16::IniDocument(profile.text).Find(section, key);
    return CopyOut(value ? *value : fallback, buffer, size);
}

extern "C" BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    if (section == nullptr || file == nullptr || !win16::IsStorableSection(section) ||
        (key != nullptr && !win16::IsStorableKey(key)) ||
        (value != nullptr && !win16::IsStorableValue(value))) {
        return FALSE;
    }
    std::filesystem::path path = win16::ProfilePath(file);
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
    }
    win16::ProfileFile profile = win16::LoadProfileFile(path);
    win16::RemoveStaleTemporaries(profile.path);
    // A file that is no profile file, or one the platform would not have
    // written, is left as it is: rewriting it would lose or override what it holds.
    if (profile.state == win16::ProfileFile::State::Refused) {
        return win16::FailedWrite(profile.path, "is no profile file that can be read (a folder, a "
                                                "device, unreadable, or over 16 MiB)");
    }
    if (profile.readOnly) {
        return win16::FailedWrite(profile.path, "is read-only");
    }
    win16::IniDocument document(profile.text);
    if (key == nullptr) {
        document.RemoveSection(section);
    } else if (value == nullptr) {
        document.RemoveKey(section, key);
    } else {
        document.Set(section, key, value);
    }
    // Nothing to change (the value stored already, a key deleted from a file
    // that lacks it) writes nothing.
    std::string text = document.Text();
    if (text == profile.text) {
        return TRUE;
    }
    // A file the next read would refuse is not written.
    if (text.size() > win16::kProfileFileLimit) {
        return win16::FailedWrite(profile.path, "would grow past 16 MiB");
    }
    std::string reason;
    if (!win16::ReplaceFileAtomically(profile.path, text, reason)) {
        return win16::FailedWrite(profile.path, reason);
    }
    return TRUE;
}
