// The add-in's entries and its in-use guard.
#include "host/addin_entries.h"

#include "dialogs/zoom_dialog.h"
#include "host/scratch_values.h"
#include "resources/resource_ids.h"
#include "settings/text_capacities.h"

#include <assert.h>
#include <cslider.h>
#include <ctl3d.h>

HINSTANCE moduleInstance;
HINSTANCE activeInstance;

// Host strings: a length byte, then the text. The registered name serves as
// procedure and function text at registration and as the name deleted at
// close; MakeStrValue rewrites its length byte with the same value.
static char addInName[] = "\030KORVI Vistel for Excel 5";
static char registeredName[] = "\016KORVIVistelXLL";

// The other registration texts, ready for MakeStrValue.
static char typeText[] = "\001A"; // no arguments, a boolean result
static char macroType[] = "\001"
                          "1"; // passed as a text, not a number
static char argumentText[] = "\000";
static char categoryText[] = "\000";
static char shortcutText[] = "\000";

// They outlive the call: the host reads the answer after the entry returns.
static XLOPER managerAnswer;
static XLOPER coercedAction;

// What the add-in manager asks for to get the add-in's long name.
static const int16_t ZOOM_ACTION_NAME = 1;

// The initialisation, which the platform's entry calls once at load.
static int16_t InitialiseModule(HINSTANCE instance)
{
    moduleInstance = instance;
    return 1;
}

MODULE_ENTRY(InitialiseModule)

extern "C" int16_t WINAPI XLAUTOOPEN(void)
{
    XLOPER moduleName;

    assert(scratchUsed == 0);
    moduleName.type = xltypeMissing;
    Excel4(xlGetName, &moduleName, 0);
    XLOPER *procedure = MakeStrValue(registeredName);
    XLOPER *type = MakeStrValue(typeText);
    XLOPER *function = MakeStrValue(registeredName);
    XLOPER *arguments = MakeStrValue(argumentText);
    XLOPER *macro = MakeStrValue(macroType);
    XLOPER *category = MakeStrValue(categoryText);
    XLOPER *shortcut = MakeStrValue(shortcutText);
    Excel4(xlfRegister, 0, 8, &moduleName, procedure, type, function, arguments, macro, category,
           shortcut);
    ScratchReset();
    Excel4(xlFree, 0, 1, &moduleName);
    return 1;
}

extern "C" int16_t WINAPI XLAUTOCLOSE(void)
{
    XLOPER name; // not from the pool

    name.type = xltypeStr;
    name.value.text = (uint8_t *)registeredName;
    Excel4(xlfSetName, 0, 1, &name);
    return 1;
}

extern "C" XLOPER *WINAPI XLADDINMANAGERINFO(XLOPER *action)
{
    assert(scratchUsed == 0);
    CallHost(xlCoerce, &coercedAction, 2, action, MakeIntValue((int16_t)xltypeInt));
    if (coercedAction.value.integer == ZOOM_ACTION_NAME) {
        managerAnswer.type = xltypeStr;
        managerAnswer.value.text = (uint8_t *)addInName;
    } else {
        managerAnswer.type = xltypeErr;
        managerAnswer.value.error = xlerrValue;
    }
    return &managerAnswer;
}

// The host's main window, or no window when the host cannot say which. The
// host answers the handle's 16 bits, all of a handle on the platform of old;
// Win32 takes a handle whose high word is 0 for the full handle.
static HWND GetHostWindow(void)
{
    XLOPER answer;

    answer.type = xltypeMissing;
    Excel4(xlGetHwnd, &answer, 0);
    return (answer.type == xltypeInt) ? (HWND)(uintptr_t)(uint16_t)answer.value.integer : 0;
}

// Tells the user that a zoom dialog is already running somewhere.
static void ShowInUseMessage(HWND hostWindow)
{
    char title[ZOOM_TITLE_SIZE];
    char text[ZOOM_IN_USE_SIZE];

    title[0] = '\0';
    text[0] = '\0';
    LoadString(activeInstance, IDS_TITLE, title, sizeof title);
    LoadString(activeInstance, IDS_IN_USE, text, sizeof text);
    MessageBox(hostWindow, text, title, MB_ICONHAND | MB_OK);
}

extern "C" int16_t WINAPI KORVIVISTELXLL(void)
{
    HWND hostWindow = GetHostWindow();

    if (activeInstance != 0) {
        ShowInUseMessage(hostWindow);
        return TRUE;
    }
    // Tested and set with nothing in between: no other task can run here.
    activeInstance = moduleInstance;
    Ctl3dRegister(activeInstance);
    Ctl3dAutoSubclass(activeInstance);
    CSliderRegister();
    DialogBox(activeInstance, ZOOM_BOX_TEMPLATE, hostWindow, ZOOMBOX);
    Ctl3dUnregister(activeInstance);
    activeInstance = 0;
    return TRUE;
}

extern "C" int16_t WINAPI WEP(int16_t)
{
    activeInstance = 0;
    return 1;
}
