// The push button (with the default style and the group box in the same
// class, "button"), the static text ("static") and the message box's icon
// ("icon", a static whose text names the icon).
//
// A push button takes the focus and the capture when the mouse goes down
// on it and shows itself pressed while the pointer stays inside; letting
// go inside clicks it, outside does not. Space down presses it, Space up
// clicks. A click is WM_COMMAND to the parent with the button's id and
// BN_CLICKED; the button does nothing after sending it, since the parent
// may destroy it in answer.
#include "desktop_state.h"

#include <memory>

namespace win16::detail {

namespace {

struct ButtonState : ControlState {
    bool pressed = false;
    bool tracking = false;  // the mouse went down on it and is still down
    bool spaceDown = false; // Space went down on it and is still down
};

bool IsGroupBox(HWND button)
{
    return (Require(button, "button").style & BS_TYPEMASK) == BS_GROUPBOX;
}

void SetPressed(HWND button, ButtonState &state, bool pressed)
{
    if (state.pressed != pressed) {
        state.pressed = pressed;
        InvalidateRect(button, nullptr, FALSE);
    }
}

bool InsideClient(HWND button, LPARAM position)
{
    RECT client;
    GetClientRect(button, &client);
    return Contains(client, static_cast<int16_t>(LOWORD(position)),
                    static_cast<int16_t>(HIWORD(position)));
}

void Clicked(HWND button)
{
    HWND parent = GetParent(button);
    if (parent != 0) {
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(button)),
                    MAKELPARAM(button, BN_CLICKED));
    }
}

LRESULT PushButtonMessage(HWND button, ButtonState &state, UINT message, WPARAM wParam,
                          LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(button);
        SetCapture(button);
        state.tracking = true;
        SetPressed(button, state, true);
        return 0;
    case WM_MOUSEMOVE:
        if (state.tracking) {
            SetPressed(button, state, InsideClient(button, lParam));
        }
        return 0;
    case WM_LBUTTONUP:
        if (state.tracking) {
            state.tracking = false;
            ReleaseCapture();
            bool inside = InsideClient(button, lParam);
            SetPressed(button, state, false);
            if (inside) {
                Clicked(button);
            }
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !state.tracking) {
            state.spaceDown = true;
            SetPressed(button, state, true);
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && state.spaceDown) {
            state.spaceDown = false;
            SetPressed(button, state, false);
            Clicked(button);
        }
        return 0;
    case WM_KILLFOCUS:
        if (state.spaceDown) {
            state.spaceDown = false;
            SetPressed(button, state, false);
        }
        return 0;
    case WM_ENABLE:
        if (wParam == FALSE) {
            state.tracking = false;
            state.spaceDown = false;
            SetPressed(button, state, false);
        }
        return 0;
    default:
        return DefWindowProc(button, message, wParam, lParam);
    }
}

LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        SetControlState(button, std::make_unique<ButtonState>());
        return 0;
    case WM_GETDLGCODE:
        if (IsGroupBox(button)) {
            return DLGC_STATIC;
        }
        return DLGC_BUTTON | ((Require(button, "button").style & BS_TYPEMASK) == BS_DEFPUSHBUTTON
                                  ? DLGC_DEFPUSHBUTTON
                                  : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE: {
        Window &window = Require(button, "BM_SETSTYLE");
        window.style = (window.style & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK);
        Touch();
        return 0;
    }
    default:
        break;
    }
    ButtonState *state = StateOf<ButtonState>(button);
    if (IsGroupBox(button) || state == nullptr) {
        return DefWindowProc(button, message, wParam, lParam);
    }
    if (message == BM_SETSTATE) {
        SetPressed(button, *state, wParam != 0);
        return 0;
    }
    return PushButtonMessage(button, *state, message, wParam, lParam);
}

void DescribeButton(HWND button, ControlView &view)
{
    if (const ButtonState *state = StateOf<ButtonState>(button)) {
        view.pressed = state->pressed;
    }
}

LRESULT StaticProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETDLGCODE) {
        return DLGC_STATIC;
    }
    return DefWindowProc(label, message, wParam, lParam);
}

} // namespace

void RegisterPushButtonAndStaticClasses()
{
    RegisterControlClass("button", ButtonProc, DescribeButton);
    RegisterControlClass("static", StaticProc, nullptr);
    RegisterControlClass("icon", StaticProc, nullptr);
}

} // namespace win16::detail
