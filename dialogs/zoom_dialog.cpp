// The zoom dialog.
#include "dialogs/zoom_dialog.h"

#include "dialogs/customize_dialog.h"
#include "host/addin_entries.h"
#include "host/window_zoom.h"
#include "resources/resource_ids.h"
#include "settings/percent_text.h"
#include "settings/settings_file.h"
#include "settings/text_capacities.h"
#include "settings/zoom_settings.h"

#include <cslider.h>

// An index in LB_INSERTSTRING's word parameter that appends without sorting.
static const WPARAM ZOOM_LIST_END = (WPARAM)-1;

// Adds the non-zero values among the first count entries to the list, in
// slot order, and enables the list and its label only if any was added.
static void FillList(HWND dialog, int16_t listId, int16_t labelId, const int16_t *values,
                     uint16_t count, uint16_t slots)
{
    char text[ZOOM_TEXT_SIZE];
    BOOL added = FALSE; // whether any entry was added

    SendDlgItemMessage(dialog, listId, LB_RESETCONTENT, 0, 0);
    for (uint16_t i = 0; i < count && i < slots; i++) {
        if (values[i] != 0) {
            FormatPercent(text, sizeof text, values[i]);
            SendDlgItemMessage(dialog, listId, LB_INSERTSTRING, ZOOM_LIST_END, (LPARAM)(LPSTR)text);
            added = TRUE;
        }
    }
    EnableWindow(GetDlgItem(dialog, listId), added);
    EnableWindow(GetDlgItem(dialog, labelId), added);
}

void FillZoomLists(HWND dialog)
{
    char text[ZOOM_TEXT_SIZE];

    FormatPercent(text, sizeof text, liveSettings.sliderMin);
    SetDlgItemText(dialog, IDC_MIN_LABEL, text);
    FormatPercent(text, sizeof text, liveSettings.sliderMax);
    SetDlgItemText(dialog, IDC_MAX_LABEL, text);
    SendDlgItemMessage(dialog, IDC_SLIDER, SLIDER_SETRANGE, 0,
                       MAKELPARAM(liveSettings.sliderMin, liveSettings.sliderMax));
    FillList(dialog, IDC_PREVIOUS_LIST, IDC_PREVIOUS_LABEL, liveSettings.previous,
             (uint16_t)liveSettings.previousCount, ZOOM_PREVIOUS_SLOTS);
    FillList(dialog, IDC_FIXED_LIST, IDC_FIXED_LABEL, liveSettings.fixed, ZOOM_FIXED_SLOTS,
             ZOOM_FIXED_SLOTS);
}

void SetCurrentZoom(HWND dialog, int16_t zoom)
{
    char text[ZOOM_TEXT_SIZE];

    liveSettings.current = zoom;
    SendDlgItemMessage(dialog, IDC_SLIDER, SLIDER_SETPOS, (WPARAM)zoom, 0);
    FormatPercent(text, sizeof text, zoom);
    SetDlgItemText(dialog, IDC_ZOOM_EDIT, text);
}

void ApplyAndRemember(void)
{
    liveSettings.current = ApplyZoom(liveSettings.current);
    // The fit codes are no zoom to offer again: kept in the history they
    // would come back from the file as the slider's minimum.
    if (liveSettings.current >= 1) {
        RememberZoom(liveSettings.current);
    }
    SaveSettings();
}

// Whether value is a percentage the slider's range admits.
static BOOL IsInSliderRange(int16_t value)
{
    return value != ZOOM_REJECTED && value >= liveSettings.sliderMin &&
           value <= liveSettings.sliderMax;
}

// OK: a typed zoom within the slider's range is confirmed and ends the
// dialog; any other text beeps and puts the focus back in the field.
static int16_t OnOk(HWND dialog)
{
    char text[ZOOM_TEXT_SIZE];

    GetDlgItemText(dialog, IDC_ZOOM_EDIT, text, ZOOM_EDIT_LIMIT);
    int16_t zoom = ParsePercent(text);
    if (!IsInSliderRange(zoom)) {
        ErrorBeep();
        SetFocus(GetDlgItem(dialog, IDC_ZOOM_EDIT));
        return ZOOM_KEEP_OPEN;
    }
    liveSettings.current = zoom;
    ApplyAndRemember();
    return ZOOM_CLOSE;
}

// The text of a list's entry at index into text, a buffer of size bytes; the
// empty text when there is no such entry or it does not fit.
static void ReadListEntry(HWND dialog, int16_t listId, int16_t index, char *text, uint16_t size)
{
    text[0] = '\0';
    LRESULT length = SendDlgItemMessage(dialog, listId, LB_GETTEXTLEN, (WPARAM)index, 0);
    if (length != LB_ERR && length < size) {
        SendDlgItemMessage(dialog, listId, LB_GETTEXT, (WPARAM)index, (LPARAM)(LPSTR)text);
    }
}

// A choice in either list: a selection makes the entry current, a
// double-click confirms what is current.
static int16_t OnListChoice(HWND dialog, int16_t listId, WORD notification)
{
    char text[ZOOM_TEXT_SIZE];

    int16_t index = (int16_t)SendDlgItemMessage(dialog, listId, LB_GETCURSEL, 0, 0);
    // With no entry selected there is nothing to parse: beep as for an
    // entry that does not parse, and change nothing.
    if (index == LB_ERR) {
        ErrorBeep();
        return ZOOM_KEEP_OPEN;
    }
    ReadListEntry(dialog, listId, index, text, sizeof text);
    int16_t zoom = ParsePercent(text);
    if (!IsInSliderRange(zoom)) {
        ErrorBeep();
        return ZOOM_KEEP_OPEN;
    }
    if (notification == LBN_SELCHANGE) {
        SetCurrentZoom(dialog, zoom);
        return ZOOM_KEEP_OPEN;
    }
    ApplyAndRemember();
    return ZOOM_CLOSE;
}

// A list taking the focus selects the entry at its caret and makes it current.
static int16_t OnListFocus(HWND dialog, int16_t listId)
{
    char text[ZOOM_TEXT_SIZE];

    int16_t caret = (int16_t)SendDlgItemMessage(dialog, listId, LB_GETCARETINDEX, 0, 0);
    SendDlgItemMessage(dialog, listId, LB_SETCURSEL, (WPARAM)caret, 0);
    ReadListEntry(dialog, listId, caret, text, sizeof text);
    SetCurrentZoom(dialog, ParsePercent(text));
    return ZOOM_KEEP_OPEN;
}

// A notification of either list: a choice, the focus coming, or the focus
// going, which takes the selection away; only a double-click ends the dialog.
static int16_t OnListCommand(HWND dialog, int16_t listId, WORD notification)
{
    switch (notification) {
    case LBN_SELCHANGE:
    case LBN_DBLCLK:
        return OnListChoice(dialog, listId, notification);
    case LBN_SETFOCUS:
        return OnListFocus(dialog, listId);
    case LBN_KILLFOCUS:
        SendDlgItemMessage(dialog, listId, LB_SETCURSEL, (WPARAM)-1, 0);
        return ZOOM_KEEP_OPEN;
    }
    return ZOOM_KEEP_OPEN;
}

// Customize: runs the customize dialog, then shows the settings it may have
// changed, and `current` as it was, unclamped.
static int16_t OnCustomize(HWND dialog)
{
    DLGPROC procedure = MakeDialogProc(CUSTOMBOX, activeInstance);

    DialogBox(activeInstance, ZOOM_CUSTOM_TEMPLATE, dialog, procedure);
    FreeDialogProc(procedure);
    FillZoomLists(dialog);
    SetCurrentZoom(dialog, liveSettings.current);
    return ZOOM_KEEP_OPEN;
}

// Fit Selection and Fit Used Area: confirms the fit code and ends the
// dialog.
static int16_t OnFit(int16_t code)
{
    liveSettings.current = code;
    ApplyAndRemember();
    return ZOOM_CLOSE;
}

int16_t OnZoomCommand(HWND dialog, int16_t id, WORD notification)
{
    switch (id) {
    case IDOK:
        return OnOk(dialog);
    case IDCANCEL:
        return ZOOM_CLOSE;
    case IDC_PREVIOUS_LIST:
    case IDC_FIXED_LIST:
        return OnListCommand(dialog, id, notification);
    case IDC_HELP:
        WinHelp(dialog, ZOOM_HELP_FILE, HELP_CONTEXT, ZOOM_HELP_CONTEXT);
        return ZOOM_KEEP_OPEN;
    case IDC_CUSTOMIZE:
        return OnCustomize(dialog);
    case IDC_FIT_SELECTION:
        return OnFit(ZOOM_FIT_SELECTION);
    case IDC_FIT_USED_AREA:
        return OnFit(ZOOM_FIT_USED_AREA);
    }
    return ZOOM_KEEP_OPEN;
}

void PlaceNearSlider(HWND dialog, int16_t zoom)
{
    RECT dialogRect;
    RECT slider;
    POINT pointer;

    GetWindowRect(dialog, &dialogRect);
    GetWindowRect(GetDlgItem(dialog, IDC_SLIDER), &slider);
    // With no range to scale by, the thumb stands at the left end of its travel.
    int16_t along = 0;
    if (liveSettings.sliderMax != liveSettings.sliderMin) {
        along = MulDiv((int16_t)(slider.right - slider.left - 2 * SLIDER_MARGIN),
                       (int16_t)(zoom - liveSettings.sliderMin),
                       (int16_t)(liveSettings.sliderMax - liveSettings.sliderMin));
    }
    int16_t thumbX = (int16_t)(slider.left + SLIDER_MARGIN + along);
    int16_t thumbY = (int16_t)(slider.top + (slider.bottom - slider.top) / 2);
    GetCursorPos(&pointer);
    MoveWithinScreen(dialog, &dialogRect, (int16_t)(pointer.x - thumbX),
                     (int16_t)(pointer.y - thumbY));
}

void MoveWithinScreen(HWND window, RECT *rect, int16_t dx, int16_t dy)
{
    rect->left = (int16_t)(rect->left + dx);
    rect->right = (int16_t)(rect->right + dx);
    rect->top = (int16_t)(rect->top + dy);
    rect->bottom = (int16_t)(rect->bottom + dy);

    // Right before left and bottom before top, so that a window larger than
    // the screen ends with its left and top edges on the screen.
    int16_t width = GetSystemMetrics(SM_CXSCREEN);
    if (rect->right > width) {
        rect->left = (int16_t)(rect->left + width - rect->right);
        rect->right = width;
    }
    if (rect->left < 0) {
        rect->right = (int16_t)(rect->right - rect->left);
        rect->left = 0;
    }
    int16_t height = GetSystemMetrics(SM_CYSCREEN);
    if (rect->bottom > height) {
        rect->top = (int16_t)(rect->top + height - rect->bottom);
        rect->bottom = height;
    }
    if (rect->top < 0) {
        rect->bottom = (int16_t)(rect->bottom - rect->top);
        rect->top = 0;
    }
    MoveWindow(window, rect->left, rect->top, (int16_t)(rect->right - rect->left),
               (int16_t)(rect->bottom - rect->top), FALSE);
}

void ErrorBeep(void)
{
    MessageBeep(MB_ICONASTERISK);
}

// Opening: the settings from the file, the window's zoom brought into the
// slider's range, and the dialog placed with the thumb under the pointer.
static BOOL OnZoomInit(HWND dialog)
{
    LoadSettings();
    FillZoomLists(dialog);
    int16_t zoom = GetWindowZoom();
    if (zoom > liveSettings.sliderMax) {
        zoom = liveSettings.sliderMax;
    }
    if (zoom < liveSettings.sliderMin) {
        zoom = liveSettings.sliderMin;
    }
    SetCurrentZoom(dialog, zoom);
    PlaceNearSlider(dialog, zoom);
    EnableWindow(GetDlgItem(dialog, IDC_PLACEHOLDER2), FALSE);
    EnableWindow(GetDlgItem(dialog, IDC_PLACEHOLDER1), FALSE);
    EnableWindow(GetDlgItem(dialog, IDC_PLACEHOLDER3), FALSE);
    // TRUE: the dialog manager gives the focus to the first tab stop, OK.
    return TRUE;
}

// A command: handled by OnZoomCommand; when it ends the dialog, the status
// bar is given back first.
static void OnZoomBoxCommand(HWND dialog, int16_t id, WORD notification)
{
    if (OnZoomCommand(dialog, id, notification) == ZOOM_CLOSE) {
        ClearStatusText();
        EndDialog(dialog, ZOOM_DIALOG_RESULT);
    }
}

// The slider moved: its new position becomes current, for the scroll codes
// of a thumb that moves or comes to rest.
static void OnZoomScroll(HWND dialog, WORD code, int16_t position)
{
    if (code != SB_LINEUP && code != SB_LINEDOWN && code != SB_THUMBTRACK && code != SB_ENDSCROLL) {
        return;
    }
    if (position != liveSettings.current) {
        SetCurrentZoom(dialog, position);
    }
}

// lParam is read through the crackers only, which on Win32 find all of
// WM_COMMAND, and WM_HSCROLL's code and position, in wParam.
extern "C" DIALOG_ANSWER CALLBACK ZOOMBOX(HWND dialog, UINT message, WPARAM wParam,
                                          [[maybe_unused]] LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnZoomInit(dialog);
    case WM_COMMAND:
        OnZoomBoxCommand(dialog, (int16_t)GET_WM_COMMAND_ID(wParam, lParam),
                         (WORD)GET_WM_COMMAND_CMD(wParam, lParam));
        return TRUE;
    case WM_HSCROLL:
        OnZoomScroll(dialog, (WORD)GET_WM_HSCROLL_CODE(wParam, lParam),
                     (int16_t)GET_WM_HSCROLL_POS(wParam, lParam));
        // FALSE lets the dialog manager's default run too, which does nothing here.
        return FALSE;
    }
    // FALSE: every other message is the dialog manager's to handle.
    return FALSE;
}
