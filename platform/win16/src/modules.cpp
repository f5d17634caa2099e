// KERNEL's modules: a module is an ELF shared object, opened with its own
// instance handle. Its initialisation entry is the object's ELF entry
// point (linked with -Wl,-e,<entry>), called as the platform called a
// library's entry: with the instance, the data segment, the heap size and
// the command line, of which only the instance means anything here; an
// answer of 0 refuses the load. At unload the module's WEP export hears
// exit kind 1. Exports are looked up in capitals, as the platform kept
// them.
#include "desktop_state.h"

#include <cctype>
#include <dlfcn.h>
#include <fstream>
#include <link.h>

namespace win16::detail {

namespace {

using EntryProc = int16_t (*)(HINSTANCE instance, WORD dataSegment, WORD heapSize,
                              LPSTR commandLine);
using ExitProc = int16_t (*)(int16_t exitType);

// The entry point's address in the file, or 0 when it has none.
bool ReadEntryAddress(const std::filesystem::path &path, ElfW(Addr) * entry, std::string *why)
{
    std::ifstream file(path, std::ios::binary);
    ElfW(Ehdr) header{};
    if (!file.read(reinterpret_cast<char *>(&header), sizeof header)) {
        *why = "cannot read its ELF header";
        return false;
    }
    if (header.e_ident[EI_MAG0] != ELFMAG0 || header.e_ident[EI_MAG1] != ELFMAG1 ||
        header.e_ident[EI_MAG2] != ELFMAG2 || header.e_ident[EI_MAG3] != ELFMAG3) {
        *why = "it is not an ELF file";
        return false;
    }
    *entry = header.e_entry;
    return true;
}

void SetError(std::string *error, const std::string &text)
{
    if (error != nullptr) {
        *error = text;
    }
}

std::string DlError()
{
    const char *text = dlerror();
    return text != nullptr ? text : "unknown error";
}

// The symbol of name defined in the module itself, not in a library it uses.
void *OwnSymbol(const Instance &module, const char *name)
{
    void *symbol = dlsym(module.library, name);
    Dl_info info{};
    if (symbol == nullptr || dladdr(symbol, &info) == 0 ||
        reinterpret_cast<uintptr_t>(info.dli_fbase) != module.base) {
        return nullptr;
    }
    return symbol;
}

std::string Upper(const char *name)
{
    std::string upper = name;
    for (char &c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return upper;
}

} // namespace

void FreeAllModules()
{
    std::vector<HINSTANCE> loaded;
    for (const auto &entry : TheDesktop().instances) {
        if (entry.second.library != nullptr) {
            loaded.push_back(entry.first);
        }
    }
    for (HINSTANCE instance : loaded) {
        win16::FreeModule(instance);
    }
}

} // namespace win16::detail

namespace win16 {

using namespace detail;

HINSTANCE LoadModule(const std::filesystem::path &path, std::string *error)
{
    std::string name = path.string();
    void *library = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        SetError(error, "cannot load module " + name + ": " + DlError());
        return 0;
    }
    ElfW(Addr) entryAddress = 0;
    std::string why;
    if (!ReadEntryAddress(path, &entryAddress, &why)) {
        dlclose(library);
        SetError(error, "cannot load module " + name + ": " + why);
        return 0;
    }
    if (entryAddress == 0) {
        dlclose(library);
        SetError(error, "cannot load module " + name +
                            ": it has no initialisation entry (no ELF entry point)");
        return 0;
    }
    struct link_map *map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr) {
        std::string reason = DlError();
        dlclose(library);
        SetError(error, "cannot load module " + name + ": " + reason);
        return 0;
    }

    HINSTANCE instance = NewInstanceHandle(path.stem().string());
    TheDesktop().instances[instance].library = library;
    TheDesktop().instances[instance].file = std::filesystem::absolute(path);
    TheDesktop().instances[instance].base = map->l_addr;
    auto entry = reinterpret_cast<EntryProc>(map->l_addr + entryAddress);
    char commandLine[] = "";
    if (entry(instance, 0, 0, commandLine) == 0) {
        TheDesktop().instances.erase(instance);
        dlclose(library);
        SetError(error, "cannot load module " + name + ": its initialisation entry answered 0");
        return 0;
    }
    SetError(error, "");
    return instance;
}

void FreeModule(HINSTANCE instance)
{
    const Instance &module = RequireInstance(instance, "FreeModule");
    void *library = module.library;
    if (library == nullptr) {
        Fail("FreeModule: instance 0x%04X is not a loaded module", instance);
    }
    if (auto exit = reinterpret_cast<ExitProc>(OwnSymbol(module, "WEP"))) {
        exit(1);
    }
    // The resources live in the module: forget them before it goes.
    TheDesktop().instances.erase(instance);
    dlclose(library);
}

void *GetModuleProc(HINSTANCE instance, const char *name)
{
    const Instance &module = RequireInstance(instance, "GetModuleProc");
    if (module.library == nullptr || name == nullptr) {
        return nullptr;
    }
    return OwnSymbol(module, Upper(name).c_str());
}

} // namespace win16

extern "C" {

FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE)
{
    return procedure;
}

void FreeProcInstance(FARPROC) {}
}
