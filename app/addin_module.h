// The add-in module as the host opens it: loaded through the platform's
// module loader, its entries looked up by name, unloaded (WEP) at the end.
// Opening and closing the add-in in a host is the caller's: one module
// serves every host instance, as one library copy did on the platform.
#pragma once

#include "sheet/call_interface.h"
#include "sheet/host.h"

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

    // The entries, each called with the host current.
    int16_t AutoOpen(sheet::Host &host) const;
    int16_t AutoClose(sheet::Host &host) const;
    // The add-in manager's answer to an action, as the host's value text
    // ("Str(\"name\")"), and the name when the answer is a text.
    struct ManagerAnswer {
        std::string value;
        std::string name;
    };
    ManagerAnswer AskManager(sheet::Host &host, int16_t action) const;

    // A registered procedure of the module, or null when it has none.
    using Command = int16_t (*)();
    Command FindCommand(const std::string &procedure) const;

private:
    std::filesystem::path path_;
    HINSTANCE instance_ = 0;
    int16_t (*open_)() = nullptr;
    int16_t (*close_)() = nullptr;
    sheet::ValueRecord *(*info_)(sheet::ValueRecord *) = nullptr;
};

} // namespace sheethost
