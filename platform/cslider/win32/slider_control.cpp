// The class "slider" on Win32: a window of ours that holds the platform's
// own trackbar, which draws the slider and takes its keys and mouse, and
// translates between the trackbar and the slider library's contract
// (cslider.h):
// - SLIDER_SETRANGE (lParam: low word the minimum, high word the maximum,
//   both signed; a maximum below the minimum is taken as the minimum) and
//   SLIDER_SETPOS (wParam the position) set the trackbar silently;
// - every move the user makes reaches the parent as WM_HSCROLL, packed as
//   Win32 packs it (wParam: low word the scroll code, high word the
//   position; lParam the slider's handle): SB_THUMBTRACK for each position
//   while the thumb is dragged, SB_LINEUP towards the minimum or
//   SB_LINEDOWN towards the maximum for a move by the keys or by a press on
//   the track, and SB_ENDSCROLL when the trackbar ends the move (the mouse
//   button or the key comes up). A move that changes nothing sends nothing.
// A press on the track off the thumb jumps the thumb to the value under the
// pointer, as the slider library's contract has it (SB_THUMBTRACK, then
// SB_ENDSCROLL), where the trackbar alone would page towards it. The
// trackbar ends a key's move when the key comes up: the platform's own.
#include <cslider.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>

extern "C" IMAGE_DOS_HEADER __ImageBase; // this DLL's own instance

namespace {

constexpr char kClass[] = "slider";
constexpr int kTrackbarId = 1;
// The stand-in's slider: 0 to 100 at position 0 until told otherwise.
constexpr int kDefaultMax = 100;

struct Slider {
    HWND trackbar = nullptr;
    WNDPROC trackbarProc = nullptr; // the trackbar's own procedure, below ours
    int told = 0;                   // the position the parent knows: last told or set
    bool moved = false;             // the parent heard of a move that has not ended yet
};

Slider *Of(HWND window)
{
    return reinterpret_cast<Slider *>(GetWindowLongPtrA(window, 0));
}

int Position(const Slider &slider)
{
    return static_cast<int>(SendMessageA(slider.trackbar, TBM_GETPOS, 0, 0));
}

void Notify(HWND window, WORD code, int position)
{
    SendMessageA(GetParent(window), WM_HSCROLL,
                 MAKEWPARAM(code, static_cast<WORD>(static_cast<int16_t>(position))),
                 reinterpret_cast<LPARAM>(window));
}

// The value whose thumb centre lies at x, in the trackbar's client pixels:
// the thumb's centre travels the channel less the thumb's width.
int ValueAt(HWND trackbar, int x)
{
    RECT thumb;
    RECT channel;
    SendMessageA(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageA(trackbar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    int min = static_cast<int>(SendMessageA(trackbar, TBM_GETRANGEMIN, 0, 0));
    int max = static_cast<int>(SendMessageA(trackbar, TBM_GETRANGEMAX, 0, 0));
    int half = (thumb.right - thumb.left) / 2;
    int travel = channel.right - channel.left - 2 * half;
    if (travel <= 0 || max == min) {
        return min;
    }
    return std::clamp(min + MulDiv(x - channel.left - half, max - min, travel), min, max);
}

// The trackbar's procedure above its own: a press off the thumb jumps.
LRESULT CALLBACK TrackbarProc(HWND trackbar, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = GetParent(trackbar);
    Slider *slider = Of(window);
    if (message == WM_LBUTTONDOWN && slider != nullptr) {
        RECT thumb;
        SendMessageA(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
        POINT at{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
        if (!PtInRect(&thumb, at)) {
            SetFocus(trackbar);
            int position = ValueAt(trackbar, at.x);
            if (position != slider->told) {
                SendMessageA(trackbar, TBM_SETPOS, TRUE, position);
                slider->told = position;
                Notify(window, SB_THUMBTRACK, position);
                if (IsWindow(window)) {
                    Notify(window, SB_ENDSCROLL, position);
                }
            }
            return 0;
        }
    }
    return CallWindowProcA(slider != nullptr ? slider->trackbarProc : DefWindowProcA, trackbar,
                           message, wParam, lParam);
}

LRESULT OnCreate(HWND window, const CREATESTRUCTA *create)
{
    auto *slider = new Slider;
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(slider));
    DWORD style = WS_CHILD | WS_VISIBLE | TBS_HORZ | TBS_BOTH | TBS_NOTICKS;
    if (create->style & WS_DISABLED) {
        style |= WS_DISABLED;
    }
    slider->trackbar =
        CreateWindowExA(0, TRACKBAR_CLASSA, "", style, 0, 0, create->cx, create->cy, window,
                        reinterpret_cast<HMENU>(kTrackbarId), create->hInstance, nullptr);
    if (slider->trackbar == nullptr) {
        return -1;
    }
    slider->trackbarProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
        slider->trackbar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TrackbarProc)));
    SendMessageA(slider->trackbar, TBM_SETRANGEMIN, FALSE, 0);
    SendMessageA(slider->trackbar, TBM_SETRANGEMAX, FALSE, kDefaultMax);
    SendMessageA(slider->trackbar, TBM_SETPAGESIZE, 0, kDefaultMax / 10);
    SendMessageA(slider->trackbar, TBM_SETPOS, TRUE, 0);
    return 0;
}

LRESULT OnSetRange(Slider &slider, LPARAM lParam)
{
    int min = static_cast<int16_t>(LOWORD(lParam));
    int max = std::max(min, static_cast<int>(static_cast<int16_t>(HIWORD(lParam))));
    SendMessageA(slider.trackbar, TBM_SETRANGEMIN, FALSE, min);
    SendMessageA(slider.trackbar, TBM_SETRANGEMAX, TRUE, max);
    // Page Up and Page Down move by a tenth of the range, as on the stand-in.
    SendMessageA(slider.trackbar, TBM_SETPAGESIZE, 0, std::max(1, (max - min) / 10));
    slider.told = Position(slider);
    return 0;
}

LRESULT OnSetPos(Slider &slider, WPARAM wParam)
{
    SendMessageA(slider.trackbar, TBM_SETPOS, TRUE, static_cast<int16_t>(wParam));
    slider.told = Position(slider);
    return 0;
}

// One WM_HSCROLL of the trackbar, passed on in the contract's terms.
LRESULT OnTrackbarScroll(HWND window, Slider &slider, WORD code)
{
    int position = Position(slider);
    if (code == TB_ENDTRACK) {
        if (slider.moved) {
            slider.moved = false;
            Notify(window, SB_ENDSCROLL, position);
        }
        return 0;
    }
    if (position == slider.told) {
        return 0;
    }
    WORD ours = SB_THUMBTRACK;
    if (code != TB_THUMBTRACK && code != TB_THUMBPOSITION) {
        ours = position < slider.told ? SB_LINEUP : SB_LINEDOWN;
    }
    slider.told = position;
    slider.moved = true;
    Notify(window, ours, position);
    return 0;
}

LRESULT CALLBACK SliderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    Slider *slider = Of(window);
    switch (message) {
    case WM_CREATE:
        return OnCreate(window, reinterpret_cast<const CREATESTRUCTA *>(lParam));
    case WM_NCDESTROY:
        delete slider;
        SetWindowLongPtrA(window, 0, 0);
        return DefWindowProcA(window, message, wParam, lParam);
    }
    if (slider == nullptr || slider->trackbar == nullptr) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    switch (message) {
    case SLIDER_SETRANGE:
        return OnSetRange(*slider, lParam);
    case SLIDER_SETPOS:
        return OnSetPos(*slider, wParam);
    case WM_HSCROLL:
        if (reinterpret_cast<HWND>(lParam) == slider->trackbar) {
            return OnTrackbarScroll(window, *slider, LOWORD(wParam));
        }
        return 0;
    case WM_SIZE:
        MoveWindow(slider->trackbar, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_SETFOCUS:
        // The trackbar takes the keys and shows the focus.
        SetFocus(slider->trackbar);
        return 0;
    case WM_ENABLE:
        EnableWindow(slider->trackbar, static_cast<BOOL>(wParam));
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

} // namespace

extern "C" BOOL WINAPI CSliderRegister(void)
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    if (!InitCommonControlsEx(&controls)) {
        return FALSE;
    }
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(&__ImageBase);
    WNDCLASSA existing;
    if (GetClassInfoA(instance, kClass, &existing)) {
        return TRUE;
    }
    // Global, so that dialogs of other modules (the add-in's) find it.
    WNDCLASSA windowClass{};
    windowClass.style = CS_GLOBALCLASS;
    windowClass.lpfnWndProc = SliderProc;
    windowClass.cbWndExtra = sizeof(Slider *);
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClass;
    return RegisterClassA(&windowClass) != 0;
}
