// Resources a module hands the platform: its dialog templates, found by
// name without regard to case, and its string table, which LoadString
// reads. Instance 0 stands for no module and has no resources.
#include "desktop_state.h"

#include <algorithm>
#include <cstring>

namespace win16::detail {

namespace {

// Lookups go through the resources pointer kept in the module's Instance and scan its tables in
// order, so the first match wins. RegisterModuleResources stores only the pointer, so the tables
// must stay alive while the instance can be asked for them. A nonzero handle that names no
// instance aborts a lookup, but makes registration answer FALSE.
const ModuleResources *ResourcesOf(HINSTANCE instance, const char *call)
{
    if (instance == 0) {
        return nullptr;
    }
    return RequireInstance(instance, call).resources;
}

} // namespace

} // namespace win16::detail

using namespace win16::detail;

const DialogTemplate *win16::FindDialogTemplate(HINSTANCE instance, LPCSTR name)
{
    const ModuleResources *resources = ResourcesOf(instance, "DialogBox");
    if (resources == nullptr || name == nullptr) {
        return nullptr;
    }
    std::string wanted = Lower(name);
    for (int16_t i = 0; i < resources->dialogCount; ++i) {
        const DialogTemplate &dialog = resources->dialogs[i];
        // The null test comes first because Lower builds a std::string, which must not be given a
        // null pointer.
        if (dialog.name != nullptr && Lower(dialog.name) == wanted) {
            return &dialog;
        }
    }
    return nullptr;
}

extern "C" {

BOOL RegisterModuleResources(HINSTANCE instance, const ModuleResources *resources)
{
    // Uses find because operator[] would create an instance for an unknown handle.
    auto found = TheDesktop().instances.find(instance);
    if (found == TheDesktop().instances.end()) {
        return FALSE;
    }
    found->second.resources = resources;
    return TRUE;
}

int16_t LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int16_t size)
{
    const ModuleResources *resources = ResourcesOf(instance, "LoadString");
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    // Terminated before the search, so an answer of 0 from here on leaves an empty string.
    buffer[0] = '\0';
    if (resources == nullptr) {
        return 0;
    }
    for (int16_t i = 0; i < resources->stringCount; ++i) {
        const StringResource &entry = resources->strings[i];
        if (entry.id == id && entry.text != nullptr) {
            // Keeps room for the terminator: "Cancel" with size 5 copies "Canc" and answers 4. The
            // earlier size check keeps size - 1u from wrapping.
            size_t count = std::min<size_t>(std::strlen(entry.text), size - 1u);
            std::memcpy(buffer, entry.text, count);
            buffer[count] = '\0';
            return static_cast<int16_t>(count);
        }
    }
    return 0;
}
}
