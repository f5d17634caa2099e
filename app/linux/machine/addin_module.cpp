/*
 * Holds one loaded module: its handle is stored only when every check has passed, and the
 * destructor frees whatever handle is stored.
 */
#include "machine/addin_module.h"

#include <win16/desktop.h>

namespace sheethost {

AddinModule::~AddinModule()
{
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
    EntryPoints entries;
    // The casts supply the signatures, which nothing checks against the module; they must match
    // its procedures.
    entries.open = reinterpret_cast<int16_t (*)()>(win16::GetModuleProc(instance, "XLAUTOOPEN"));
    entries.close = reinterpret_cast<int16_t (*)()>(win16::GetModuleProc(instance, "XLAUTOCLOSE"));
    entries.info = reinterpret_cast<sheet::ValueRecord *(*)(sheet::ValueRecord *)>(
        win16::GetModuleProc(instance, "XLADDINMANAGERINFO"));
    if (std::string missing = entries.Missing(); !missing.empty()) {
        // Freed by hand, because the destructor knows only the stored handle, which is not set
        // yet.
        win16::FreeModule(instance);
        return "the module " + path.string() + " is no add-in: it lacks the entries " + missing;
    }
    path_ = path;
    instance_ = instance;
    entries_ = entries;
    return "";
}

AddinModule::Command AddinModule::FindCommand(const std::string &procedure) const
{
    // Looked up afresh at each call; the pointer is usable only while the module stays loaded.
    return reinterpret_cast<Command>(win16::GetModuleProc(instance_, procedure.c_str()));
}

} // namespace sheethost
