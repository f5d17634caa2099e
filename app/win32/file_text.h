// What is left of a file the platform opened, read whole.
#pragma once

#include <windows.h>

#include <string>

namespace sheethost_win32 {

std::string ReadToEnd(HANDLE file);

} // namespace sheethost_win32
