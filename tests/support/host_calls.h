// The host's call log in the short form tests compare against:
// "xlcZoom(Int(400))", without results and return codes.
#pragma once

#include "sheet/host.h"

#include <string>
#include <vector>

// The calls since the last look, oldest first; the log is cleared.
std::vector<std::string> TakeHostCalls(sheet::Host &host);
