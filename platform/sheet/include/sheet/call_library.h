// The host's call library, its two entries as the host declares them. An
// add-in declares the same entries over its own value record; the two
// declarations cannot meet in one file, so only the host's side (the host,
// its program and its own tests) includes this one.
#pragma once

#include "sheet/call_interface.h"

#include <cstdint>

extern "C" {

// Calls host function `function` with `count` operands, writing its answer
// into *result unless result is null. Answers a return code, kRetSuccess
// when the call worked.
int16_t Excel4(uint16_t function, sheet::ValueRecord *result, int count, ...);

// The same, with the operands as one array.
int16_t Excel4v(uint16_t function, sheet::ValueRecord *result, int16_t count,
                sheet::ValueRecord *operands[]);
}
