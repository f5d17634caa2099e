// Scroll bars: a window's own (WS_VSCROLL at its right, WS_HSCROLL at its
// bottom, in its non-client area) and SCROLLBAR controls share one layout,
// one set of calls and one way of following a held press.
//
// Layout: an arrow at each end, a square of the bar's breadth (shared out
// when the bar is shorter than two), the track between them, and a square
// thumb whose leading edge lies along the track's travel as the position
// lies in the range, rounded to the nearest pixel; the same proportions as
// the host window's own bars have had, so that its layout does not move.
//
// A held press, as on the platform: an arrow sends SB_LINEUP or
// SB_LINEDOWN at once, then again after kScrollFirstDelay and every
// kScrollRepeatDelay while the pointer stays on it; the track the same
// with SB_PAGEUP and SB_PAGEDOWN, until the thumb reaches the pointer; the
// thumb sends SB_THUMBTRACK at once with its position (as Wine's does at
// the press), again with the position under the pointer each time a move
// changes it, and SB_THUMBPOSITION with the last of them at the release
// (Wine's too takes no position from the release itself). Every release
// ends with SB_ENDSCROLL. The window's procedure does the scrolling: the
// bar moves when it is told (SetScrollPos), except that a dragged thumb is
// drawn where it is dragged, as the platform draws it. The part pressed
// is shown pressed while the pointer is on it.
#include "desktop_state.h"

#include <algorithm>

namespace win16::detail {

namespace {

// The window manager's own timer id for a held press.
constexpr UINT kTrackingTimer = 0xFFFF;

// The list box draws its bar in its own rectangle (list_box_control.cpp),
// and so does a combo box's dropped list, which is one; a combo box's
// WS_VSCROLL is its list's. None of them asks for a window's own bar.
bool HasOwnBars(const Window &window)
{
    const std::string name = Lower(window.className);
    return name != "listbox" && name != "combolbox" && name != "combobox";
}

bool IsScrollBarControl(const Window &window)
{
    return Lower(window.className) == "scrollbar";
}

struct Layout {
    bool vertical = true;
    RECT rect{};
    RECT arrowBack{};
    RECT arrowForward{};
    RECT track{};
    RECT thumb{};
};

int Start(const Layout &layout, const RECT &rect)
{
    return layout.vertical ? rect.top : rect.left;
}

int End(const Layout &layout, const RECT &rect)
{
    return layout.vertical ? rect.bottom : rect.right;
}

int Along(const Layout &layout, int16_t x, int16_t y)
{
    return layout.vertical ? y : x;
}

RECT Span(const Layout &layout, int start, int end)
{
    if (layout.vertical) {
        return {layout.rect.left, static_cast<int16_t>(start), layout.rect.right,
                static_cast<int16_t>(end)};
    }
    return {static_cast<int16_t>(start), layout.rect.top, static_cast<int16_t>(end),
            layout.rect.bottom};
}

Layout LayOut(RECT rect, bool vertical, const ScrollBarState &state, int16_t position)
{
    Layout layout;
    layout.vertical = vertical;
    layout.rect = rect;
    const int start = Start(layout, rect);
    const int end = std::max(start, End(layout, rect));
    const int breadth = vertical ? rect.right - rect.left : rect.bottom - rect.top;
    const int arrow = std::min(breadth, (end - start) / 2);
    layout.arrowBack = Span(layout, start, start + arrow);
    layout.arrowForward = Span(layout, end - arrow, end);
    layout.track = Span(layout, start + arrow, end - arrow);
    const int trackLength = end - start - 2 * arrow;
    const int range = state.maximum - state.minimum;
    if (range > 0 && breadth > 0 && trackLength >= breadth) {
        const int travel = trackLength - breadth;
        const int offset = (travel * (position - state.minimum) + range / 2) / range;
        layout.thumb = Span(layout, start + arrow + offset, start + arrow + offset + breadth);
    } else {
        layout.thumb = Span(layout, start + arrow, start + arrow);
    }
    return layout;
}

// The position whose thumb has its leading edge at `start`, clamped.
int16_t PositionAtThumb(const Layout &layout, const ScrollBarState &state, int start)
{
    const int travel = std::max(0, (End(layout, layout.track) - Start(layout, layout.track)) -
                                       (End(layout, layout.thumb) - Start(layout, layout.thumb)));
    const int range = state.maximum - state.minimum;
    if (travel == 0 || range <= 0) {
        return state.position;
    }
    const int offset = std::clamp(start - Start(layout, layout.track), 0, travel);
    return static_cast<int16_t>(state.minimum + (offset * range + travel / 2) / travel);
}

ScrollBarPart PartAt(const Layout &layout, int16_t x, int16_t y)
{
    if (!Contains(layout.rect, x, y)) {
        return ScrollBarPart::None;
    }
    if (Contains(layout.arrowBack, x, y)) {
        return ScrollBarPart::LineBack;
    }
    if (Contains(layout.arrowForward, x, y)) {
        return ScrollBarPart::LineForward;
    }
    if (Contains(layout.thumb, x, y)) {
        return ScrollBarPart::Thumb;
    }
    if (!Contains(layout.track, x, y)) {
        return ScrollBarPart::None;
    }
    return Along(layout, x, y) < Start(layout, layout.thumb) ? ScrollBarPart::PageBack
                                                             : ScrollBarPart::PageForward;
}

ScrollBarState &StateOfBar(Window &window, int16_t bar, const char *call)
{
    if (bar == SB_CTL && !IsScrollBarControl(window)) {
        Fail("%s: 0x%04X is no scroll bar control (class \"%s\")", call, window.handle,
             window.className.c_str());
    }
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_CTL) {
        Fail("%s: %d is no scroll bar (SB_HORZ, SB_VERT or SB_CTL)", call, bar);
    }
    return window.scrollBars[bar];
}

DWORD StyleBit(int16_t bar)
{
    return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

bool IsVertical(const Window &window, int16_t bar)
{
    return bar == SB_CTL ? (window.style & SBS_VERT) != 0 : bar == SB_VERT;
}

bool Shown(const Window &window, int16_t bar)
{
    if (bar == SB_CTL) {
        return true;
    }
    return HasOwnBars(window) && (window.style & StyleBit(bar)) != 0;
}

// The bar's rectangle in screen pixels: a control's whole window, or the
// window's own bar beside its client area.
RECT BarRect(const Window &window, int16_t bar)
{
    if (bar == SB_CTL) {
        return ScreenRect(window);
    }
    RECT client = ClientScreenRect(window);
    if (bar == SB_VERT) {
        return {client.right, client.top, static_cast<int16_t>(client.right + kScrollBarWidth),
                client.bottom};
    }
    return {client.left, client.bottom, client.right,
            static_cast<int16_t>(client.bottom + kScrollBarWidth)};
}

// The bar as the tracking sees it: a dragged thumb where it is dragged.
Layout LayoutOf(const Window &window, int16_t bar)
{
    const ScrollBarState &state = window.scrollBars[bar];
    int16_t position = state.position;
    const auto &tracking = TheDesktop().scrollTracking;
    if (tracking && tracking->window == window.handle && tracking->bar == bar &&
        tracking->part == ScrollBarPart::Thumb) {
        position = tracking->trackPosition;
    }
    return LayOut(BarRect(window, bar), IsVertical(window, bar), state, position);
}

bool ArrowDisabled(const ScrollBarState &state, ScrollBarPart part)
{
    if (part == ScrollBarPart::LineBack) {
        return (state.disabledArrows & ESB_DISABLE_LTUP) != 0;
    }
    if (part == ScrollBarPart::LineForward) {
        return (state.disabledArrows & ESB_DISABLE_RTDN) != 0;
    }
    return state.disabledArrows == ESB_DISABLE_BOTH;
}

WORD CodeOf(ScrollBarPart part)
{
    switch (part) {
    case ScrollBarPart::LineBack:
        return SB_LINEUP;
    case ScrollBarPart::LineForward:
        return SB_LINEDOWN;
    case ScrollBarPart::PageBack:
        return SB_PAGEUP;
    default:
        return SB_PAGEDOWN;
    }
}

// The pointer is on the pressed part, or not: shown pressed, or not.
void SetOnPart(ScrollTracking &tracking, bool on)
{
    if (tracking.onPart != on) {
        tracking.onPart = on;
        Touch();
    }
}

// A held arrow's or track's timer: scrolls again while the pointer is on
// the part, at the repeat rate from now on.
void Repeat()
{
    auto &tracking = TheDesktop().scrollTracking;
    if (!tracking) {
        return;
    }
    Window *window = Lookup(tracking->window);
    if (window == nullptr) {
        tracking.reset();
        return;
    }
    HWND handle = tracking->window;
    int16_t bar = tracking->bar;
    SetSystemTimer(handle, kTrackingTimer, kScrollRepeatDelay, Repeat);
    POINT pointer = TheDesktop().pointer;
    SetOnPart(*tracking, PartAt(LayoutOf(*window, bar), pointer.x, pointer.y) == tracking->part);
    if (tracking->onPart) {
        SendScrollCode(handle, bar, CodeOf(tracking->part), 0);
    }
}

void Begin(Window &window, int16_t bar, int16_t x, int16_t y)
{
    const Layout layout = LayoutOf(window, bar);
    ScrollBarState &state = window.scrollBars[bar];
    ScrollBarPart part = PartAt(layout, x, y);
    if (part == ScrollBarPart::None || !OwnEnabled(window) || ArrowDisabled(state, part)) {
        return;
    }
    Desktop &desktop = TheDesktop();
    ScrollTracking tracking;
    tracking.window = window.handle;
    tracking.bar = bar;
    tracking.part = part;
    tracking.grab = Along(layout, x, y) - Start(layout, layout.thumb);
    tracking.trackPosition = state.position;
    desktop.scrollTracking = tracking;
    Touch();
    HWND handle = window.handle;
    if (part == ScrollBarPart::Thumb) {
        SendScrollCode(handle, bar, SB_THUMBTRACK, tracking.trackPosition);
        return;
    }
    SetSystemTimer(handle, kTrackingTimer, kScrollFirstDelay, Repeat);
    SendScrollCode(handle, bar, CodeOf(part), 0);
}

void Move(ScrollTracking &tracking, Window &window, int16_t x, int16_t y)
{
    Layout layout = LayoutOf(window, tracking.bar);
    if (tracking.part != ScrollBarPart::Thumb) {
        SetOnPart(tracking, PartAt(layout, x, y) == tracking.part);
        return;
    }
    int16_t position = PositionAtThumb(layout, window.scrollBars[tracking.bar],
                                       Along(layout, x, y) - tracking.grab);
    if (position != tracking.trackPosition) {
        tracking.trackPosition = position;
        Touch();
        SendScrollCode(tracking.window, tracking.bar, SB_THUMBTRACK, position);
    }
}

void Release(ScrollTracking tracking)
{
    Desktop &desktop = TheDesktop();
    desktop.scrollTracking.reset();
    KillSystemTimer(tracking.window, kTrackingTimer);
    Touch();
    if (tracking.part == ScrollBarPart::Thumb) {
        SendScrollCode(tracking.window, tracking.bar, SB_THUMBPOSITION, tracking.trackPosition);
    }
    SendScrollCode(tracking.window, tracking.bar, SB_ENDSCROLL, 0);
}

} // namespace

ScrollBarInsets ScrollBarInsetsOf(const Window &window)
{
    ScrollBarInsets insets;
    if (!HasOwnBars(window)) {
        return insets;
    }
    if ((window.style & WS_VSCROLL) != 0) {
        insets.right = kScrollBarWidth;
    }
    if ((window.style & WS_HSCROLL) != 0) {
        insets.bottom = kScrollBarWidth;
    }
    return insets;
}

bool PressOnOwnScrollBar(Window &window, int16_t x, int16_t y)
{
    for (int16_t bar : {SB_VERT, SB_HORZ}) {
        if (Shown(window, bar) && Contains(BarRect(window, bar), x, y)) {
            Begin(window, bar, x, y);
            return true;
        }
    }
    return false;
}

void PressOnScrollBarControl(HWND control, int16_t x, int16_t y)
{
    Begin(Require(control, "PressOnScrollBarControl"), SB_CTL, x, y);
}

bool TrackScrollBarPointer(const InputEvent &event)
{
    auto &tracking = TheDesktop().scrollTracking;
    if (!tracking) {
        return false;
    }
    Window *window = Lookup(tracking->window);
    if (window == nullptr) {
        tracking.reset();
        return false;
    }
    switch (event.kind) {
    case InputEvent::Kind::PointerMove:
        Move(*tracking, *window, event.x, event.y);
        return true;
    case InputEvent::Kind::ButtonUp:
        Release(*tracking);
        return true;
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::DoubleClick:
        return true; // the button is already down
    default:
        return false;
    }
}

void ForgetScrollTrackingOf(HWND window)
{
    auto &tracking = TheDesktop().scrollTracking;
    if (tracking && tracking->window == window) {
        tracking.reset();
    }
}

void SendScrollCode(HWND handle, int16_t bar, WORD code, int16_t position)
{
    Window *window = Lookup(handle);
    if (window == nullptr) {
        return;
    }
    UINT message = IsVertical(*window, bar) ? WM_VSCROLL : WM_HSCROLL;
    if (bar != SB_CTL) {
        SendMessage(handle, message, code, MAKELPARAM(position, 0));
        return;
    }
    HWND parent = window->parent != 0 ? window->parent : window->owner;
    if (parent != 0) {
        SendMessage(parent, message, code, MAKELPARAM(position, handle));
    }
}

ScrollBarView ViewOfScrollBar(const Window &window, int16_t bar)
{
    ScrollBarView view;
    view.vertical = IsVertical(window, bar);
    if (!Shown(window, bar)) {
        return view;
    }
    const ScrollBarState &state = window.scrollBars[bar];
    const Layout layout = LayoutOf(window, bar);
    view.shown = true;
    view.rect = layout.rect;
    view.arrowBack = layout.arrowBack;
    view.arrowForward = layout.arrowForward;
    view.thumb = layout.thumb;
    view.rangeMin = state.minimum;
    view.rangeMax = state.maximum;
    view.position = state.position;
    view.disabledArrows = state.disabledArrows;
    view.enabled = OwnEnabled(window) && state.disabledArrows != ESB_DISABLE_BOTH;
    const auto &tracking = TheDesktop().scrollTracking;
    if (tracking && tracking->window == window.handle && tracking->bar == bar && tracking->onPart) {
        view.pressed = tracking->part;
    }
    return view;
}

} // namespace win16::detail

namespace win16 {

const char *ScrollBarPartName(ScrollBarPart part)
{
    switch (part) {
    case ScrollBarPart::LineBack:
        return "lineBack";
    case ScrollBarPart::PageBack:
        return "pageBack";
    case ScrollBarPart::Thumb:
        return "thumb";
    case ScrollBarPart::PageForward:
        return "pageForward";
    case ScrollBarPart::LineForward:
        return "lineForward";
    case ScrollBarPart::None:
        break;
    }
    return "";
}

} // namespace win16

using namespace win16::detail;

extern "C" {

void SetScrollRange(HWND handle, int16_t bar, int16_t minimum, int16_t maximum, BOOL)
{
    Window &window = Require(handle, "SetScrollRange");
    ScrollBarState &state = StateOfBar(window, bar, "SetScrollRange");
    if (minimum > maximum) {
        minimum = maximum = 0;
    }
    state.minimum = minimum;
    state.maximum = maximum;
    state.position = std::clamp(state.position, minimum, maximum);
    if (bar != SB_CTL) {
        if (minimum == maximum) {
            window.style &= ~StyleBit(bar);
        } else {
            window.style |= StyleBit(bar);
        }
    }
    Touch();
}

void GetScrollRange(HWND handle, int16_t bar, int16_t *minimum, int16_t *maximum)
{
    Window &window = Require(handle, "GetScrollRange");
    const ScrollBarState &state = StateOfBar(window, bar, "GetScrollRange");
    if (minimum == nullptr || maximum == nullptr) {
        Fail("GetScrollRange: no place for the range");
    }
    *minimum = state.minimum;
    *maximum = state.maximum;
}

int16_t SetScrollPos(HWND handle, int16_t bar, int16_t position, BOOL)
{
    Window &window = Require(handle, "SetScrollPos");
    ScrollBarState &state = StateOfBar(window, bar, "SetScrollPos");
    int16_t old = state.position;
    state.position = std::clamp(position, state.minimum, state.maximum);
    if (state.position != old) {
        Touch();
    }
    return old;
}

int16_t GetScrollPos(HWND handle, int16_t bar)
{
    Window &window = Require(handle, "GetScrollPos");
    return StateOfBar(window, bar, "GetScrollPos").position;
}

void ShowScrollBar(HWND handle, int16_t bar, BOOL show)
{
    Window &window = Require(handle, "ShowScrollBar");
    if (bar == SB_CTL) {
        StateOfBar(window, bar, "ShowScrollBar");
        ShowWindow(handle, show ? 1 : 0);
        return;
    }
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_BOTH) {
        Fail("ShowScrollBar: %d is no scroll bar (SB_HORZ, SB_VERT, SB_BOTH or SB_CTL)", bar);
    }
    DWORD bits = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : StyleBit(bar);
    if (show) {
        window.style |= bits;
    } else {
        window.style &= ~bits;
    }
    Touch();
}

BOOL EnableScrollBar(HWND handle, int16_t bar, UINT arrows)
{
    Window &window = Require(handle, "EnableScrollBar");
    if (arrows > ESB_DISABLE_BOTH) {
        Fail("EnableScrollBar: 0x%X is no ESB_ value", arrows);
    }
    if (bar != SB_HORZ && bar != SB_VERT && bar != SB_CTL && bar != SB_BOTH) {
        Fail("EnableScrollBar: %d is no scroll bar (SB_HORZ, SB_VERT, SB_BOTH or SB_CTL)", bar);
    }
    bool changed = false;
    for (int16_t each : {SB_HORZ, SB_VERT, SB_CTL}) {
        if (bar == each || (bar == SB_BOTH && each != SB_CTL)) {
            ScrollBarState &state = StateOfBar(window, each, "EnableScrollBar");
            changed = changed || state.disabledArrows != arrows;
            state.disabledArrows = arrows;
        }
    }
    if (changed) {
        Touch();
    }
    return changed ? TRUE : FALSE;
}
}
