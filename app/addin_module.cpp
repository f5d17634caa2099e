/*
 * Loads an add-in module, resolves its three fixed entries by name and calls them on behalf of a
 * given host. Load has to succeed before the entries are called, because it alone sets the
 * function pointers and the instance handle. Each entry call holds a scope on its host, so one
 * loaded module can serve several hosts in turn.
 */
#include "addin_module.h"

#include <win16/machine.h>

namespace sheethost {

AddinModule::~AddinModule()
{
    // A zero handle means that no Load succeeded, so there is nothing to free.
    if (instance_ != 0) {
        win16::FreeModule(instance_);
    }
}

std::string AddinModule::Load(const std::filesystem::path &path)
{
    std::string error;
    HINSTANCE instance = win16::LoadModule(path, &error);
    if (instance == 0) {
        return "cannot load the add-in module " + path.string() + ": " + error;
    }
    auto open = reinterpret_cast<int16_t (*)()>(win16::GetModuleProc(instance, "XLAUTOOPEN"));
    auto close = reinterpret_cast<int16_t (*)()>(win16::GetModuleProc(instance, "XLAUTOCLOSE"));
    auto info = reinterpret_cast<sheet::ValueRecord *(*)(sheet::ValueRecord *)>(
        win16::GetModuleProc(instance, "XLADDINMANAGERINFO"));
    std::string missing;
    for (auto [name, found] :
         {std::pair{"XLAUTOOPEN", open != nullptr}, std::pair{"XLAUTOCLOSE", close != nullptr},
          std::pair{"XLADDINMANAGERINFO", info != nullptr}}) {
        if (!found) {
            // With the first and third entries absent this builds "XLAUTOOPEN,
            // XLADDINMANAGERINFO".
            missing += missing.empty() ? name : std::string(", ") + name;
        }
    }
    if (!missing.empty()) {
        // instance_ is not set yet, so the destructor would not free this handle.
        win16::FreeModule(instance);
        return "the module " + path.string() + " is no add-in: it lacks the entries " + missing;
    }
    // The members change only after every check has passed, so a failed Load leaves them as they
    // were.
    path_ = path;
    instance_ = instance;
    open_ = open;
    close_ = close;
    info_ = info;
    return "";
}

int16_t AddinModule::AutoOpen(sheet::Host &host) const
{
    sheet::Host::Scope scope(host);
    return open_();
}

int16_t AddinModule::AutoClose(sheet::Host &host) const
{
    sheet::Host::Scope scope(host);
    return close_();
}

AddinModule::ManagerAnswer AddinModule::AskManager(sheet::Host &host, int16_t action) const
{
    sheet::Host::Scope scope(host);
    sheet::ValueRecord operand{};
    operand.type = sheet::kTypeInt;
    operand.value.integer = action;
    const sheet::ValueRecord *answer = info_(&operand);
    ManagerAnswer result{sheet::FormatValue(answer), ""};
    // A counted text: its length byte, then the characters.
    if (answer != nullptr && answer->type == sheet::kTypeStr && answer->value.text != nullptr) {
        // The bytes 3, 'a', 'b', 'c' give the name "abc".
        result.name.assign(reinterpret_cast<const char *>(answer->value.text + 1),
                           answer->value.text[0]);
    }
    return result;
}

AddinModule::Command AddinModule::FindCommand(const std::string &procedure) const
{
    return reinterpret_cast<Command>(win16::GetModuleProc(instance_, procedure.c_str()));
}

} // namespace sheethost
