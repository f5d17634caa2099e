// The three entries every add-in module has, as a host program calls them,
// whichever platform's loader found them: each runs with its host current.
// Command and Manager are the entries' function types, whose calling
// convention is the platform's.
#pragma once

#include "sheet/call_interface.h"
#include "sheet/host.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

namespace sheethost {

// The add-in manager's answer to an action, as the host's value text
// ("Str(\"name\")"), and the name when the answer is a text.
struct ManagerAnswer {
    std::string value;
    std::string name;
};

// The answer `info` gave, read as ManagerAnswer.
ManagerAnswer ReadManagerAnswer(const sheet::ValueRecord *answer);

// Names the add-in loaded from modulePath in the host's list of add-ins
// after the manager's answer, when it gave a name.
void NameAddIn(sheet::Host &host, const std::string &modulePath, const ManagerAnswer &answer);

template <class Command, class Manager>
struct AddinEntries {
    Command open = nullptr;  // XLAUTOOPEN
    Command close = nullptr; // XLAUTOCLOSE
    Manager info = nullptr;  // XLADDINMANAGERINFO

    // The names of the entries the module lacks, or "" when it has all.
    std::string Missing() const
    {
        std::string missing;
        for (auto [name, found] :
             {std::pair{"XLAUTOOPEN", open != nullptr}, std::pair{"XLAUTOCLOSE", close != nullptr},
              std::pair{"XLADDINMANAGERINFO", info != nullptr}}) {
            if (!found) {
                missing += missing.empty() ? name : std::string(", ") + name;
            }
        }
        return missing;
    }

    int16_t AutoOpen(sheet::Host &host) const
    {
        sheet::Host::Scope scope(host);
        return open();
    }

    int16_t AutoClose(sheet::Host &host) const
    {
        sheet::Host::Scope scope(host);
        return close();
    }

    ManagerAnswer AskManager(sheet::Host &host, int16_t action) const
    {
        sheet::Host::Scope scope(host);
        sheet::ValueRecord operand{};
        operand.type = sheet::kTypeInt;
        operand.value.integer = action;
        return ReadManagerAnswer(info(&operand));
    }
};

// Runs the command the add-in registered under functionText, found in the
// module by its procedure's name, with the host current: answers "" or
// what went wrong.
template <class Module>
std::string RunRegisteredCommand(sheet::Host &host, const Module &module,
                                 const std::string &functionText)
{
    const auto &registrations = host.Registrations();
    auto found = std::find_if(registrations.begin(), registrations.end(), [&](const auto &r) {
        return !sheet::NoCase{}(r.functionText, functionText) &&
               !sheet::NoCase{}(functionText, r.functionText);
    });
    if (found == registrations.end()) {
        return "no command \"" + functionText + "\" is registered";
    }
    auto command = module.FindCommand(found->procedure);
    if (command == nullptr) {
        return "the module has no procedure \"" + found->procedure + "\"";
    }
    sheet::Host::Scope scope(host);
    command();
    return "";
}

} // namespace sheethost
