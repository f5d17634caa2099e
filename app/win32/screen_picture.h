// A picture of the screen as the platform draws it, saved as a PNG file:
// for the documentation's pictures of Wine's dialogs.
#pragma once

#include <string>

namespace sheethost_win32 {

// Answers an empty text, or what went wrong.
std::string SaveScreenPicture(const std::string &path);

} // namespace sheethost_win32
