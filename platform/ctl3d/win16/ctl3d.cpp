// The 3-D controls library: an instance's dialogs take the 3-D look while
// the instance is both registered and subclassed; the window manager
// records the look of each dialog as it creates it.
#include <ctl3d.h>

#include <win16/desktop.h>

#include <set>

namespace {

std::set<HINSTANCE> registered;
std::set<HINSTANCE> subclassed;

BOOL Apply(HINSTANCE instance)
{
    win16::SetThreeDLook(instance,
                         registered.count(instance) != 0 && subclassed.count(instance) != 0);
    return TRUE;
}

} // namespace

extern "C" {

BOOL WINAPI Ctl3dRegister(HINSTANCE instance)
{
    registered.insert(instance);
    return Apply(instance);
}

BOOL WINAPI Ctl3dAutoSubclass(HINSTANCE instance)
{
    subclassed.insert(instance);
    return Apply(instance);
}

BOOL WINAPI Ctl3dUnregister(HINSTANCE instance)
{
    registered.erase(instance);
    subclassed.erase(instance);
    return Apply(instance);
}
}
