// How the platform's own controls (and libraries that add control classes,
// such as the slider) plug into the window manager: a window procedure, a
// state object owned by each window, and a description for the snapshot
// that front ends draw.
#pragma once

#include <win16.h>

#include <memory>
#include <string>
#include <vector>

namespace win16 {

// Scroll bars, a window's own and SCROLLBAR controls alike: what a point
// of one falls on. The arrows scroll by a line, the track on either side
// of the thumb by a page, the thumb is dragged.
enum class ScrollBarPart { None, LineBack, PageBack, Thumb, PageForward, LineForward };
// The part's name for a front end: "lineBack", "pageBack", "thumb",
// "pageForward", "lineForward"; "" for none.
const char *ScrollBarPartName(ScrollBarPart part);

// A scroll bar as it is drawn, in screen pixels: an arrow at each end (a
// square of the bar's breadth, shared out when the bar is shorter), the
// track between them, and a square thumb along the track standing for
// the position in the range; the thumb is empty when the track has no
// room for it or the range is empty.
struct ScrollBarView {
    bool shown = false;
    bool vertical = true;
    RECT rect{};
    RECT arrowBack{}; // above or left of the track
    RECT arrowForward{};
    RECT thumb{};
    int rangeMin = 0;
    int rangeMax = 0;
    int position = 0;
    // The part pressed, while the button is held and the pointer is on
    // it (the thumb, all the time it is dragged).
    ScrollBarPart pressed = ScrollBarPart::None;
    // Whether it takes presses at all (its window enabled, not both arrows
    // disabled), and which arrows EnableScrollBar disabled (ESB_ flags).
    bool enabled = true;
    UINT disabledArrows = 0;
};

// What a control shows beyond its window's rectangle, text and style.
struct ControlView {
    bool pressed = false; // a push button held down
    // Edit fields: the caret and the selection, as character indexes.
    int caret = -1;
    int selectionStart = 0;
    int selectionEnd = 0;
    // List boxes: the entries, the selected one (-1 for none), the caret
    // entry and the first entry shown; where the entries lie, each
    // itemHeight pixels below the last from the area's top (the last one
    // shown may be cut off), and the scroll bar with its thumb, empty
    // while the box shows none. Rectangles in client pixels.
    std::vector<std::string> entries;
    int selected = -1;
    int caretIndex = -1;
    int topIndex = 0;
    int visibleCount = 0;
    int itemHeight = 0;
    RECT itemArea{};
    RECT scrollBar{};
    RECT scrollThumb{};
    // Sliders: the range, the position and the thumb in client pixels, and
    // the track: where the thumb's centre lies at the range's minimum and at
    // its maximum, in client x.
    int rangeMin = 0;
    int rangeMax = 0;
    int position = 0;
    RECT thumb{};
    int trackLeft = 0;
    int trackRight = 0;
    // SCROLLBAR controls: the bar, which is the whole control.
    ScrollBarView scrollBarControl;
    // Combo boxes: the button that drops the list, in client pixels, and
    // whether it is held down; whether the list is dropped, and the
    // top-level window that shows it then (of kind "combolist", above
    // every other window), 0 while it is not.
    RECT comboButton{};
    bool comboButtonPressed = false;
    bool dropped = false;
    HWND droppedList = 0;
};

// Each window of a control class may own one state object; it is destroyed
// with the window. A window destroyed while one of its procedures runs (its
// parent destroying itself in answer to a notification, say) keeps its
// state until that procedure returns, but its handle is invalid at once:
// code after a notification may use a state pointer fetched before it,
// never the handle.
struct ControlState {
    virtual ~ControlState() = default;
};
void SetControlState(HWND window, std::unique_ptr<ControlState> state);
ControlState *GetControlState(HWND window);
template <class T>
T *StateOf(HWND window)
{
    return static_cast<T *>(GetControlState(window));
}

using DescribeProc = void (*)(HWND window, ControlView &view);

// What the platform puts into lParam of the keyboard messages (WM_KEYDOWN,
// WM_KEYUP, WM_CHAR and their WM_SYS forms): a repeat count of 1 in the low
// word, and these bits for the modifier keys held with the key.
inline constexpr LPARAM kKeyShiftHeld = 0x00010000;
inline constexpr LPARAM kKeyControlHeld = 0x00020000;
inline constexpr LPARAM kKeyAltHeld = 0x20000000;

// Registers a window class by name (matched without regard to case). A
// class registered again replaces the earlier registration.
void RegisterControlClass(const std::string &name, WNDPROC procedure, DescribeProc describe);
bool IsClassRegistered(const std::string &name);

} // namespace win16
