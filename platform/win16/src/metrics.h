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

// A drop-down combo box: its edit field is kComboFieldHeight tall, whatever
// height CreateWindow gave (the rest is the dropped list's), with the
// button that drops the list, kComboButtonWidth wide, at its right.
inline constexpr int16_t kComboFieldHeight = kDialogFontHeight + 8;
inline constexpr int16_t kComboButtonWidth = kScrollBarWidth;

// The platform's default screen.
inline constexpr int16_t kDefaultScreenWidth = 1024;
inline constexpr int16_t kDefaultScreenHeight = 768;

} // namespace win16::detail
