// The host's call library: the two entries through which an add-in calls
// the current host.
#include "sheet/call_library.h"
#include "sheet/host.h"

#include <cstdarg>

namespace {

int16_t Fail(sheet::ValueRecord *result)
{
    if (result != nullptr) {
        result->type = sheet::kTypeErr;
        result->value.error = sheet::kErrValue;
    }
    return sheet::kRetFailed;
}

} // namespace

extern "C" int16_t Excel4v(uint16_t function, sheet::ValueRecord *result, int16_t count,
                           sheet::ValueRecord *operands[])
{
    sheet::Host *host = sheet::Host::Current();
    // Outside a host's call no host is there to answer.
    if (host == nullptr) {
        return Fail(result);
    }
    return host->Call(function, result, count, operands);
}

extern "C" int16_t Excel4(uint16_t function, sheet::ValueRecord *result, int count, ...)
{
    sheet::ValueRecord *operands[sheet::kMaxOperands] = {};
    bool readable = count >= 0 && count <= sheet::kMaxOperands;
    if (readable) {
        va_list list;
        va_start(list, count);
        for (int i = 0; i < count; i++) {
            operands[i] = va_arg(list, sheet::ValueRecord *);
        }
        va_end(list);
    }
    // A count the host refuses travels on unread, to be answered as such;
    // one beyond 16 bits is refused as a count all the same.
    int16_t passed = readable ? static_cast<int16_t>(count) : int16_t{-1};
    return Excel4v(function, result, passed, readable ? operands : nullptr);
}
