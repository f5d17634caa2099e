// The add-in module as sheethost.exe opens it: a DLL loaded with
// LoadLibrary, its entries found by name with GetProcAddress, freed with
// FreeLibrary at the end. One module serves every host instance of the
// process; opening and closing it in a host is the caller's.
#pragma once

#include "module_entries.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace sheethost_win32 {

class AddinLibrary {
public:
    AddinLibrary() = default;
    ~AddinLibrary();
    AddinLibrary(const AddinLibrary &) = delete;
    AddinLibrary &operator=(const AddinLibrary &) = delete;

    // Loads the module and checks its entries; answers an empty text, or
    // what went wrong. Nothing stays loaded after an error.
    std::string Load(const std::string &path);
    // The module's path as the platform's loader names it.
    const std::string &Path() const { return path_; }
    HMODULE Handle() const { return module_; }

    // XLAUTOOPEN, XLAUTOCLOSE and XLADDINMANAGERINFO, as the host calls them.
    using EntryPoints =
        sheethost::AddinEntries<int16_t(WINAPI *)(),
                                sheet::ValueRecord *(WINAPI *)(sheet::ValueRecord *)>;
    const EntryPoints &Entries() const { return entries_; }

    // A registered procedure of the module, or null when it has none; the
    // exports are named in capitals.
    using Command = int16_t(WINAPI *)();
    Command FindCommand(const std::string &procedure) const;

private:
    std::string path_;
    HMODULE module_ = nullptr;
    EntryPoints entries_;
};

} // namespace sheethost_win32
