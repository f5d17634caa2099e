// Window zoom and status-bar operations.
#include "host/window_zoom.h"

#include "host/platform.h"
#include "host/scratch_values.h"
#include "host/xlcall.h"
#include "settings/percent_text.h"
#include "settings/text_capacities.h"
#include "settings/zoom_settings.h"

#include <assert.h>

// GET.WINDOW's type number for the window's magnification.
static const int16_t XL_WINDOW_MAGNIFICATION = 25;

// Calls a host command with one operand; its result goes into a scratch
// holder that nobody reads, and the pool is emptied afterwards.
static void CallCommand(uint16_t function, XLOPER *operand)
{
    assert(scratchUsed == 0);
    XLOPER *holder = MakeMissingValue();
    Excel4(function, holder, 1, operand);
    ScratchReset();
}

// A missing value: what a local result holds until a host call fills it.
static void MarkMissing(XLOPER *value)
{
    value->type = xltypeMissing;
    value->value.sheetRef.areas = 0;
}

int16_t GetWindowZoom(void)
{
    XLOPER answer;

    assert(scratchUsed == 0);
    XLOPER *which = MakeIntValue(XL_WINDOW_MAGNIFICATION);
    MarkMissing(&answer);
    Excel4(xlfGetWindow, &answer, 1, which);
    ScratchReset();

    // A refusal or an answer of another type has no number to read, and NaN
    // no magnification to tell.
    if (answer.type != xltypeNum) {
        return ZOOM_NORMAL;
    }
    double zoom = answer.value.number;
    if (zoom != zoom) {
        return ZOOM_NORMAL;
    }
    if (zoom >= INT16_MAX) {
        return INT16_MAX;
    }
    if (zoom <= INT16_MIN) {
        return INT16_MIN;
    }
    return (int16_t)zoom; // the conversion truncates toward zero
}

// The first cell of a reference answer, in either form the host may use;
// the sheet's first cell for anything else.
static void ReadFirstCell(const XLOPER *reference, uint16_t *row, uint8_t *column)
{
    const XLAREA *area = 0;

    if (reference->type == xltypeSRef) {
        area = &reference->value.localRef.area;
    } else if (reference->type == xltypeRef && reference->value.sheetRef.areas != 0 &&
               reference->value.sheetRef.areas->count >= 1) {
        area = &reference->value.sheetRef.areas->areas[0];
    }
    *row = (area != 0) ? area->firstRow : 0;
    *column = (area != 0) ? area->firstColumn : 0;
}

// Fits the used area into the window: selects it from the first cell to the
// last, fits that selection, and selects what the user had selected again.
// Only answers of calls that worked are given back to the host.
static void FitUsedArea(void)
{
    XLOPER saved;     // the user's selection
    XLOPER temporary; // the answers about the last cell
    XLOPER usedArea;
    XLOPER fit;
    uint16_t lastRow;
    uint8_t lastColumn;

    MarkMissing(&saved);
    MarkMissing(&temporary);
    int16_t selected = Excel4(xlfSelection, &saved, 0);
    if (Excel4(xlcSelectLastCell, &temporary, 0) == xlretSuccess) {
        Excel4(xlFree, 0, 1, &temporary);
    }
    MarkMissing(&temporary);
    int16_t located = Excel4(xlfActiveCell, &temporary, 0);
    ReadFirstCell(&temporary, &lastRow, &lastColumn);
    if (located == xlretSuccess) {
        Excel4(xlFree, 0, 1, &temporary);
    }

    usedArea.type = xltypeSRef;
    usedArea.value.localRef.count = 1;
    usedArea.value.localRef.area.firstRow = 0;
    usedArea.value.localRef.area.lastRow = lastRow;
    usedArea.value.localRef.area.firstColumn = 0;
    usedArea.value.localRef.area.lastColumn = lastColumn;
    CallCommand(xlcSelect, &usedArea);

    fit.type = xltypeBool;
    fit.value.boolean = TRUE;
    CallCommand(xlcZoom, &fit);

    CallCommand(xlcSelect, &saved);
    if (selected == xlretSuccess) {
        Excel4(xlFree, 0, 1, &saved);
    }
}

int16_t ApplyZoom(int16_t zoom)
{
    XLOPER operand; // in the operation's own storage, not the pool

    if (zoom == ZOOM_FIT_USED_AREA) {
        FitUsedArea();
    } else if (zoom == ZOOM_FIT_SELECTION) {
        operand.type = xltypeBool;
        operand.value.boolean = TRUE;
        CallCommand(xlcZoom, &operand);
    } else if (zoom >= 1) {
        operand.type = xltypeInt;
        operand.value.integer = zoom;
        CallCommand(xlcZoom, &operand);
    }
    return zoom;
}

void ShowStatusText(const char *text)
{
    char buffer[ZOOM_STATUS_SIZE]; // length byte, text, terminator

    assert(scratchUsed == 0);
    CopyBounded(buffer + 1, text, ZOOM_STATUS_CHARS);
    XLOPER *message = MakeStrValue(buffer);
    XLOPER *show = MakeBoolValue(TRUE);
    XLOPER *holder = MakeMissingValue();
    Excel4(xlcMessage, holder, 2, show, message);
    ScratchReset();
}

void ClearStatusText(void)
{
    assert(scratchUsed == 0);
    XLOPER *hide = MakeBoolValue(FALSE);
    XLOPER *holder = MakeMissingValue();
    Excel4(xlcMessage, holder, 1, hide);
    ScratchReset();
}
