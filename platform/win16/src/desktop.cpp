// The desktop itself: its one state, programmer errors, the screen and the
// pointer, beeps, callbacks for the front end and the host, instance
// handles, and putting everything back as it started.
#include "desktop_state.h"

#include "controls/controls.h"

#include <win16/misuse.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace win16::detail {

namespace {

// Instance handles come from their own range, so that a window handle
// passed where an instance belongs rarely names a live instance.
constexpr HINSTANCE kFirstInstance = 0x4000;
// Window handles start above the small numbers that ids and counts use.
constexpr HWND kFirstWindow = 0x0100;

// "<library>: <text>" and a line break on the standard error, flushed
// before the abort that follows.
void PrintMisuse(const char *library, const char *format, va_list arguments)
{
    std::fprintf(stderr, "%s: ", library);
    std::vfprintf(stderr, format, arguments);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void StartDesktop(Desktop &desktop)
{
    desktop.started = true;
    desktop.lastHandle = kFirstWindow - 1;
    desktop.lastInstance = kFirstInstance - 1;
    RegisterPlatformClasses();
}

} // namespace

Desktop &TheDesktop()
{
    static Desktop desktop;
    if (!desktop.started) {
        StartDesktop(desktop);
    }
    return desktop;
}

void Fail(const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintMisuse("win16", format, arguments);
    va_end(arguments);
    std::abort();
}

Instance &RequireInstance(HINSTANCE handle, const char *call)
{
    auto found = TheDesktop().instances.find(handle);
    if (found == TheDesktop().instances.end()) {
        Fail("%s: 0x%04X is not an instance handle", call, handle);
    }
    return found->second;
}

void Touch()
{
    Desktop &desktop = TheDesktop();
    if (desktop.snapshotting == 0) {
        ++desktop.version;
    }
}

void SwitchTask(uint16_t task)
{
    std::function<void(uint16_t)> callback = TheDesktop().taskSwitch;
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
    RegisterScrollBarControl();
    RegisterComboBoxControl();
}

} // namespace win16::detail

namespace win16 {

using namespace detail;

void FailMisuse(const char *library, const char *format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    PrintMisuse(library, format, arguments);
    va_end(arguments);
    std::abort();
}

void SetScreenSize(int16_t width, int16_t height)
{
    if (width <= 0 || height <= 0) {
        Fail("SetScreenSize: %d x %d is no screen", width, height);
    }
    Desktop &desktop = TheDesktop();
    desktop.screenWidth = width;
    desktop.screenHeight = height;
    Touch();
    // A top-level window the smaller screen would leave partly outside is
    // moved back inside, as the platform's shell does when the display
    // changes size; one larger than the screen keeps its top left corner
    // on it.
    for (HWND handle : std::vector<HWND>(desktop.zOrder)) {
        const Window *window = Lookup(handle);
        if (window == nullptr) {
            continue;
        }
        const RECT rect = window->rect;
        const int16_t windowWidth = static_cast<int16_t>(rect.right - rect.left);
        const int16_t windowHeight = static_cast<int16_t>(rect.bottom - rect.top);
        const int16_t x = std::max<int16_t>(0, std::min<int16_t>(rect.left, width - windowWidth));
        const int16_t y = std::max<int16_t>(0, std::min<int16_t>(rect.top, height - windowHeight));
        if (x != rect.left || y != rect.top) {
            MoveWindow(handle, x, y, windowWidth, windowHeight, TRUE);
        }
    }
}

void SetTaskSwitchCallback(std::function<void(uint16_t task)> callback)
{
    TheDesktop().taskSwitch = std::move(callback);
}

uint64_t ScreenVersion()
{
    return TheDesktop().version;
}

int BeepCount()
{
    return TheDesktop().beeps;
}

const std::vector<HelpRequest> &HelpRequests()
{
    return TheDesktop().helpRequests;
}

HINSTANCE NewInstanceHandle(const std::string &name)
{
    Desktop &desktop = TheDesktop();
    for (int tries = 0; tries < 0x10000; ++tries) {
        desktop.lastInstance = desktop.lastInstance == 0xFFFF ? 1 : desktop.lastInstance + 1;
        if (desktop.instances.count(desktop.lastInstance) == 0) {
            desktop.instances[desktop.lastInstance].name = name;
            return desktop.lastInstance;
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

void ResetDesktop()
{
    Desktop &desktop = TheDesktop();
    if (!desktop.modalLoops.empty()) {
        Fail("ResetDesktop: called while a modal loop runs");
    }
    for (const auto &entry : desktop.windows) {
        if (entry.second->busy > 0) {
            Fail("ResetDesktop: called from inside a window procedure");
        }
    }
    FreeAllModules();

    // Handles keep counting, so that a handle from before the reset fails
    // loudly instead of naming a new window; the version keeps rising.
    Desktop old = std::move(desktop);
    desktop = Desktop{};
    desktop.lastHandle = old.lastHandle;
    desktop.lastInstance = old.lastInstance;
    desktop.lastMenu = old.lastMenu;
    desktop.version = old.version + 1;
    desktop.started = true;
    RegisterPlatformClasses();
}

} // namespace win16

extern "C" {

int16_t GetKeyState(int16_t virtualKey)
{
    const win16::Modifiers &held = win16::detail::TheDesktop().keyState;
    const bool down = (virtualKey == VK_SHIFT && held.shift) ||
                      (virtualKey == VK_CONTROL && held.control) ||
                      (virtualKey == VK_MENU && held.alt);
    return down ? static_cast<int16_t>(0x8000) : 0;
}

int16_t GetSystemMetrics(int16_t index)
{
    using win16::detail::TheDesktop;
    switch (index) {
    case SM_CXSCREEN:
        return TheDesktop().screenWidth;
    case SM_CYSCREEN:
        return TheDesktop().screenHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return win16::detail::kScrollBarWidth;
    default:
        return 0;
    }
}

void GetCursorPos(POINT *point)
{
    if (point == nullptr) {
        win16::detail::Fail("GetCursorPos: no place for the point");
    }
    *point = win16::detail::TheDesktop().pointer;
}

void MessageBeep(UINT type)
{
    win16::detail::Desktop &desktop = win16::detail::TheDesktop();
    ++desktop.beeps;
    desktop.lastBeep = type;
    win16::detail::Touch();
}
}
