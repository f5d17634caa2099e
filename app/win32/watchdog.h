// The script's last resort against a platform that stops taking input: a
// thread of its own ends the program, naming the line, when the main
// thread has made no progress for a step's timeout. The driver marks each
// sign of progress: a modal loop that waits again, input given, a line run.
#pragma once

#include <cstddef>

namespace sheethost_win32 {

// Starts the watch; the time runs from now.
void StartWatchdog();
// The main thread goes on: the time runs from now again.
void Progress();
// The line the script is at, which a timeout names.
void AtLine(size_t line);

} // namespace sheethost_win32
