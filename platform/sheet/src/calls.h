// The functions the host serves, one handler each. A handler gets the
// operands already read and checked for form (values.h) and their count
// checked against the table of functions (sheet/functions.h); it checks
// their types and meaning, and only then changes the host and sets its
// answer, so that a call that fails leaves everything as it was.
#pragma once

#include "sheet/host.h"
#include "values.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sheet {

struct Calls {
    using Operands = std::vector<Value>;
    using Handler = int16_t (*)(Host &host, const Operands &operands, std::optional<Value> &answer);

    // The handler of a function the host serves, or null; xlFree, the one
    // call that changes its operands, is served by the host itself.
    static Handler Find(uint16_t function);

    // Operand i, or a missing value when the caller passed fewer.
    static const Value &At(const Operands &operands, size_t i);

    // The active window and the status bar.
    static int16_t GetWindow(Host &host, const Operands &operands, std::optional<Value> &answer);
    static int16_t Zoom(Host &host, const Operands &operands, std::optional<Value> &answer);
    static int16_t Selection(Host &host, const Operands &operands, std::optional<Value> &answer);
    static int16_t ActiveCell(Host &host, const Operands &operands, std::optional<Value> &answer);
    static int16_t Select(Host &host, const Operands &operands, std::optional<Value> &answer);
    static int16_t SelectLastCell(Host &host, const Operands &operands,
                                  std::optional<Value> &answer);
    static int16_t Message(Host &host, const Operands &operands, std::optional<Value> &answer);

    // Defined names and registered commands.
    static int16_t Register(Host &host, const Operands &operands, std::optional<Value> &answer);
    static int16_t SetName(Host &host, const Operands &operands, std::optional<Value> &answer);

    // The calls only an add-in can make.
    static int16_t Coerce(Host &host, const Operands &operands, std::optional<Value> &answer);
    static int16_t SheetId(Host &host, const Operands &operands, std::optional<Value> &answer);
    static int16_t GetHwnd(Host &host, const Operands &operands, std::optional<Value> &answer);
    static int16_t GetName(Host &host, const Operands &operands, std::optional<Value> &answer);
};

} // namespace sheet
