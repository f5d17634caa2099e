// Where the host programs' window code meets the platform: the real one's
// headers on Win32, the stand-in window manager's elsewhere, and the few
// places where the two pack a message differently, read alike here so that
// the code that handles the message is written once.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <windowsx.h>
#else
#include <win16.h>
#include <win16/control_class.h>
#include <win16/windowsx.h>
#endif

#include <string>

namespace sheethost::platform {

// A menu handle as a message or AppendMenu's id carries it.
inline HMENU MenuOf(WPARAM value)
{
#ifdef _WIN32
    return reinterpret_cast<HMENU>(value);
#else
    return static_cast<HMENU>(value);
#endif
}

// WM_COMMAND: the command (a menu item's id or a control's).
inline UINT CommandId(WPARAM wParam, LPARAM)
{
    return static_cast<UINT>(GET_WM_COMMAND_ID(wParam, 0));
}

// WM_INITMENUPOPUP: the popup about to open, its place in the menu it drops
// from, and whether it is the system menu. Both pack it alike, in their own
// widths.
inline HMENU InitMenuPopupMenu(WPARAM wParam, LPARAM)
{
    return MenuOf(wParam);
}
inline int InitMenuPopupPlace(WPARAM, LPARAM lParam)
{
    return LOWORD(lParam);
}
inline bool InitMenuPopupIsSystem(WPARAM, LPARAM lParam)
{
    return HIWORD(lParam) != 0;
}

// WM_MENUSELECT: the highlighted item's id and its MF_ flags; the flags
// are 0xFFFF as menu mode ends. Win32 moved the flags into wParam beside
// the id, and the menu into lParam.
inline UINT MenuSelectId(WPARAM wParam, LPARAM)
{
    return LOWORD(wParam);
}
inline UINT MenuSelectFlags(WPARAM wParam, LPARAM lParam)
{
#ifdef _WIN32
    (void)lParam;
    return HIWORD(wParam);
#else
    (void)wParam;
    return LOWORD(lParam);
#endif
}

// Appends an item that opens popup.
inline BOOL AppendPopup(HMENU menu, HMENU popup, const char *text)
{
#ifdef _WIN32
    return AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text);
#else
    return AppendMenu(menu, MF_POPUP, popup, text);
#endif
}

inline BOOL AppendItem(HMENU menu, UINT flags, UINT id, const char *text)
{
#ifdef _WIN32
    return AppendMenuA(menu, flags, id, text);
#else
    return AppendMenu(menu, flags, id, text);
#endif
}

// A child window (a control) of parent at place, in parent's client pixels.
inline HWND CreateChild(const char *className, const char *text, DWORD style, RECT place,
                        HWND parent, int id)
{
#ifdef _WIN32
    return CreateWindowExA(0, className, text, style, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleA(nullptr), nullptr);
#else
    return CreateWindow(className, text, style, place.left, place.top,
                        static_cast<int16_t>(place.right - place.left),
                        static_cast<int16_t>(place.bottom - place.top), parent,
                        static_cast<WORD>(id), 0, nullptr);
#endif
}

// WM_COMMAND: a control's notification code and the control itself.
inline UINT CommandCode([[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam)
{
    return static_cast<UINT>(GET_WM_COMMAND_CMD(wParam, lParam));
}
inline HWND CommandWindow([[maybe_unused]] WPARAM wParam, [[maybe_unused]] LPARAM lParam)
{
    return GET_WM_COMMAND_HWND(wParam, lParam);
}

inline std::string WindowText(HWND window)
{
    char text[64] = "";
#ifdef _WIN32
    GetWindowTextA(window, text, sizeof text);
#else
    GetWindowText(window, text, sizeof text);
#endif
    return text;
}

inline void SetText(HWND window, const char *text)
{
#ifdef _WIN32
    SetWindowTextA(window, text);
#else
    SetWindowText(window, text);
#endif
}

inline LRESULT CallProcedure(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam)
{
#ifdef _WIN32
    return CallWindowProcA(procedure, window, message, wParam, lParam);
#else
    return CallWindowProc(procedure, window, message, wParam, lParam);
#endif
}

inline BOOL Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
#ifdef _WIN32
    return PostMessageA(window, message, wParam, lParam);
#else
    return PostMessage(window, message, wParam, lParam);
#endif
}

inline LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
#ifdef _WIN32
    return SendMessageA(window, message, wParam, lParam);
#else
    return SendMessage(window, message, wParam, lParam);
#endif
}

// The grid window's messages. A mouse message's point, in client pixels,
// signed: a captured drag reaches beyond the window's edges.
inline int PointX(LPARAM lParam)
{
    return static_cast<int16_t>(LOWORD(lParam));
}
inline int PointY(LPARAM lParam)
{
    return static_cast<int16_t>(HIWORD(lParam));
}

// WM_KEYDOWN: whether Shift or Ctrl was held with the key. The stand-in
// packs them into lParam as the key is dispatched; Win32 keeps them in the
// keyboard state as the message was read.
inline bool ShiftHeld(LPARAM lParam)
{
#ifdef _WIN32
    (void)lParam;
    return GetKeyState(VK_SHIFT) < 0;
#else
    return (lParam & win16::kKeyShiftHeld) != 0;
#endif
}
inline bool ControlHeld(LPARAM lParam)
{
#ifdef _WIN32
    (void)lParam;
    return GetKeyState(VK_CONTROL) < 0;
#else
    return (lParam & win16::kKeyControlHeld) != 0;
#endif
}

// WM_MOUSEWHEEL: the turn, WHEEL_DELTA a notch, positive away from the
// user. Win32 moved it into wParam's high word.
inline int WheelDelta(WPARAM wParam)
{
#ifdef _WIN32
    return GET_WHEEL_DELTA_WPARAM(wParam);
#else
    return static_cast<int16_t>(wParam);
#endif
}

// WM_MOUSEWHEEL: whether Ctrl was held as the wheel turned. Win32 packs
// the keys into wParam's low word; the stand-in answers the key state as
// the platform does for the input at hand.
inline bool WheelWithControl(WPARAM wParam)
{
#ifdef _WIN32
    return (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) != 0;
#else
    (void)wParam;
    return GetKeyState(VK_CONTROL) < 0;
#endif
}

// WM_VSCROLL and WM_HSCROLL: the scroll code, and the thumb's position of
// SB_THUMBTRACK and SB_THUMBPOSITION, which Win16 put in lParam's low word
// and Win32 in wParam's high word.
inline UINT ScrollCode(WPARAM wParam, LPARAM)
{
    return LOWORD(wParam);
}
inline int ScrollThumbPosition(WPARAM wParam, LPARAM lParam)
{
#ifdef _WIN32
    (void)lParam;
    return static_cast<int16_t>(HIWORD(wParam));
#else
    (void)wParam;
    return static_cast<int16_t>(LOWORD(lParam));
#endif
}

// Registers a window class of the program's own, by name. The stand-in
// takes a class registered again in place of the first; Win32 refuses it,
// and answers FALSE then.
inline bool RegisterWindowClass(const char *name, WNDPROC procedure)
{
#ifdef _WIN32
    WNDCLASSA windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
#else
    win16::RegisterControlClass(name, procedure, nullptr);
    return true;
#endif
}

} // namespace sheethost::platform
