#include "help_requests.h"

#include <cstring>
#include <mutex>

namespace sheethost_win32 {

namespace {

using WinHelpCall = BOOL(WINAPI *)(HWND, LPCSTR, UINT, ULONG_PTR);

std::mutex heardLock; // instances run on threads of their own
std::optional<HelpRequest> heard;

BOOL WINAPI HeardWinHelp(HWND window, LPCSTR file, UINT command, ULONG_PTR data)
{
    {
        std::lock_guard lock(heardLock);
        heard = HelpRequest{file == nullptr ? "" : file, command, data};
    }
    return WinHelpA(window, file, command, data);
}

template <typename T>
T *At(HMODULE module, DWORD offset)
{
    return reinterpret_cast<T *>(reinterpret_cast<BYTE *>(module) + offset);
}

// The slot of the module's import address table that the loader filled
// with USER32's WinHelpA, found by the name in the module's import lookup
// table beside it; null when the module imports no such function.
ULONG_PTR *WinHelpSlot(HMODULE module)
{
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(module);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) {
        return nullptr;
    }
    const auto *nt = At<const IMAGE_NT_HEADERS>(module, static_cast<DWORD>(dos->e_lfanew));
    const IMAGE_DATA_DIRECTORY &imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) {
        return nullptr;
    }
    for (auto *entry = At<const IMAGE_IMPORT_DESCRIPTOR>(module, imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (_stricmp(At<const char>(module, entry->Name), "user32.dll") != 0 ||
            entry->OriginalFirstThunk == 0) {
            continue;
        }
        auto *names = At<const IMAGE_THUNK_DATA>(module, entry->OriginalFirstThunk);
        auto *slots = At<IMAGE_THUNK_DATA>(module, entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) {
                continue;
            }
            const auto *byName =
                At<const IMAGE_IMPORT_BY_NAME>(module, static_cast<DWORD>(names->u1.AddressOfData));
            if (std::strcmp(reinterpret_cast<const char *>(byName->Name), "WinHelpA") == 0) {
                return reinterpret_cast<ULONG_PTR *>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

} // namespace

bool HearHelpRequests(HMODULE module)
{
    ULONG_PTR *slot = WinHelpSlot(module);
    if (slot == nullptr) {
        return false;
    }
    // The table may lie in a page the loader made read-only.
    DWORD was = 0;
    if (!VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &was)) {
        return false;
    }
    *slot = reinterpret_cast<ULONG_PTR>(static_cast<WinHelpCall>(HeardWinHelp));
    VirtualProtect(slot, sizeof *slot, was, &was);
    return true;
}

std::optional<HelpRequest> LastHelpRequest()
{
    std::lock_guard lock(heardLock);
    return heard;
}

} // namespace sheethost_win32
