// Temporary host values. Every host call takes its operands as pointers to
// XLOPER records; the short-lived ones are carved out of one fixed pool in
// the library's data and the whole pool is given back right after the call
// that used them. No host value ever takes heap memory.
#ifndef TAVIXL_HOST_SCRATCH_VALUES_H
#define TAVIXL_HOST_SCRATCH_VALUES_H

#include "host/xlcall.h"

#include <stdint.h>

constexpr int16_t XL_SCRATCH_SIZE = 1024;

// Every piece of the pool starts on a record boundary: 2 bytes in the
// historic layout, so that the count in use stays even.
constexpr int16_t XL_SCRATCH_ALIGN = alignof(XLOPER);

// Most operands a host call takes.
constexpr int16_t XL_MAX_OPERANDS = 30;

// The pool, and how many of its bytes are in use: from 0 to XL_SCRATCH_SIZE,
// a multiple of XL_SCRATCH_ALIGN, and 0 again as soon as the host call that
// used the values has returned, so that every operation starts on an empty
// pool.
extern uint8_t scratchPool[XL_SCRATCH_SIZE];
extern int16_t scratchUsed;

// Answers n bytes of the pool, or a null pointer when they do not fit; a
// request that ends exactly at the end of the pool fits.
void *ScratchAlloc(int16_t n);

// Empties the pool; every scratch value made until now is void.
void ScratchReset(void);

// Calls the host like Excel4, through Excel4v, then empties the pool.
// Answers the host's return code, whatever it was.
int16_t CallHost(uint16_t function, XLOPER *result, int count, ...);

// The builders: each answers a new scratch value, or a null pointer when the
// pool is full, in which case nothing was written.
XLOPER *MakeNumValue(double number);
// buffer: a placeholder byte, the text, a zero byte. The placeholder becomes
// the text's length (at most 255; a longer text is read by its first 255
// characters). The buffer must stay alive until the call has returned.
XLOPER *MakeStrValue(char *buffer);
XLOPER *MakeBoolValue(int16_t flag); // 1 for any flag but 0
XLOPER *MakeIntValue(int16_t integer);
XLOPER *MakeErrValue(uint16_t error);
XLOPER *MakeMissingValue(void);

// A one-area reference on the current sheet, whose id the host supplies;
// a null pointer when the pool is full or the host refuses the id.
XLOPER *MakeSheetRef(uint16_t firstRow, uint16_t lastRow, uint8_t firstColumn, uint8_t lastColumn);
XLOPER *MakeCellRef(uint16_t row, uint8_t column);
XLOPER *MakeRowRef(uint16_t row);
XLOPER *MakeColumnRef(uint8_t column);

#endif
