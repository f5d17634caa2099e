// The customize dialog.
#include "dialogs/customize_dialog.h"

#include "dialogs/zoom_dialog.h"
#include "host/addin_entries.h"
#include "host/window_zoom.h"
#include "resources/resource_ids.h"
#include "settings/percent_text.h"
#include "settings/text_capacities.h"
#include "settings/zoom_settings.h"

#include <assert.h>

int16_t focusedField;

// The text shown when a message cannot be loaded from the string table.
static const char ZOOM_MISSING_MESSAGE[] = "Internal error -- cannot load message.";

enum FieldRule { RULE_MINIMUM, RULE_MAXIMUM, RULE_PREVIOUS_COUNT, RULE_FIXED };

// Every edit field of the dialog, with its rule and its message.
struct FieldInfo {
    int16_t id;
    FieldRule rule;
    UINT message;
    int16_t slot; // the fixed setting's index, for RULE_FIXED
};

static const FieldInfo fields[] = {
    {IDC_MIN_EDIT, RULE_MINIMUM, IDS_MIN_RANGE, 0},
    {IDC_MAX_EDIT, RULE_MAXIMUM, IDS_MAX_RANGE, 0},
    {IDC_PREVCOUNT_EDIT, RULE_PREVIOUS_COUNT, IDS_PREVIOUS_COUNT, 0},
    {IDC_FIXED1_EDIT, RULE_FIXED, IDS_FIXED_RANGE, 0},
    {IDC_FIXED2_EDIT, RULE_FIXED, IDS_FIXED_RANGE, 1},
    {IDC_FIXED3_EDIT, RULE_FIXED, IDS_FIXED_RANGE, 2},
    {IDC_FIXED4_EDIT, RULE_FIXED, IDS_FIXED_RANGE, 3},
    {IDC_FIXED5_EDIT, RULE_FIXED, IDS_FIXED_RANGE, 4},
};

// The edit field with this id; a null pointer for any other id.
static const FieldInfo *FindField(int16_t id)
{
    for (uint16_t i = 0; i < sizeof(fields) / sizeof(fields[0]); i++) {
        if (fields[i].id == id) {
            return &fields[i];
        }
    }
    return 0;
}

// Whether a positive entry lies below limit (direction < 0) or above it
// (direction > 0); empty places and codes below 1 do not count.
static BOOL ListHasEntryBeyond(const int16_t *entries, int16_t count, int16_t limit,
                               int16_t direction)
{
    for (int16_t i = 0; i < count; i++) {
        int16_t entry = entries[i];
        if (entry > 0 && ((direction < 0 && entry < limit) || (direction > 0 && entry > limit))) {
            return TRUE;
        }
    }
    return FALSE;
}

// The same over the fixed settings and the whole history, whatever
// previousCount holds: a new range must not strand any of them.
static BOOL HasEntryBeyond(int16_t limit, int16_t direction)
{
    return ListHasEntryBeyond(draftSettings.fixed, ZOOM_FIXED_SLOTS, limit, direction) ||
           ListHasEntryBeyond(draftSettings.previous, ZOOM_PREVIOUS_SLOTS, limit, direction);
}

// The minimum: in [ZOOM_LIMIT_MIN, sliderMax], and no entry of either list
// below it.
static BOOL CheckMinimum(HWND dialog)
{
    int16_t value =
        ReadPercentField(dialog, IDC_MIN_EDIT, ZOOM_LIMIT_MIN, draftSettings.sliderMax, FALSE);
    if (value == ZOOM_REJECTED || HasEntryBeyond(value, -1)) {
        return FALSE;
    }
    draftSettings.sliderMin = value;
    return TRUE;
}

// The maximum: in [sliderMin, ZOOM_LIMIT_MAX], and no entry of either list
// above it.
static BOOL CheckMaximum(HWND dialog)
{
    int16_t value =
        ReadPercentField(dialog, IDC_MAX_EDIT, draftSettings.sliderMin, ZOOM_LIMIT_MAX, FALSE);
    if (value == ZOOM_REJECTED || HasEntryBeyond(value, +1)) {
        return FALSE;
    }
    draftSettings.sliderMax = value;
    return TRUE;
}

// The count is a plain number: no blanks, no sign, no "%"; empty counts as 0.
static BOOL CheckPreviousCount(HWND dialog)
{
    char text[ZOOM_TEXT_SIZE];

    GetDlgItemText(dialog, IDC_PREVCOUNT_EDIT, text, ZOOM_EDIT_LIMIT);
    if (!IsAllDigits(text)) {
        return FALSE;
    }
    int16_t count = ParseDecimal(text);
    if ((uint16_t)count > (uint16_t)ZOOM_PREVIOUS_SLOTS) {
        return FALSE;
    }
    draftSettings.previousCount = count;
    return TRUE;
}

// A fixed setting: 0, or in [sliderMin, sliderMax].
static BOOL CheckFixed(HWND dialog, const FieldInfo *field)
{
    int16_t value =
        ReadPercentField(dialog, field->id, draftSettings.sliderMin, draftSettings.sliderMax, TRUE);
    if (value == ZOOM_REJECTED) {
        return FALSE;
    }
    draftSettings.fixed[field->slot] = value;
    return TRUE;
}

// Applies the field's rule; a value that passes goes into draftSettings.
static BOOL CheckField(HWND dialog, const FieldInfo *field)
{
    switch (field->rule) {
    case RULE_MINIMUM:
        return CheckMinimum(dialog);
    case RULE_MAXIMUM:
        return CheckMaximum(dialog);
    case RULE_PREVIOUS_COUNT:
        return CheckPreviousCount(dialog);
    case RULE_FIXED:
        return CheckFixed(dialog, field);
    }
    return FALSE;
}

BOOL ValidateField(HWND dialog, int16_t id, WORD notification)
{
    if (notification != BN_CLICKED && notification != EN_SETFOCUS) {
        return TRUE;
    }
    const FieldInfo *tracked = FindField(focusedField);
    if (tracked != 0 && !CheckField(dialog, tracked)) {
        ShowFieldError(tracked->message);
        // Nothing is tracked while the focus moves back, so the failing
        // field's own EN_SETFOCUS, nested in SetFocus, validates nothing.
        int16_t failing = focusedField;
        focusedField = 0;
        SetFocus(GetDlgItem(dialog, failing));
        focusedField = failing;
        return FALSE;
    }
    if (focusedField != 0) {
        ClearStatusText();
    }
    if (notification == EN_SETFOCUS) {
        focusedField = id;
    }
    return TRUE;
}

int16_t ReadPercentField(HWND dialog, int16_t id, int16_t low, int16_t high, BOOL admitZero)
{
    char text[ZOOM_TEXT_SIZE];

    GetDlgItemText(dialog, id, text, ZOOM_EDIT_LIMIT);
    int16_t value = ParsePercent(text);
    if (!(value == 0 && admitZero) && (value < low || value > high)) {
        return ZOOM_REJECTED;
    }
    SetPercentField(dialog, id, value);
    return value;
}

void SetPercentField(HWND dialog, int16_t id, int16_t value)
{
    char text[ZOOM_TEXT_SIZE];

    FormatPercent(text, sizeof text, value);
    SetDlgItemText(dialog, id, text);
}

void ShowFieldError(UINT messageId)
{
    char text[ZOOM_MESSAGE_SIZE];

    if (LoadString(activeInstance, messageId, text, sizeof text) == 0) {
        CopyBounded(text, ZOOM_MISSING_MESSAGE, sizeof text - 1);
    }
    ErrorBeep();
    ShowStatusText(text);
}

// Copies the draft into the record in use, and empties the history's places
// from the (possibly lowered) count on; the record then keeps its rule.
static void CommitDraft(void)
{
    liveSettings = draftSettings;
    for (uint16_t i = (uint16_t)liveSettings.previousCount; i < (uint16_t)ZOOM_PREVIOUS_SLOTS;
         i++) {
        liveSettings.previous[i] = 0;
    }
    assert(SettingsAreValid(&liveSettings));
}

int16_t OnCustomizeCommand(HWND dialog, int16_t id, WORD notification)
{
    switch (id) {
    case IDOK:
        if (!ValidateField(dialog, id, notification)) {
            return ZOOM_KEEP_OPEN;
        }
        CommitDraft();
        return ZOOM_CLOSE;
    case IDCANCEL:
        return ZOOM_CLOSE;
    case IDC_HELP:
        WinHelp(dialog, ZOOM_HELP_FILE, HELP_CONTEXT, ZOOM_CUSTOMIZE_HELP_CONTEXT);
        return ZOOM_KEEP_OPEN;
    }
    if (FindField(id) != 0) {
        ValidateField(dialog, id, notification);
    }
    return ZOOM_KEEP_OPEN;
}

// Opening: a fresh draft shown in the fields, the dialog moved from its
// template position, and the status bar given back.
static BOOL OnCustomizeInit(HWND dialog)
{
    RECT rect;

    draftSettings = liveSettings;
    focusedField = 0;
    SetPercentField(dialog, IDC_MIN_EDIT, draftSettings.sliderMin);
    SetPercentField(dialog, IDC_MAX_EDIT, draftSettings.sliderMax);
    SetDlgItemInt(dialog, IDC_PREVCOUNT_EDIT, (UINT)draftSettings.previousCount, FALSE);
    for (uint16_t i = 0; i < sizeof(fields) / sizeof(fields[0]); i++) {
        if (fields[i].rule == RULE_FIXED) {
            SetPercentField(dialog, fields[i].id, draftSettings.fixed[fields[i].slot]);
        }
    }
    GetWindowRect(dialog, &rect);
    MoveWithinScreen(dialog, &rect, ZOOM_CUSTOMIZE_OFFSET, ZOOM_CUSTOMIZE_OFFSET);
    ClearStatusText();
    // TRUE: the dialog manager gives the focus to the first tab stop, OK, so
    // that no edit field is tracked yet.
    return TRUE;
}

// A command: handled by OnCustomizeCommand, which says whether the dialog
// ends; OK and Cancel end it with the same result.
static void OnCustomizeBoxCommand(HWND dialog, int16_t id, WORD notification)
{
    if (OnCustomizeCommand(dialog, id, notification) == ZOOM_CLOSE) {
        EndDialog(dialog, ZOOM_DIALOG_RESULT);
    }
}

// lParam is read through the crackers only, which on Win32 find all of
// WM_COMMAND in wParam.
extern "C" DIALOG_ANSWER CALLBACK CUSTOMBOX(HWND dialog, UINT message, WPARAM wParam,
                                            [[maybe_unused]] LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        return OnCustomizeInit(dialog);
    case WM_COMMAND:
        OnCustomizeBoxCommand(dialog, (int16_t)GET_WM_COMMAND_ID(wParam, lParam),
                              (WORD)GET_WM_COMMAND_CMD(wParam, lParam));
        return TRUE;
    }
    // FALSE: every other message is the dialog manager's to handle.
    return FALSE;
}
