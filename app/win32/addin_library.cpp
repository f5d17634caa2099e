/*
 * Loads the add-in DLL, looks up its three fixed entries and finds further commands by name. The
 * object owns the module handle from a successful Load until its destructor, so pointers taken
 * from it must not be called after that.
 */
#include "addin_library.h"

#include <cctype>

namespace sheethost_win32 {

namespace {

// An export as the function type it has, through a type that names none.
template <typename Function>
Function Find(HMODULE module, const std::string &name)
{
    // A missing export stays a null pointer through both casts.
    return reinterpret_cast<Function>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, name.c_str())));
}

} // namespace

AddinLibrary::~AddinLibrary()
{
    if (module_ != nullptr) {
        FreeLibrary(module_);
    }
}

std::string AddinLibrary::Load(const std::string &path)
{
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        return "cannot load the add-in module " + path + ": error " +
               std::to_string(GetLastError());
    }
    EntryPoints entries;
    entries.open = Find<Command>(module, "XLAUTOOPEN");
    entries.close = Find<Command>(module, "XLAUTOCLOSE");
    entries.info =
        Find<sheet::ValueRecord *(WINAPI *)(sheet::ValueRecord *)>(module, "XLADDINMANAGERINFO");
    if (std::string missing = entries.Missing(); !missing.empty()) {
        FreeLibrary(module);
        return "the module " + path + " is no add-in: it lacks the entries " + missing;
    }
    char loaded[MAX_PATH] = "";
    GetModuleFileNameA(module, loaded, sizeof loaded);
    // The members are set only after all checks, so a failed Load leaves the object as it was.
    path_ = loaded;
    module_ = module;
    entries_ = entries;
    return "";
}

AddinLibrary::Command AddinLibrary::FindCommand(const std::string &procedure) const
{
    // GetProcAddress compares names by case, so "DoZoom" must be looked up as "DOZOOM".
    std::string exported;
    for (char c : procedure) {
        exported += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return Find<Command>(module_, exported);
}

} // namespace sheethost_win32
