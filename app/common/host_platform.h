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

} // namespace sheethost::platform
