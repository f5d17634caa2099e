// The snapshot that front ends draw: every visible top-level window, lowest
// first, with its visible children in template order, each with what its
// control shows. Taking it changes nothing, not even the screen version.
#include "desktop_state.h"

#include <algorithm>

namespace win16::detail {

namespace {

// A control keeps its own text where it has state of its own (an edit
// field, say), so it is asked; other windows' texts are in the table.
std::string TextOf(const Window &window)
{
    if (window.parent == 0 || window.describe == nullptr) {
        return window.text;
    }
    LRESULT length = SendMessage(window.handle, WM_GETTEXTLENGTH, 0, 0);
    std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    LRESULT copied = SendMessage(window.handle, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                 reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(copied, 0, length)));
    return text;
}

WindowView ViewOf(const Window &window)
{
    const Desktop &desktop = TheDesktop();
    WindowView view;
    view.handle = window.handle;
    view.className = window.className;
    view.text = TextOf(window);
    view.id = static_cast<int16_t>(window.id);
    view.style = window.style;
    view.rect = ScreenRect(window);
    view.client = ClientScreenRect(window);
    view.enabled = OwnEnabled(window);
    view.focused = desktop.focus == window.handle;
    view.isDefault =
        Lower(window.className) == "button" && (window.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    view.threeD = window.threeD;
    view.modal = window.dialog != nullptr && window.dialog->modal;
    view.active = desktop.active == window.handle;
    view.kind = window.kind;
    if (window.describe != nullptr) {
        static_cast<ControlView &>(view) = DescribeControl(window.handle);
    }
    for (HWND child : window.children) {
        const Window *record = Lookup(child);
        if (record != nullptr && OwnVisible(*record)) {
            view.children.push_back(ViewOf(*record));
        }
    }
    return view;
}

} // namespace

ControlView DescribeControl(HWND window)
{
    const Window &record = Require(window, "DescribeControl");
    ControlView view;
    if (record.describe != nullptr) {
        ++TheDesktop().snapshotting;
        record.describe(window, view);
        --TheDesktop().snapshotting;
    }
    return view;
}

} // namespace win16::detail

namespace win16 {

using namespace detail;

Snapshot TakeSnapshot()
{
    Desktop &desktop = TheDesktop();
    ++desktop.snapshotting;
    Snapshot snapshot;
    snapshot.screenWidth = desktop.screenWidth;
    snapshot.screenHeight = desktop.screenHeight;
    snapshot.pointer = desktop.pointer;
    snapshot.beeps = desktop.beeps;
    snapshot.lastBeep = desktop.lastBeep;
    std::vector<HWND> order = desktop.zOrder;
    for (HWND handle : order) {
        const Window *window = Lookup(handle);
        if (window != nullptr && OwnVisible(*window)) {
            snapshot.windows.push_back(ViewOf(*window));
        }
    }
    --desktop.snapshotting;
    return snapshot;
}

} // namespace win16
