// The customize dialog: the slider's range, how many previous settings the
// history keeps, and the five fixed settings, edited in draftSettings and
// validated field by field as the focus leaves each one.
#ifndef TAVIXL_DIALOGS_CUSTOMIZE_DIALOG_H
#define TAVIXL_DIALOGS_CUSTOMIZE_DIALOG_H

#include "host/platform.h"

#include <stdint.h>

// The customize dialog's topic in the help file.
constexpr DWORD ZOOM_CUSTOMIZE_HELP_CONTEXT = 118;

// Where the dialog opens: this far right of and below its template position.
constexpr int16_t ZOOM_CUSTOMIZE_OFFSET = 40;

// The edit field that last took the focus and has not been validated since;
// 0 when none is tracked.
extern int16_t focusedField;

// The dialog procedure (exported): WM_INITDIALOG and WM_COMMAND.
extern "C" DIALOG_ANSWER CALLBACK CUSTOMBOX(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam);

// One WM_COMMAND: answers ZOOM_KEEP_OPEN, or ZOOM_CLOSE to end the dialog.
int16_t OnCustomizeCommand(HWND dialog, int16_t id, WORD notification);

// Validates the tracked field when the OK button is clicked or an edit field
// takes the focus. A failure shows the field's message, beeps and puts the
// focus back on the field, and answers FALSE; otherwise answers TRUE.
BOOL ValidateField(HWND dialog, int16_t id, WORD notification);

// The field's percentage if it lies in [low, high] (or is 0 when zero is
// admitted), written back in its normal form; ZOOM_REJECTED otherwise, with
// the text left as typed.
int16_t ReadPercentField(HWND dialog, int16_t id, int16_t low, int16_t high, BOOL admitZero);

// Writes value into the field as a percentage.
void SetPercentField(HWND dialog, int16_t id, int16_t value);

// Shows the string-table message in the status bar with a beep.
void ShowFieldError(UINT messageId);

#endif
