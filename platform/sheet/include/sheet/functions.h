// The functions the host serves, in one table: each one's code, the name the
// log and a script know it by, and how many operands it takes. The log, the
// script language and the host's own serving of a call all read this table,
// so that a function is added or changed in one place.
#pragma once

#include "sheet/call_interface.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace sheet {

struct HostFunction {
    uint16_t code;
    std::string_view name;
    int16_t fewestOperands;
    int16_t mostOperands;
};

inline constexpr auto kFunctions = std::to_array<HostFunction>({
    {kFnFree, "xlFree", 0, kMaxOperands},
    {kFnCoerce, "xlCoerce", 1, 2},
    {kFnSheetId, "xlSheetId", 0, 1},
    {kFnGetHwnd, "xlGetHwnd", 0, 0},
    {kFnGetName, "xlGetName", 0, 0},
    {kFnSetName, "xlfSetName", 1, 2},
    {kFnActiveCell, "xlfActiveCell", 0, 0},
    {kFnSelection, "xlfSelection", 0, 0},
    {kFnRegister, "xlfRegister", 8, kMaxOperands},
    {kFnGetWindow, "xlfGetWindow", 1, 2},
    {kCmdSelectLastCell, "xlcSelectLastCell", 0, 0},
    {kCmdSelect, "xlcSelect", 0, 2},
    {kCmdMessage, "xlcMessage", 1, 2},
    {kCmdZoom, "xlcZoom", 0, 1},
});

// The function with this code, or null when the host serves none.
constexpr const HostFunction *FindFunction(uint16_t code)
{
    for (const HostFunction &function : kFunctions) {
        if (function.code == code) {
            return &function;
        }
    }
    return nullptr;
}

} // namespace sheet
