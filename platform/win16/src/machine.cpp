// The machine itself: its one state, programmer errors, the screen and the
// pointer, beeps, callbacks for the front end and the host, instance
// handles, and putting everything back as it started.
#include "machine_state.h"

#include "controls/controls.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace win16::detail {

namespace {

// Instance handles come from their own range, so that a window handle
// passed where an instance belongs rarely names a live instance.
constexpr HINSTANCE kFirstInstance = 0x4000;
// Window handles start above the small numbers that ids and counts use.
constexpr HWND kFirstWindow = 0x0100;

void StartMachine(Machine &machine)
{
    machine.started = true;
    machine.lastHandle = kFirstWindow - 1;
    machine.lastInstance = kFirstInstance - 1;
    RegisterPlatformClasses();
}

} // namespace

Machine &M()
{
    static Machine machine;
    if (!machine.started) {
        StartMachine(machine);
    }
    return machine;
}

void Fail(const char *format, ...)
{
    std::fputs("win16: ", stderr);
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::abort();
}

Instance &RequireInstance(HINSTANCE handle, const char *call)
{
    auto found = M().instances.find(handle);
    if (found == M().instances.end()) {
        Fail("%s: 0x%04X is not an instance handle", call, handle);
    }
    return found->second;
}

void Touch()
{
    Machine &machine = M();
    if (machine.snapshotting == 0) {
        ++machine.version;
    }
}

void SwitchTask(uint16_t task)
{
    std::function<void(uint16_t)> callback = M().taskSwitch;
    if (callback) {
        callback(task);
    }
}

std::string Lower(const std::string &text)
{
    std::string lower = text;
    for (char &c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

void RegisterPlatformClasses()
{
    RegisterPushButtonAndStaticClasses();
    RegisterDialogClass();
    RegisterEditControl();
    RegisterListBoxControl();
}

} // namespace win16::detail

namespace win16 {

using namespace detail;

void SetScreenSize(int16_t width, int16_t height)
{
    if (width <= 0 || height <= 0) {
        Fail("SetScreenSize: %d x %d is no screen", width, height);
    }
    M().screenWidth = width;
    M().screenHeight = height;
    Touch();
}

void SetTaskSwitchCallback(std::function<void(uint16_t task)> callback)
{
    M().taskSwitch = std::move(callback);
}

uint64_t ScreenVersion()
{
    return M().version;
}

int BeepCount()
{
    return M().beeps;
}

const std::vector<HelpRequest> &HelpRequests()
{
    return M().helpRequests;
}

HINSTANCE NewInstanceHandle(const std::string &name)
{
    Machine &machine = M();
    for (int tries = 0; tries < 0x10000; ++tries) {
        machine.lastInstance = machine.lastInstance == 0xFFFF ? 1 : machine.lastInstance + 1;
        if (machine.instances.count(machine.lastInstance) == 0) {
            machine.instances[machine.lastInstance].name = name;
            return machine.lastInstance;
        }
    }
    Fail("NewInstanceHandle: every instance handle is in use");
}

void SetThreeDLook(HINSTANCE instance, bool on)
{
    RequireInstance(instance, "SetThreeDLook").threeD = on;
}

bool HasThreeDLook(HINSTANCE instance)
{
    return RequireInstance(instance, "HasThreeDLook").threeD;
}

void ResetMachine()
{
    Machine &machine = M();
    if (!machine.modalLoops.empty()) {
        Fail("ResetMachine: called while a modal loop runs");
    }
    for (const auto &entry : machine.windows) {
        if (entry.second->busy > 0) {
            Fail("ResetMachine: called from inside a window procedure");
        }
    }
    FreeAllModules();

    // Handles keep counting, so that a handle from before the reset fails
    // loudly instead of naming a new window; the version keeps rising.
    Machine old = std::move(machine);
    machine = Machine{};
    machine.lastHandle = old.lastHandle;
    machine.lastInstance = old.lastInstance;
    machine.version = old.version + 1;
    machine.started = true;
    RegisterPlatformClasses();
}

} // namespace win16

extern "C" {

int16_t GetSystemMetrics(int16_t index)
{
    using win16::detail::M;
    switch (index) {
    case SM_CXSCREEN:
        return M().screenWidth;
    case SM_CYSCREEN:
        return M().screenHeight;
    default:
        return 0;
    }
}

void GetCursorPos(POINT *point)
{
    if (point == nullptr) {
        win16::detail::Fail("GetCursorPos: no place for the point");
    }
    *point = win16::detail::M().pointer;
}

void MessageBeep(UINT type)
{
    win16::detail::Machine &machine = win16::detail::M();
    ++machine.beeps;
    machine.lastBeep = type;
    win16::detail::Touch();
}
}
