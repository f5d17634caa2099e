// Programmer errors (a bad handle, a message to a window that was never
// created), reported as every library of the platform reports them, so
// that a person and a test's death check read which call was misused.
#pragma once

namespace win16 {

// Prints "<library>: <text>" to the standard error and aborts.
[[noreturn]] void FailMisuse(const char *library, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

} // namespace win16
