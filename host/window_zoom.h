// What the add-in does to the host's active window and its status bar. Each
// operation is a short fixed sequence of host calls; none keeps state, none
// reports a host failure, and each starts on an empty scratch pool and
// leaves it empty.
#ifndef TAVIXL_HOST_WINDOW_ZOOM_H
#define TAVIXL_HOST_WINDOW_ZOOM_H

#include <stdint.h>

// The window's normal size, in percent.
constexpr int16_t ZOOM_NORMAL = 100;

// The active window's magnification in percent, truncated toward zero and
// held to the 16-bit range; ZOOM_NORMAL when the host answers no number.
int16_t GetWindowZoom(void);

// Zooms the active window: a percentage (1 or more) as it is, ZOOM_FIT_SELECTION
// to fit the selection, ZOOM_FIT_USED_AREA to fit the sheet's used area (the
// user's selection comes back afterwards); any other value does nothing.
// Answers zoom, unchanged.
int16_t ApplyZoom(int16_t zoom);

// Shows text in the status bar until it is taken away; a text longer than
// ZOOM_STATUS_CHARS (settings/text_capacities.h) is cut there.
void ShowStatusText(const char *text);

// Gives the status bar back to its normal display.
void ClearStatusText(void);

#endif
