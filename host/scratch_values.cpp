// The scratch pool and the builders of host values.
#include "host/scratch_values.h"

#include "host/platform.h"
#include "settings/text_capacities.h"

#include <assert.h>
#include <stdarg.h>

// Hands out short-lived host values from one static buffer by advancing a byte count, and takes
// them all back at once by setting that count to 0. The Make functions carve records here and fill
// them in; CallHost passes such records to the host and then empties the pool. Values for one call
// must therefore all be built before it and not be used after it. A full pool shows up as a null
// pointer, which the builders pass on to their caller.
alignas(XLOPER) uint8_t scratchPool[XL_SCRATCH_SIZE];
int16_t scratchUsed;

void *ScratchAlloc(int16_t n)
{
    assert(scratchUsed >= 0 && scratchUsed <= XL_SCRATCH_SIZE);
    assert(scratchUsed % XL_SCRATCH_ALIGN == 0);
    if (n < 0 || scratchUsed + n > XL_SCRATCH_SIZE) {
        return 0;
    }
    void *piece = scratchPool + scratchUsed;
    // The count is rounded up after the piece is taken, so the next one starts aligned. With an
    // alignment of 8, a request for 10 bytes at 0 makes the count 10, over is 2, and the count
    // becomes 10 + 8 - 2 = 16.
    scratchUsed = (int16_t)(scratchUsed + n);
    int16_t over = (int16_t)(scratchUsed % XL_SCRATCH_ALIGN);
    if (over != 0) {
        scratchUsed = (int16_t)(scratchUsed + XL_SCRATCH_ALIGN - over);
    }
    return piece;
}

void ScratchReset(void)
{
    scratchUsed = 0;
}

// The variable arguments must be XLOPER pointers, exactly count of them. They may be built inside
// the argument list, as they are evaluated before the pool is emptied.
int16_t CallHost(uint16_t function, XLOPER *result, int count, ...)
{
    XLOPER *operands[XL_MAX_OPERANDS];
    // This code is answered when count is out of range; the host is then not called, but the pool
    // is still emptied.
    int16_t code = xlretInvCount;
    va_list arguments;

    if (count >= 0 && count <= XL_MAX_OPERANDS) {
        va_start(arguments, count);
        for (int i = 0; i < count; i++) {
            operands[i] = va_arg(arguments, XLOPER *);
        }
        va_end(arguments);
        code = Excel4v(function, result, (int16_t)count, operands);
    }
    ScratchReset();
    return code;
}

// One record from the pool with its type written, or a null pointer.
static XLOPER *NewValue(uint16_t type)
{
    XLOPER *value = (XLOPER *)ScratchAlloc(sizeof(XLOPER));
    if (value != 0) {
        value->type = type;
    }
    return value;
}

XLOPER *MakeNumValue(double number)
{
    XLOPER *value = NewValue(xltypeNum);
    if (value != 0) {
        value->value.number = number;
    }
    return value;
}

// The text is not copied: the record points at buffer itself, whose first byte is overwritten. A
// text of 300 characters gets the length byte 255. When the pool is full, buffer stays untouched.
XLOPER *MakeStrValue(char *buffer)
{
    XLOPER *value = NewValue(xltypeStr);
    if (value != 0) {
        int16_t length = lstrlen(buffer + 1);
        buffer[0] = (char)(uint8_t)(length > XL_MAX_TEXT ? XL_MAX_TEXT : length);
        value->value.text = (uint8_t *)buffer;
    }
    return value;
}

XLOPER *MakeBoolValue(int16_t flag)
{
    XLOPER *value = NewValue(xltypeBool);
    if (value != 0) {
        value->value.boolean = (flag != 0) ? 1 : 0;
    }
    return value;
}

XLOPER *MakeIntValue(int16_t integer)
{
    XLOPER *value = NewValue(xltypeInt);
    if (value != 0) {
        value->value.integer = integer;
    }
    return value;
}

XLOPER *MakeErrValue(uint16_t error)
{
    XLOPER *value = NewValue(xltypeErr);
    if (value != 0) {
        value->value.error = error;
    }
    return value;
}

XLOPER *MakeMissingValue(void)
{
    return NewValue(xltypeMissing);
}

XLOPER *MakeSheetRef(uint16_t firstRow, uint16_t lastRow, uint8_t firstColumn, uint8_t lastColumn)
{
    XLOPER *value = (XLOPER *)ScratchAlloc(sizeof(XLOPER));
    // A failed first request leaves list null too, so the single test below covers both pieces.
    XLAREALIST *list = (value != 0) ? (XLAREALIST *)ScratchAlloc(sizeof(XLAREALIST)) : 0;

    if (list == 0) {
        return 0;
    }
    // The host writes the current sheet's id into the record; the pieces
    // stay taken on a refusal until the pool is next emptied.
    if (Excel4(xlSheetId, value, 0) != xlretSuccess) {
        return 0;
    }
    // Written after the call, since the host fills in this same record.
    value->type = xltypeRef;
    value->value.sheetRef.areas = list;
    list->count = 1;
    list->areas[0].firstRow = firstRow;
    list->areas[0].lastRow = lastRow;
    list->areas[0].firstColumn = firstColumn;
    list->areas[0].lastColumn = lastColumn;
    return value;
}

// Both bounds are inclusive, so equal first and last values span one row and one column.
XLOPER *MakeCellRef(uint16_t row, uint8_t column)
{
    return MakeSheetRef(row, row, column, column);
}

XLOPER *MakeRowRef(uint16_t row)
{
    return MakeSheetRef(row, row, 0, XL_LAST_COLUMN);
}

// Rows count from 0, so the whole column runs from 0 to XL_LAST_ROW.
XLOPER *MakeColumnRef(uint8_t column)
{
    return MakeSheetRef(0, XL_LAST_ROW, column, column);
}
