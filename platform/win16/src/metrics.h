// The window manager's measures, in pixels, each said once: the fonts'
// cells, the frame and caption of top-level windows, a list box's rows, the
// layout of the windows the platform builds itself, and the default screen.
#pragma once

#include <cstdint>

namespace win16::detail {

// The dialog font, "MS Sans Serif" 8: its average character width and its
// height. The edit field and the platform's own windows measure their texts
// in it.
inline constexpr int16_t kDialogFontWidth = 6;
inline constexpr int16_t kDialogFontHeight = 13;
// The system font, for dialogs whose template names no font of its own.
inline constexpr int16_t kSystemFontWidth = 8;
inline constexpr int16_t kSystemFontHeight = 16;

// Top-level windows with a caption have a frame of kFrameWidth on every
// side and a caption of kCaptionHeight above their client area; children
// have no frame (their client area is their whole rectangle).
inline constexpr int16_t kFrameWidth = 4;
inline constexpr int16_t kCaptionHeight = 18;

// A list box shows its entries one line of the dialog font apart. With
// WS_VSCROLL, a bar this wide runs along its right edge while the entries
// overflow, with a thumb never shorter than kMinThumbHeight, so that it
// can be seen.
inline constexpr int16_t kListItemHeight = kDialogFontHeight;
inline constexpr int kScrollBarWidth = 16;
inline constexpr int kMinThumbHeight = 8;

// The windows the platform lays out itself, the message box and the help
// window: the margin around and between their parts, and their push
// buttons' size.
inline constexpr int16_t kOwnWindowMargin = 12;
inline constexpr int16_t kOwnButtonWidth = 60;
inline constexpr int16_t kOwnButtonHeight = 23;

// A window's own scroll bars and SCROLLBAR controls are kScrollBarWidth
// across, as the host window's bars are (kScrollBarSize in
// app/common/host_metrics.h). Holding the button on an arrow or on the
// track repeats its scroll first after kScrollFirstDelay, then every
// kScrollRepeatDelay milliseconds. Measured under Wine (a probe counting
// WM_VSCROLL against GetTickCount while SendInput held the button on an
// arrow and on the track): the second message 204 to 210 ms after the
// first, then one every 54 to 57 ms, where a timer of 50 ms set by the
// same probe came every 50; the rest is the time its loop spends drawing.
inline constexpr uint32_t kScrollFirstDelay = 200;
inline constexpr uint32_t kScrollRepeatDelay = 50;
// Menus. The menu bar lies between a top-level window's caption and its
// client area, kMenuBarHeight high, its items side by side from the left,
// each as wide as its text (kMenuCharWidth a character, "&" not counted)
// and kMenuPadding either side. A popup is at least kMinPopupWidth wide,
// its items kMenuItemHeight high (separators half that) inside a border
// of kPopupBorder at its sides and bottom, with room for the widest label
// and shortcut and kMenuPadding twice between them and at each end. The
// system menu box is a square of the caption at its left. The same sizes
// as the host frame's own menus, so that layouts do not move.
inline constexpr int16_t kMenuBarHeight = 20;
inline constexpr int16_t kMenuCharWidth = 7;
inline constexpr int16_t kMenuPadding = 8;
inline constexpr int16_t kMinPopupWidth = 120;
inline constexpr int16_t kMenuItemHeight = 18;
inline constexpr int16_t kMenuSeparatorHeight = kMenuItemHeight / 2;
inline constexpr int16_t kPopupBorder = 2;
inline constexpr int16_t kSystemMenuBoxWidth = kCaptionHeight;
// A drop-down combo box: its edit field is kComboFieldHeight tall, whatever
// height CreateWindow gave (the rest is the dropped list's), with the
// button that drops the list, kComboButtonWidth wide, at its right.
inline constexpr int16_t kComboFieldHeight = kDialogFontHeight + 8;
inline constexpr int16_t kComboButtonWidth = kScrollBarWidth;

// The platform's default screen.
inline constexpr int16_t kDefaultScreenWidth = 1024;
inline constexpr int16_t kDefaultScreenHeight = 768;

} // namespace win16::detail
