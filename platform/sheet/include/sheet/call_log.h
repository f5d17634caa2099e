// The host's log of calls, and the text form in which it shows them: one
// line per call, stable enough for a script to print and a test to compare.
#pragma once

#include "sheet/call_interface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sheet {

// One call as the log keeps it; operands (as they were when the call began)
// and result (as the call left it) in the text form of FormatValue.
struct CallRecord {
    uint16_t function = 0;
    std::vector<std::string> operands;
    std::string result; // empty when the caller passed no result record, and for xlFree
    int16_t code = 0;
    // The type the caller's result record held as the call began; nothing
    // when it passed none. A command's caller gives a fresh missing value.
    std::optional<uint16_t> resultGiven;
};

// "xlcZoom", "xlfGetWindow", ... or the number in hex ("0x4001") for a code
// the host does not serve.
std::string FunctionName(uint16_t function);

// A value as text: Num(99.9), Str("text"), Bool(TRUE), Err(15), Int(25),
// Missing, Nil, SRef(R1C1:R3C2), Ref(1, R1C1:R3C2 R5C1), with rows and
// columns counted from 1 as a person reads them. Numbers are written in the
// shortest form that reads back the same; in a text, a quote, a backslash
// and a control character are escaped as in C (\", \\, \x0A). A null
// pointer is "null", in a Str or Ref too ("Str(null)", "Ref(1, null)"); an
// empty area list is "Ref(1, empty)"; an SRef whose count is not 1 shows it
// ("SRef[2](R1C1)"); a type the host does not know is "Type(0x1234)".
std::string FormatValue(const ValueRecord *value);

// "xlcZoom(Int(400)) -> Bool(TRUE) = 0"; without " -> ..." when the record
// has no result.
std::string FormatCall(const CallRecord &call);

} // namespace sheet
