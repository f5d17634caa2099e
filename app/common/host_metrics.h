// The host main window's bars and the grid's headings, in pixels, as both
// host programs draw them: the same sizes leave the same cell area, so that
// the add-in finds the same window on either platform.
#pragma once

namespace sheethost {

// The menu bar, which both window managers lay out between the caption and
// the client area, the toolbar across the top of the client area and the
// status bar at its bottom.
inline constexpr int kMenuBarHeight = 20;
inline constexpr int kToolbarHeight = 28;
inline constexpr int kStatusBarHeight = 20;

// The sheet's scroll bars, right of its cells and below them: the vertical
// one's width and the horizontal one's height; their arrows and thumbs are
// squares of it. Both programs take them from the same cell area.
inline constexpr int kScrollBarSize = 16;

// A host window's frame on every side and its caption above the menu bar,
// as the stand-ins' window manager lays them out. Both programs place
// and size host windows in these terms, so that a script's window size and
// the instances' places leave the same cell area on either platform; on
// Win32 the platform's own frame and caption are laid around that client
// area instead. The machine's tests hold them to the window manager's.
inline constexpr int kStandInFrameWidth = 4;
inline constexpr int kStandInCaptionHeight = 18;

// The row headings' width and the column headings' height at 100%; they
// scale with the zoom, as the cells do.
inline constexpr int kHeaderWidth = 40;
inline constexpr int kHeaderHeight = 17;

// The height of the cells' and the headings' font at 100%, in pixels; it
// scales with the zoom.
inline constexpr int kCellFontHeight = 13;

} // namespace sheethost
