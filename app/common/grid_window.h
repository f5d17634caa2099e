// The sheet grid as a window class of the host's own, for both host
// programs: a child of the host main window with the platform's scroll
// bars (WS_VSCROLL, WS_HSCROLL), whose procedure selects with the mouse and
// the keys, scrolls with the wheel and the bars, and keeps the bars at the
// host's scroll position, all through the grid model. What it paints is
// each platform's: the snapshot's cell blocks on the stand-ins, GDI on
// Win32 (grid_painting.h).
#pragma once

#include "grid_model.h"
#include "host_platform.h"

#include "sheet/host.h"

#include <functional>

namespace sheethost {

inline constexpr char kGridWindowClass[] = "SheetGrid";
// Its text: what it is called, to assistive technology too.
inline constexpr char kGridWindowText[] = "Sheet";
inline constexpr DWORD kGridWindowStyle = WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL;

// Registers the class; each program once before its first grid window.
bool RegisterGridWindowClass();

class GridWindow {
public:
    // changed: what the grid shows changed (the selection, the scroll
    // position), for the host window to show it again.
    GridWindow(sheet::Host &host, std::function<void()> changed);
    ~GridWindow();
    GridWindow(const GridWindow &) = delete;
    GridWindow &operator=(const GridWindow &) = delete;

    // Makes the window as a child of parent with the control id, with its
    // bars' ranges the sheet's rows and columns.
    void Create(HWND parent, int id);
    HWND Window() const { return window_; }

    // Moves the window, bars and all, to a rectangle of its parent's client
    // area.
    void Place(int left, int top, int width, int height);
    // The grid with its headings, laid out in the window's client area.
    GridGeometry Grid() const;
    // Puts the bars' thumbs at the host's scroll position, which the add-in
    // or the keys may have moved.
    void SyncScrollBars();

    // The window procedure's work.
    LRESULT Handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    // A bar's scroll code: the sheet scrolls, the selection stays.
    void Scroll(bool vertical, UINT code, int thumbPosition);
    void Changed();

    sheet::Host &host_;
    std::function<void()> changed_;
    HWND window_{};
    GridModel model_; // its drag, the selection's moving corner, the wheel's part-notch
};

} // namespace sheethost
