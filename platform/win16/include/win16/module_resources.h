// What the platform's resource compiler put into a module, as data a module
// hands the platform when it is loaded: its dialog templates and its string
// table, found afterwards through the module's instance handle.
#pragma once

#include <win16.h>

// One control of a dialog template; positions and sizes in dialog units.
struct DialogItem {
    LPCSTR className; // "button", "edit", "static", "listbox", or a registered class
    int16_t id;
    DWORD style;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    LPCSTR text;
};

// A dialog template; the controls in template order, which is also the
// order of the Tab key.
struct DialogTemplate {
    LPCSTR name;
    DWORD style;
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    LPCSTR caption;
    int16_t pointSize; // with DS_SETFONT: the font the dialog units are measured in
    LPCSTR faceName;
    const DialogItem *items;
    int16_t itemCount;
};

struct StringResource {
    UINT id;
    LPCSTR text;
};

struct ModuleResources {
    const DialogTemplate *dialogs;
    int16_t dialogCount;
    const StringResource *strings;
    int16_t stringCount;
};

extern "C" {
// Makes the templates and strings findable through instance; the data must
// outlive the module's registration (static data of the module does).
BOOL RegisterModuleResources(HINSTANCE instance, const ModuleResources *resources);
}

namespace win16 {
// The template that DialogBox builds a dialog from: the instance's template
// of that name, without regard to case; null when there is none.
const DialogTemplate *FindDialogTemplate(HINSTANCE instance, LPCSTR name);
} // namespace win16
