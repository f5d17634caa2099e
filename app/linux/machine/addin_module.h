// The add-in module as the host opens it: loaded through the platform's
// module loader, its entries looked up by name, unloaded (WEP) at the end.
// Opening and closing the add-in in a host is the caller's: one module
// serves every host instance, as one library copy did on the platform.
#pragma once

#include "module_entries.h"

#include <win16.h>

#include <cstdint>
#include <filesystem>
#include <string>

namespace sheethost {

class AddinModule {
public:
    AddinModule() = default;
    ~AddinModule(); // unloads the module (WEP)
    AddinModule(const AddinModule &) = delete;
    AddinModule &operator=(const AddinModule &) = delete;

    // Loads the module and checks its entries; answers an empty text, or
    // what went wrong, naming the path or the missing entries. Nothing
    // stays loaded after an error.
    std::string Load(const std::filesystem::path &path);
    const std::filesystem::path &Path() const { return path_; }
    HINSTANCE Instance() const { return instance_; }

    // XLAUTOOPEN, XLAUTOCLOSE and XLADDINMANAGERINFO, as the host calls them.
    using EntryPoints = AddinEntries<int16_t (*)(), sheet::ValueRecord *(*)(sheet::ValueRecord *)>;
    const EntryPoints &Entries() const { return entries_; }

    // A registered procedure of the module, or null when it has none.
    using Command = int16_t (*)();
    Command FindCommand(const std::string &procedure) const;

private:
    std::filesystem::path path_;
    HINSTANCE instance_ = 0;
    EntryPoints entries_;
};

} // namespace sheethost
