// The class "slider". SLIDER_SETRANGE and SLIDER_SETPOS set it silently:
// whoever sends them knows already. Every change that the user makes
// reaches the parent as WM_HSCROLL, wParam the scroll code, lParam the new
// position in its low word and the slider's handle in its high word:
// - dragging the thumb: SB_THUMBTRACK for each new position, and on
//   release SB_ENDSCROLL with the final one;
// - pressing the track beside the thumb: the thumb jumps to the point,
//   SB_THUMBTRACK, then SB_ENDSCROLL;
// - a key: SB_LINEUP towards the minimum or SB_LINEDOWN towards the
//   maximum with the new position, then SB_ENDSCROLL. A key that changes
//   nothing sends nothing.
#include "slider_model.h"

#include <cslider.h>
#include <win16/control_class.h>
#include <win16/misuse.h>

#include <algorithm>
#include <memory>

namespace cslider {
namespace {

struct SliderState : win16::ControlState {
    SliderModel model;
    // While the button is held after a press on the thumb: the pointer's
    // distance from the thumb's centre, which the drag keeps.
    bool dragging = false;
    int grab = 0;
};

// The slider's state; a window that was never created as a slider is a
// programmer error reported in the name of call.
SliderState &State(HWND window, const char *call)
{
    auto *state = win16::StateOf<SliderState>(window);
    if (state == nullptr) {
        win16::FailMisuse("cslider", "%s: 0x%04X was never created as a slider", call, window);
    }
    return *state;
}

RECT Client(HWND window)
{
    RECT client;
    GetClientRect(window, &client);
    return client;
}

int Width(HWND window)
{
    RECT client = Client(window);
    return client.right - client.left;
}

void Notify(HWND window, WPARAM code)
{
    int16_t position = State(window, "WM_HSCROLL").model.Position();
    HWND parent = GetParent(window);
    if (parent != 0) {
        SendMessage(parent, WM_HSCROLL, code, MAKELPARAM(position, window));
    }
}

// Sends the move and then SB_ENDSCROLL, unless the parent destroyed the
// slider in between.
void NotifyMoveAndEnd(HWND window, WPARAM code)
{
    Notify(window, code);
    if (IsWindow(window)) {
        Notify(window, SB_ENDSCROLL);
    }
}

// lParam: low word the minimum, high word the maximum, both signed.
LRESULT OnSetRange(HWND window, LPARAM lParam)
{
    if (State(window, "SLIDER_SETRANGE")
            .model.SetRange(static_cast<int16_t>(LOWORD(lParam)),
                            static_cast<int16_t>(HIWORD(lParam)))) {
        InvalidateRect(window, nullptr, TRUE);
    }
    return 0;
}

LRESULT OnSetPos(HWND window, WPARAM wParam)
{
    if (State(window, "SLIDER_SETPOS").model.SetPosition(static_cast<int16_t>(wParam))) {
        InvalidateRect(window, nullptr, TRUE);
    }
    return 0;
}

LRESULT OnButtonDown(HWND window, LPARAM lParam)
{
    SetFocus(window);
    if (!IsWindow(window)) {
        return 0;
    }
    SetCapture(window);
    SliderState &state = State(window, "WM_LBUTTONDOWN");
    int x = static_cast<int16_t>(LOWORD(lParam));
    RECT client = Client(window);
    int width = client.right - client.left;
    RECT thumb = state.model.Thumb(width, client.bottom - client.top);
    if (x >= thumb.left && x < thumb.right) {
        state.dragging = true;
        state.grab = x - state.model.ThumbCentre(width);
        return 0;
    }
    if (state.model.SetPosition(state.model.ValueAt(x, width))) {
        InvalidateRect(window, nullptr, TRUE);
        NotifyMoveAndEnd(window, SB_THUMBTRACK);
    }
    return 0;
}

LRESULT OnMouseMove(HWND window, LPARAM lParam)
{
    SliderState &state = State(window, "WM_MOUSEMOVE");
    if (!state.dragging) {
        return 0;
    }
    int width = Width(window);
    int centre = static_cast<int16_t>(LOWORD(lParam)) - state.grab;
    // Where several values share a pixel, a thumb left on its pixel keeps
    // the value it has rather than taking the one the pixel stands for.
    if (centre == state.model.ThumbCentre(width)) {
        return 0;
    }
    if (state.model.SetPosition(state.model.ValueAt(centre, width))) {
        InvalidateRect(window, nullptr, TRUE);
        Notify(window, SB_THUMBTRACK);
    }
    return 0;
}

LRESULT OnButtonUp(HWND window)
{
    ReleaseCapture();
    SliderState &state = State(window, "WM_LBUTTONUP");
    if (state.dragging) {
        state.dragging = false;
        Notify(window, SB_ENDSCROLL);
    }
    return 0;
}

// The keys step by one, Page Up and Down by a tenth of the range (at
// least one), Home and End go to the ends.
LRESULT OnKeyDown(HWND window, WPARAM key)
{
    SliderModel &model = State(window, "WM_KEYDOWN").model;
    int page = std::max(1, (model.Max() - model.Min()) / 10);
    int target = model.Position();
    switch (key) {
    case VK_LEFT:
    case VK_UP:
        target -= 1;
        break;
    case VK_RIGHT:
    case VK_DOWN:
        target += 1;
        break;
    case VK_PRIOR:
        target -= page;
        break;
    case VK_NEXT:
        target += page;
        break;
    case VK_HOME:
        target = model.Min();
        break;
    case VK_END:
        target = model.Max();
        break;
    default:
        return 0;
    }
    int old = model.Position();
    if (model.SetPosition(
            static_cast<int16_t>(std::clamp<int>(target, model.Min(), model.Max())))) {
        InvalidateRect(window, nullptr, TRUE);
        NotifyMoveAndEnd(window, model.Position() < old ? SB_LINEUP : SB_LINEDOWN);
    }
    return 0;
}

LRESULT SliderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        win16::SetControlState(window, std::make_unique<SliderState>());
        return 0;
    case SLIDER_SETRANGE:
        return OnSetRange(window, lParam);
    case SLIDER_SETPOS:
        return OnSetPos(window, wParam);
    case WM_LBUTTONDOWN:
        return OnButtonDown(window, lParam);
    case WM_MOUSEMOVE:
        return OnMouseMove(window, lParam);
    case WM_LBUTTONUP:
        return OnButtonUp(window);
    case WM_KEYDOWN:
        return OnKeyDown(window, wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(window, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void DescribeSlider(HWND window, win16::ControlView &view)
{
    const SliderModel &model = State(window, "DescribeControl").model;
    RECT client = Client(window);
    view.rangeMin = model.Min();
    view.rangeMax = model.Max();
    view.position = model.Position();
    view.thumb = model.Thumb(client.right - client.left, client.bottom - client.top);
    view.trackLeft = SLIDER_MARGIN;
    view.trackRight = client.right - client.left - SLIDER_MARGIN;
}

} // namespace
} // namespace cslider

extern "C" BOOL WINAPI CSliderRegister(void)
{
    win16::RegisterControlClass("slider", cslider::SliderProc, cslider::DescribeSlider);
    return TRUE;
}
