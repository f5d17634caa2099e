// The 3-D controls library on Win32, whose dialogs have the 3-D look of
// their own: what is left is the bookkeeping, made visible. While an
// instance is both registered and subclassed, every dialog that its thread
// creates is marked as subclassed for the look, with the window property
// CTL3D_LOOK_PROPERTY, as the library subclassed each dialog while it
// was being created: through a CBT hook on the thread that asked.
#include <ctl3d.h>

#include <map>

namespace {

// What one instance asked for, and the hook that marks its thread's dialogs.
struct Registration {
    bool registered = false;
    bool subclassed = false;
    HHOOK hook = nullptr;
};

std::map<HINSTANCE, Registration> instances;

constexpr char kDialogClass[] = "#32770";

LRESULT CALLBACK MarkDialogs(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char name[16] = "";
        if (GetClassNameA(window, name, sizeof name) > 0 && lstrcmpA(name, kDialogClass) == 0) {
            SetPropA(window, CTL3D_LOOK_PROPERTY, reinterpret_cast<HANDLE>(1));
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Hooks the calling thread while the instance is registered and subclassed.
BOOL Apply(HINSTANCE instance)
{
    Registration &entry = instances[instance];
    bool wanted = entry.registered && entry.subclassed;
    if (wanted && entry.hook == nullptr) {
        entry.hook = SetWindowsHookExA(WH_CBT, MarkDialogs, nullptr, GetCurrentThreadId());
        if (entry.hook == nullptr) {
            return FALSE;
        }
    }
    if (!wanted && entry.hook != nullptr) {
        UnhookWindowsHookEx(entry.hook);
        entry.hook = nullptr;
    }
    if (!entry.registered && !entry.subclassed) {
        instances.erase(instance);
    }
    return TRUE;
}

} // namespace

extern "C" {

BOOL WINAPI Ctl3dRegister(HINSTANCE instance)
{
    instances[instance].registered = true;
    return Apply(instance);
}

BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE instance)
{
    instances[instance].subclassed = true;
    return Apply(instance);
}

BOOL WINAPI Ctl3dUnregister(HINSTANCE instance)
{
    instances[instance].registered = false;
    instances[instance].subclassed = false;
    return Apply(instance);
}
}
