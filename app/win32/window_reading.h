// What sheethost.exe's script reads of the program's real windows: their
// texts and classes, whether one is a message box, and a window with its
// controls as `print controls` shows it (GetWindowText, LB_GETTEXT,
// LB_GETCURSEL, EM_GETSEL, the slider's position and range,
// IsWindowEnabled, GetFocus), and the menus in use (GetMenuState).
#pragma once

#include "script_printing.h"

#include <windows.h>

#include <string>
#include <vector>

namespace sheethost_win32 {

std::string WindowText(HWND window);
// The window's class name in lower case ("#32770", "button").
std::string ClassOf(HWND window);
// The window's children, in the platform's order (the tab order).
std::vector<HWND> ChildrenOf(HWND window);
// A dialog that shows an icon: the platform's message box.
bool IsMessageBox(HWND window);

// The window a press at the point goes to: the topmost visible top-level
// window there, the program's or another's; null for the bare desktop.
HWND TopLevelWindowAt(POINT point);

// One control as the script prints it.
script::ShownControl Describe(HWND control);
// A top window: a host window by its caption alone; a dialog or message box
// with its visible controls, a message box's as a person reads them (its
// icon, its text, then its buttons left to right).
script::ShownWindow ReadWindow(HWND window);
// The menus of a window in menu mode, as `print menu` shows them.
script::ShownMenus ReadMenus(HWND owner);

} // namespace sheethost_win32
