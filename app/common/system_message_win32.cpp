/*
 * Turns a Windows error code into a phrase that fits inside a longer line, falling back on the
 * bare number when the system has no text for it.
 */
#include "system_message_win32.h"

namespace sheethost {

std::string SystemMessage(DWORD error)
{
    // Stays empty when the call fails, which leads to the fallback.
    char text[256] = "";
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                   text, sizeof text, nullptr);
    std::string message = text;
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(error) : message;
}

} // namespace sheethost
