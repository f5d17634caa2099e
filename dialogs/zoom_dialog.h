// The zoom dialog, the add-in's command: a slider, an edit field with the
// zoom in percent, the lists of previous and fixed settings, and the buttons
// that apply, fit, customize and ask for help. Also two helpers the
// customize dialog shares.
#ifndef TAVIXL_DIALOGS_ZOOM_DIALOG_H
#define TAVIXL_DIALOGS_ZOOM_DIALOG_H

#include "host/platform.h"

#include <stdint.h>

// The help file of both dialogs, and the zoom dialog's topic in it.
#define ZOOM_HELP_FILE "K5.HLP"
constexpr DWORD ZOOM_HELP_CONTEXT = 38;

// What a command handler of either dialog answers: whether the dialog stays
// open or ends.
constexpr int16_t ZOOM_KEEP_OPEN = 1;
constexpr int16_t ZOOM_CLOSE = 0;

// The result both dialogs end with, whichever way they end; nobody reads it.
constexpr int16_t ZOOM_DIALOG_RESULT = 1;

// The dialog procedure (exported): WM_INITDIALOG, WM_COMMAND, WM_HSCROLL.
extern "C" DIALOG_ANSWER CALLBACK ZOOMBOX(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Shows the slider range, gives the slider its range, and fills, enables or
// disables both lists and their labels from liveSettings.
void FillZoomLists(HWND dialog);

// Makes zoom current and shows it on the slider and in the edit field.
void SetCurrentZoom(HWND dialog, int16_t zoom);

// The confirm step: applies `current` to the host's window, records a
// percentage in the history and writes the settings file.
void ApplyAndRemember(void);

// One WM_COMMAND: answers ZOOM_KEEP_OPEN, or ZOOM_CLOSE to end the dialog.
int16_t OnZoomCommand(HWND dialog, int16_t id, WORD notification);

// Moves the dialog so that the slider's thumb for zoom lies under the pointer.
void PlaceNearSlider(HWND dialog, int16_t zoom);

// Moves window to rect shifted by the offsets, kept on the screen; rect is
// the window's own rectangle in screen pixels and is changed in place.
void MoveWithinScreen(HWND window, RECT *rect, int16_t dx, int16_t dy);

// The beep for a rejected entry.
void ErrorBeep(void);

#endif
