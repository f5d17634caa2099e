// The snapshot that front ends draw: every visible top-level window, lowest
// first, with its visible children in template order, each with what its
// control shows and how the window manager relates it to the others.
// Taking it changes nothing, not even the screen version.
#include "desktop_state.h"

#include <algorithm>
#include <cctype>
#include <optional>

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

bool Holds(const RECT &outer, const RECT &inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

int AreaOf(const RECT &rect)
{
    return (rect.right - rect.left) * (rect.bottom - rect.top);
}

// The platform's dialog manager ties no control to a group box: a control
// belongs to the smallest group box of its siblings that holds it.
HWND GroupBoxOf(const WindowView &control, const std::vector<WindowView> &siblings)
{
    const WindowView *best = nullptr;
    for (const WindowView &box : siblings) {
        if (box.kind == "group-box" && box.handle != control.handle &&
            Holds(box.rect, control.rect) &&
            (best == nullptr || AreaOf(box.rect) < AreaOf(best->rect))) {
            best = &box;
        }
    }
    return best != nullptr ? best->handle : 0;
}

// Each control's label: the label whose mnemonic gives it the focus, as
// the dialog manager moves it once both are enabled; of several, the
// nearest before it in the dialog's order.
void PairLabels(const Window &dialog, std::vector<WindowView> &controls)
{
    int count = static_cast<int>(controls.size());
    std::vector<int> distance(controls.size(), count);
    for (int at = 0; at < count; ++at) {
        const WindowView &label = controls[static_cast<size_t>(at)];
        if (label.mnemonic == 0 || IsPushButton(label.handle)) {
            continue;
        }
        HWND target = MnemonicTarget(dialog, label.handle, Reach::OnceEnabled);
        for (int to = 0; to < count; ++to) {
            int away = ((to - at) % count + count) % count;
            if (controls[static_cast<size_t>(to)].handle == target &&
                away < distance[static_cast<size_t>(to)]) {
                distance[static_cast<size_t>(to)] = away;
                controls[static_cast<size_t>(to)].label = label.handle;
            }
        }
    }
}

// A text that writes a number between words without digits ("10%",
// "x 2"): the words before and after it, and the number.
struct WrittenNumber {
    std::string before;
    long number = 0;
    std::string after;
};

std::optional<WrittenNumber> ReadWrittenNumber(const std::string &text)
{
    auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    auto first = std::find_if(text.begin(), text.end(), isDigit);
    auto end = std::find_if_not(first, text.end(), isDigit);
    if (first == text.end() || end - first > 9 ||
        std::find_if(end, text.end(), isDigit) != text.end()) {
        return std::nullopt;
    }
    return WrittenNumber{std::string(text.begin(), first), std::stol(std::string(first, end)),
                         std::string(end, text.end())};
}

// A slider's value text: its position in the words of the labels in its
// group box that write the ends of its range, when both use the same.
std::string ValueTextOf(const WindowView &slider, const std::vector<WindowView> &siblings)
{
    std::optional<WrittenNumber> low;
    std::optional<WrittenNumber> high;
    for (const WindowView &label : siblings) {
        if (!label.kind.starts_with("static-") || label.group != slider.group) {
            continue;
        }
        std::optional<WrittenNumber> written = ReadWrittenNumber(label.text);
        if (written && written->number == slider.rangeMin) {
            low = written;
        }
        if (written && written->number == slider.rangeMax) {
            high = written;
        }
    }
    if (!low || !high || low->before != high->before || low->after != high->after) {
        return "";
    }
    return low->before + std::to_string(slider.position) + low->after;
}

// What ties a window's children together: group boxes, a dialog's labels,
// sliders' value texts.
void RelateChildren(const Window &window, std::vector<WindowView> &children)
{
    for (WindowView &child : children) {
        child.group = GroupBoxOf(child, children);
    }
    if (window.dialog != nullptr) {
        PairLabels(window, children);
    }
    for (WindowView &child : children) {
        if (child.kind == "slider") {
            child.valueText = ValueTextOf(child, children);
        }
    }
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
    view.caption = CaptionScreenRect(window);
    view.enabled = OwnEnabled(window);
    view.focused = desktop.focus == window.handle;
    view.threeD = window.threeD;
    view.modal = window.dialog != nullptr && window.dialog->modal;
    view.active = desktop.active == window.handle;
    if (window.parent == 0) {
        view.kind = window.kind;
        AddMenuBarView(window, view);
    } else {
        view.kind = ControlKind(window.className, window.style);
        view.isDefault = view.kind == "default-push";
        view.mnemonic = MnemonicOf(window.handle);
        view.noPrefix = Lower(window.className) == "static" && (window.style & SS_NOPREFIX) != 0;
    }
    if (window.describe != nullptr) {
        static_cast<ControlView &>(view) = DescribeControl(window.handle);
    }
    view.verticalBar = ViewOfScrollBar(window, SB_VERT);
    view.horizontalBar = ViewOfScrollBar(window, SB_HORZ);
    if (view.verticalBar.shown && view.horizontalBar.shown) {
        view.scrollCorner = {view.verticalBar.rect.left, view.horizontalBar.rect.top,
                             view.verticalBar.rect.right, view.horizontalBar.rect.bottom};
    }
    for (HWND child : window.children) {
        const Window *record = Lookup(child);
        if (record != nullptr && OwnVisible(*record)) {
            view.children.push_back(ViewOf(*record));
        }
    }
    RelateChildren(window, view.children);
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

std::string ControlKind(const std::string &className, DWORD style)
{
    std::string name = Lower(className);
    if (name == "button") {
        switch (style & BS_TYPEMASK) {
        case BS_DEFPUSHBUTTON:
            return "default-push";
        case BS_GROUPBOX:
            return "group-box";
        default:
            return "push"; // the platform's button is a push button in every other style
        }
    }
    if (name == "static") {
        switch (style & SS_TYPEMASK) {
        case SS_CENTER:
            return "static-centre";
        case SS_RIGHT:
            return "static-right";
        default:
            return "static-left";
        }
    }
    if (name == "edit") {
        return "edit";
    }
    if (name == "listbox") {
        return "list";
    }
    if (name == "combobox") {
        return "combobox";
    }
    if (name == "slider" || name == "icon" || name == "scrollbar") {
        return name;
    }
    return "";
}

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
    AddOpenPopupViews(snapshot.windows);
    --desktop.snapshotting;
    return snapshot;
}

} // namespace win16
