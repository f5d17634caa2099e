/*
 * Turns each logged host call into text, then empties the log.
 */
#include "support/host_calls.h"

std::vector<std::string> TakeHostCalls(sheet::Host &host)
{
    std::vector<std::string> calls;
    for (const sheet::CallRecord &call : host.Log()) {
        std::string text = sheet::FunctionName(call.function) + "(";
        for (size_t i = 0; i < call.operands.size(); i++) {
            // The separator precedes all operands but the first: "f(a, b)".
            text += (i ? ", " : "") + call.operands[i];
        }
        calls.push_back(text + ")");
    }
    host.ClearLog();
    return calls;
}
