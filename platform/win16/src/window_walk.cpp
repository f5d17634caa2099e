// Subclassing and walking the window table: a window's procedure, style and
// id as window longs, calling a procedure that a subclass replaced, a
// window's relatives, its class name, and the child under a point.
//
// A program subclasses a control by putting its own procedure in
// GWL_WNDPROC and passing what it leaves to the old one with
// CallWindowProc, as classic programs catch Enter in an edit field. The new
// procedure takes effect with the next message.
#include "desktop_state.h"

#include <algorithm>
#include <cstring>

namespace win16::detail {

namespace {

// The windows that window is one of, in the platform's order: a parent's
// children from first to last (the first is at the top of their z-order),
// or the top-level windows from the top of the screen down.
std::vector<HWND> SiblingsOf(const Window &window)
{
    if (window.parent != 0) {
        return Require(window.parent, "GetWindow").children;
    }
    std::vector<HWND> order = TheDesktop().zOrder;
    std::reverse(order.begin(), order.end());
    return order;
}

} // namespace

} // namespace win16::detail

using namespace win16::detail;

extern "C" {

LPARAM GetWindowLong(HWND handle, int16_t index)
{
    const Window &window = Require(handle, "GetWindowLong");
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LPARAM>(window.procedure);
    case GWL_STYLE:
        return static_cast<LPARAM>(window.style);
    case GWL_ID:
        return window.id;
    default:
        Fail("GetWindowLong: %d is no window long of this platform", index);
    }
}

LPARAM SetWindowLong(HWND handle, int16_t index, LPARAM value)
{
    Window &window = Require(handle, "SetWindowLong");
    LPARAM old = GetWindowLong(handle, index);
    switch (index) {
    case GWL_WNDPROC:
        if (value == 0) {
            Fail("SetWindowLong: window 0x%04X needs a procedure", handle);
        }
        window.procedure = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_STYLE:
        window.style = static_cast<DWORD>(value);
        Touch();
        break;
    default:
        window.id = static_cast<WORD>(value);
        break;
    }
    return old;
}

LRESULT CallWindowProc(WNDPROC procedure, HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (procedure == nullptr) {
        Fail("CallWindowProc: no procedure given for window 0x%04X", handle);
    }
    Require(handle, "CallWindowProc");
    return procedure(handle, message, wParam, lParam);
}

HWND GetWindow(HWND handle, UINT relation)
{
    const Window &window = Require(handle, "GetWindow");
    if (relation == GW_CHILD) {
        return window.children.empty() ? 0 : window.children.front();
    }
    if (relation == GW_OWNER) {
        return window.owner;
    }
    std::vector<HWND> siblings = SiblingsOf(window);
    auto at = std::find(siblings.begin(), siblings.end(), handle);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.front();
    case GW_HWNDLAST:
        return siblings.back();
    case GW_HWNDNEXT:
        return at + 1 < siblings.end() ? *(at + 1) : 0;
    case GW_HWNDPREV:
        return at != siblings.begin() ? *(at - 1) : 0;
    default:
        Fail("GetWindow: %u is no relation of this platform", relation);
    }
}

int16_t GetClassName(HWND handle, LPSTR buffer, int16_t size)
{
    const Window &window = Require(handle, "GetClassName");
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    size_t count = std::min<size_t>(window.className.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, window.className.data(), count);
    buffer[count] = '\0';
    return static_cast<int16_t>(count);
}

HWND ChildWindowFromPoint(HWND parent, POINT point)
{
    const Window &window = Require(parent, "ChildWindowFromPoint");
    RECT client = ClientScreenRect(window);
    auto x = static_cast<int16_t>(client.left + point.x);
    auto y = static_cast<int16_t>(client.top + point.y);
    if (!Contains(client, x, y)) {
        return 0;
    }
    for (HWND child : window.children) {
        const Window *record = Lookup(child);
        if (record != nullptr && Contains(ScreenRect(*record), x, y)) {
            return child;
        }
    }
    return parent;
}
}
