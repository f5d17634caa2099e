#include "addin_library.h"

#include <cctype>
#include <utility>

namespace sheethost_win32 {

namespace {

// An export as the function type it has, through a type that names none.
template <typename Function>
Function Find(HMODULE module, const std::string &name)
{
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
    auto open = Find<Command>(module, "XLAUTOOPEN");
    auto close = Find<Command>(module, "XLAUTOCLOSE");
    auto info =
        Find<sheet::ValueRecord *(WINAPI *)(sheet::ValueRecord *)>(module, "XLADDINMANAGERINFO");
    std::string missing;
    for (auto [name, found] :
         {std::pair{"XLAUTOOPEN", open != nullptr}, std::pair{"XLAUTOCLOSE", close != nullptr},
          std::pair{"XLADDINMANAGERINFO", info != nullptr}}) {
        if (!found) {
            missing += missing.empty() ? name : std::string(", ") + name;
        }
    }
    if (!missing.empty()) {
        FreeLibrary(module);
        return "the module " + path + " is no add-in: it lacks the entries " + missing;
    }
    char loaded[MAX_PATH] = "";
    GetModuleFileNameA(module, loaded, sizeof loaded);
    path_ = loaded;
    module_ = module;
    open_ = open;
    close_ = close;
    info_ = info;
    return "";
}

int16_t AddinLibrary::AutoOpen(sheet::Host &host) const
{
    sheet::Host::Scope scope(host);
    return open_();
}

int16_t AddinLibrary::AutoClose(sheet::Host &host) const
{
    sheet::Host::Scope scope(host);
    return close_();
}

AddinLibrary::ManagerAnswer AddinLibrary::AskManager(sheet::Host &host, int16_t action) const
{
    sheet::Host::Scope scope(host);
    sheet::ValueRecord operand{};
    operand.type = sheet::kTypeInt;
    operand.value.integer = action;
    const sheet::ValueRecord *answer = info_(&operand);
    ManagerAnswer result{sheet::FormatValue(answer), ""};
    // A counted text: its length byte, then the characters.
    if (answer != nullptr && answer->type == sheet::kTypeStr && answer->value.text != nullptr) {
        result.name.assign(reinterpret_cast<const char *>(answer->value.text + 1),
                           answer->value.text[0]);
    }
    return result;
}

AddinLibrary::Command AddinLibrary::FindCommand(const std::string &procedure) const
{
    std::string exported;
    for (char c : procedure) {
        exported += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return Find<Command>(module_, exported);
}

} // namespace sheethost_win32
