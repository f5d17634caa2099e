// The host's side of its call interface, written from the host's own
// documentation: the value record that crosses the boundary, its type codes,
// the function codes the host serves, the return codes of a call and the
// error values. An add-in keeps its own declarations of the same interface;
// the two must agree, and a test holds them side by side.
#pragma once

#include <cstdint>

namespace sheet {

// Type codes of a value record.
constexpr uint16_t kTypeNum = 0x0001;
constexpr uint16_t kTypeStr = 0x0002;
constexpr uint16_t kTypeBool = 0x0004;
constexpr uint16_t kTypeRef = 0x0008;
constexpr uint16_t kTypeErr = 0x0010;
constexpr uint16_t kTypeMissing = 0x0080;
constexpr uint16_t kTypeNil = 0x0100;
constexpr uint16_t kTypeSRef = 0x0400;
constexpr uint16_t kTypeInt = 0x0800;

// Function codes. The functions that only an add-in can call are numbered
// from the special bit, command equivalents from the command bit; sheet and
// macro functions have their plain numbers. The name and operands of each
// are in sheet/functions.h.
constexpr uint16_t kSpecialBit = 0x4000;
constexpr uint16_t kCommandBit = 0x8000;

constexpr uint16_t kFnFree = kSpecialBit | 0;
constexpr uint16_t kFnCoerce = kSpecialBit | 2;
constexpr uint16_t kFnSheetId = kSpecialBit | 4;
constexpr uint16_t kFnGetHwnd = kSpecialBit | 8;
constexpr uint16_t kFnGetName = kSpecialBit | 9;
constexpr uint16_t kFnSetName = 88;
constexpr uint16_t kFnActiveCell = 94;
constexpr uint16_t kFnSelection = 95;
constexpr uint16_t kFnRegister = 149;
constexpr uint16_t kFnGetWindow = 187;
constexpr uint16_t kCmdSelectLastCell = kCommandBit | 65;
constexpr uint16_t kCmdSelect = kCommandBit | 109;
constexpr uint16_t kCmdMessage = kCommandBit | 122;
constexpr uint16_t kCmdZoom = kCommandBit | 256;

// Return codes. They are bit values: callers of old tested them bit by bit.
constexpr int16_t kRetSuccess = 0;
constexpr int16_t kRetAbort = 1;
constexpr int16_t kRetInvalidFunction = 2; // no such function, or not allowed here
constexpr int16_t kRetInvalidCount = 4;    // wrong number of operands
constexpr int16_t kRetInvalidOperand = 8;  // an operand of the wrong type or form
constexpr int16_t kRetFailed = 32;         // the function itself failed

// Error values, as a cell shows them: #NULL! #DIV/0! #VALUE! #REF! #NAME?
// #NUM! #N/A.
constexpr uint16_t kErrNull = 0;
constexpr uint16_t kErrDivideByZero = 7;
constexpr uint16_t kErrValue = 15;
constexpr uint16_t kErrReference = 23;
constexpr uint16_t kErrName = 29;
constexpr uint16_t kErrNumber = 36;
constexpr uint16_t kErrNotAvailable = 42;

// Most operands one call takes.
constexpr int16_t kMaxOperands = 30;

// Rows of a sheet count from 0 to 16383, columns from 0 to 255.
constexpr uint16_t kLastRow = 16383;
constexpr uint8_t kLastColumn = 255;

// The host lays its records out on 2-byte boundaries, which makes the value
// record 10 bytes: an 8-byte value part, then the type. Where a pointer is
// 4 bytes that layout holds exactly; where it is 8, a pointer and a sheet id
// no longer fit 8 bytes and the record takes the compiler's natural layout.
#if UINTPTR_MAX == 0xFFFFFFFFu
#define SHEET_RECORD_PACKED 1
#pragma pack(push, 2)
#endif

// One rectangular area: first and last row, first and last column, from 0.
struct RecordArea {
    uint16_t firstRow;
    uint16_t lastRow;
    uint8_t firstColumn;
    uint8_t lastColumn;
};

// A counted list of areas; `count` areas follow, of which one is declared.
struct RecordAreaList {
    uint16_t count;
    RecordArea areas[1];
};

// The value record. Only the part of `value` that the type names counts.
struct ValueRecord {
    union {
        double number;      // kTypeNum
        uint8_t *text;      // kTypeStr: length byte, then the text
        uint16_t boolean;   // kTypeBool: 0 or 1
        uint16_t error;     // kTypeErr
        int16_t integer;    // kTypeInt
        struct {            // kTypeSRef: one area on the current sheet
            uint16_t count; // 1
            RecordArea area;
        } localRef;
        struct { // kTypeRef: areas on a sheet named by its id
            RecordAreaList *areas;
            uint32_t sheetId;
        } sheetRef;
    } value;
    uint16_t type;
};

#ifdef SHEET_RECORD_PACKED
#pragma pack(pop)
static_assert(sizeof(ValueRecord) == 10, "the host's value record is 10 bytes");
#endif

} // namespace sheet
