// The host's call interface as the add-in uses it: the value record that
// crosses the boundary in both directions, its type codes, the function
// codes the add-in calls, and the host's two call entries.
#ifndef TAVIXL_HOST_XLCALL_H
#define TAVIXL_HOST_XLCALL_H

#include "host/platform.h"

#include <stdint.h>

// Type codes of XLOPER.
constexpr uint16_t xltypeNum = 1;
constexpr uint16_t xltypeStr = 2;
constexpr uint16_t xltypeBool = 4;
constexpr uint16_t xltypeRef = 8;
constexpr uint16_t xltypeErr = 16;
constexpr uint16_t xltypeMissing = 128;
constexpr uint16_t xltypeNil = 256; // an empty cell's value; the add-in never meets it
constexpr uint16_t xltypeSRef = 1024;
constexpr uint16_t xltypeInt = 2048;

// The one error value the add-in produces.
constexpr uint16_t xlerrValue = 15;

// Return codes of a call: 0 when it worked, otherwise bit values.
constexpr int16_t xlretSuccess = 0;
constexpr int16_t xlretAbort = 1;
constexpr int16_t xlretInvXlfn = 2;   // no such function, or not allowed here
constexpr int16_t xlretInvCount = 4;  // wrong number of operands
constexpr int16_t xlretInvXloper = 8; // an operand of the wrong type or form
constexpr int16_t xlretFailed = 32;   // the function itself failed

// Function codes.
constexpr uint16_t xlFree = 0x4000;
constexpr uint16_t xlCoerce = 0x4002;
constexpr uint16_t xlSheetId = 0x4004;
constexpr uint16_t xlGetHwnd = 0x4008;
constexpr uint16_t xlGetName = 0x4009;
constexpr uint16_t xlfSetName = 88;
constexpr uint16_t xlfActiveCell = 94;
constexpr uint16_t xlfSelection = 95;
constexpr uint16_t xlfRegister = 149;
constexpr uint16_t xlfGetWindow = 187;
constexpr uint16_t xlcSelectLastCell = 0x8041;
constexpr uint16_t xlcSelect = 0x806D;
constexpr uint16_t xlcMessage = 0x807A;
constexpr uint16_t xlcZoom = 0x8100;

// Rows of a sheet count from 0 to 16383, columns from 0 to 255.
constexpr uint16_t XL_LAST_ROW = 16383;
constexpr uint8_t XL_LAST_COLUMN = 255;

// The platform of old kept records on 2-byte boundaries, which made the
// record 10 bytes: an 8-byte value part, then the type. Where a pointer is
// 4 bytes that layout is kept exactly; where it is 8 (64-bit Linux) a
// pointer and a sheet id no longer fit 8 bytes and the record takes the
// compiler's natural layout.
#if UINTPTR_MAX == 0xFFFFFFFFu
#define XL_HISTORIC_LAYOUT 1
#pragma pack(push, 2)
#endif

// One rectangular area: first and last row, first and last column.
struct XLAREA {
    uint16_t firstRow;
    uint16_t lastRow;
    uint8_t firstColumn;
    uint8_t lastColumn;
};

// A counted list of areas; `count` areas follow, of which one is declared.
struct XLAREALIST {
    uint16_t count;
    XLAREA areas[1];
};

struct XLOPER {
    union {
        double number;      // xltypeNum
        uint8_t *text;      // xltypeStr: length byte, then the text
        uint16_t boolean;   // xltypeBool: 0 or 1
        uint16_t error;     // xltypeErr
        int16_t integer;    // xltypeInt
        struct {            // xltypeSRef: one area on the current sheet
            uint16_t count; // always 1
            XLAREA area;
        } localRef;
        struct { // xltypeRef: areas on a sheet named by its id
            XLAREALIST *areas;
            uint32_t sheetId;
        } sheetRef;
    } value;
    uint16_t type;
};

#ifdef XL_HISTORIC_LAYOUT
#pragma pack(pop)
static_assert(sizeof(XLOPER) == 10, "the historic value record is 10 bytes");
#endif

extern "C" {

// Calls host function `function` with `count` operands (pointers to
// XLOPER), writing its answer into *result unless result is null. Answers a
// return code, xlretSuccess when the call worked. The count is the
// platform's int: the parameter before the operands must be one that the
// language does not widen, or the operands could not be found after it.
int16_t Excel4(uint16_t function, XLOPER *result, int count, ...);

// The same, with the operands as one array; in the platform's calling
// convention, where Excel4's is the C one that a variable count needs.
int16_t WINAPI Excel4v(uint16_t function, XLOPER *result, int16_t count, XLOPER *operands[]);
}

#endif
