// The platform's own wording of an error code, without its closing period
// and line end: "Access is denied".
#pragma once

#include <windows.h>

#include <string>

namespace sheethost {

std::string SystemMessage(DWORD error);

} // namespace sheethost
