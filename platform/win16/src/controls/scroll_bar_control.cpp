// The class "scrollbar": a scroll bar as a control of its own, along its
// width (SBS_HORZ) or its height (SBS_VERT). Its range and position are the
// window's SB_CTL bar; the press it takes is followed as every bar's is
// (scroll_bars.cpp), and it tells its parent with WM_HSCROLL or
// WM_VSCROLL, HIWORD(lParam) its handle.
//
// As Wine's does: a press gives it the focus when it has WS_TABSTOP, and
// while it has the focus its keys scroll, whichever way it lies: Up and
// Left SB_LINEUP, Down and Right SB_LINEDOWN, Page Up SB_PAGEUP, Page Down
// SB_PAGEDOWN, Home SB_TOP, End SB_BOTTOM, each one message with no
// SB_ENDSCROLL after it. It asks the dialog for the arrow keys only.
#include "controls/controls.h"
#include "desktop_state.h"

namespace win16 {
namespace {

using namespace detail;

struct KeyCode {
    uint16_t key;
    WORD code;
};
constexpr KeyCode kKeyCodes[] = {
    {VK_UP, SB_LINEUP},    {VK_LEFT, SB_LINEUP},   {VK_DOWN, SB_LINEDOWN}, {VK_RIGHT, SB_LINEDOWN},
    {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM},
};

void OnKeyDown(HWND control, WPARAM key)
{
    for (const KeyCode &each : kKeyCodes) {
        if (each.key == key) {
            SendScrollCode(control, SB_CTL, each.code, 0);
            return;
        }
    }
}

void OnPress(HWND control, LPARAM lParam)
{
    if ((GetWindowStyle(control) & WS_TABSTOP) != 0) {
        SetFocus(control);
        if (!IsWindow(control)) {
            return;
        }
    }
    RECT client = ClientScreenRect(Require(control, "scrollbar"));
    PressOnScrollBarControl(control, static_cast<int16_t>(client.left + LOWORD(lParam)),
                            static_cast<int16_t>(client.top + HIWORD(lParam)));
}

LRESULT ScrollBarProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnPress(control, lParam);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(control, wParam);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    default:
        return DefWindowProc(control, message, wParam, lParam);
    }
}

void DescribeScrollBar(HWND control, ControlView &view)
{
    view.scrollBarControl = ViewOfScrollBar(Require(control, "scrollbar"), SB_CTL);
}

} // namespace

namespace detail {

void RegisterScrollBarControl()
{
    RegisterControlClass("scrollbar", ScrollBarProc, DescribeScrollBar);
}

} // namespace detail
} // namespace win16
