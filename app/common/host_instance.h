// One host instance as both host programs keep it, whatever window shows
// it: its own spreadsheet host, numbered from 1, with the add-in module in
// its list of add-ins; its title; the add-in opened and closed through the
// module's entries; the add-in manager asked; and a registered command run.
//
// Module is the program's loaded module: Path(), Entries() (AddinEntries)
// and FindCommand(procedure), as RunRegisteredCommand takes it.
#pragma once

#include "module_entries.h"

#include "sheet/host.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace sheethost {

// What a host window's Window menu asks of its program, on either
// platform: opening the second instance and whether that can be done now,
// the instances' titles by number from 1, and bringing one forward.
struct InstanceMenuHooks {
    std::function<void()> openSecondInstance;
    std::function<bool()> canOpenSecondInstance;
    std::function<std::vector<std::string>()> instanceTitles;
    std::function<void(int number)> activateInstance;
};

template <class Module>
class HostInstance {
public:
    HostInstance(int number, const Module &module) : number_(number), module_(module)
    {
        host_.SetCallingModule(ModulePath());
        host_.AddIns().push_back({ModulePath(), ""});
    }

    int Number() const { return number_; }
    sheet::Host &Host() { return host_; }
    const sheet::Host &Host() const { return host_; }

    // "Sheet host - Book1", "Sheet host (2) - Book1".
    std::string Title() const
    {
        std::string title = "Sheet host";
        if (number_ > 1) {
            title += " (" + std::to_string(number_) + ")";
        }
        return title + " - " + sheet::kWorkbookName;
    }

    // Whether the add-in is open here (XLAUTOOPEN called and no XLAUTOCLOSE
    // since), and opening and closing it; each answers the entry's answer.
    bool AddInOpen() const { return addInOpen_; }
    int16_t OpenAddIn()
    {
        const int16_t answer = module_.Entries().AutoOpen(host_);
        addInOpen_ = true;
        return answer;
    }
    int16_t CloseAddIn()
    {
        const int16_t answer = module_.Entries().AutoClose(host_);
        addInOpen_ = false;
        return answer;
    }

    // Asks the add-in manager entry; an answered name is kept in the host's
    // add-in list.
    ManagerAnswer AskManager(int16_t action)
    {
        ManagerAnswer answer = module_.Entries().AskManager(host_, action);
        NameAddIn(host_, ModulePath(), answer);
        return answer;
    }

    // Runs a registered command by its function text (without regard to
    // case) with this host current: answers "" or why it could not run.
    std::string RunCommand(const std::string &functionText)
    {
        return RunRegisteredCommand(host_, module_, functionText);
    }

private:
    std::string ModulePath() const { return std::filesystem::path(module_.Path()).string(); }

    int number_;
    const Module &module_;
    sheet::Host host_;
    bool addInOpen_ = false;
};

} // namespace sheethost
