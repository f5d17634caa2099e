// The host's codes under the names the stand-in uses: return
// codes of a call, error values, and the type of an empty cell.
#pragma once

#include "host/xlcall.h"

#include <cstdint>

namespace sheet {

// Return codes. They are bit values: callers of old tested them bit by bit.
constexpr int16_t kRetAbort = xlretAbort;
constexpr int16_t kRetInvalidFunction = xlretInvXlfn;
constexpr int16_t kRetInvalidCount = xlretInvCount;
constexpr int16_t kRetInvalidOperand = xlretInvXloper;
constexpr int16_t kRetFailed = xlretFailed;

// Error values, as a cell shows them: #NULL! #DIV/0! #VALUE! #REF! #NAME?
// #NUM! #N/A.
constexpr uint16_t kErrNull = 0;
constexpr uint16_t kErrDivideByZero = 7;
constexpr uint16_t kErrValue = 15;
constexpr uint16_t kErrReference = 23;
constexpr uint16_t kErrName = 29;
constexpr uint16_t kErrNumber = 36;
constexpr uint16_t kErrNotAvailable = 42;

constexpr uint16_t kTypeNil = xltypeNil;

// Most operands one call takes.
constexpr int16_t kMaxOperands = 30;

} // namespace sheet
