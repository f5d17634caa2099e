// The script mode: `sheethost --script FILE` runs the machine without a
// browser, a line of the script at a time (docs/script.md). Lines that give
// input while a dialog waits feed that dialog's modal loop; the others act
// on the host or print what it shows.
#pragma once

#include "machine/machine.h"

#include <filesystem>
#include <iosfwd>
#include <string>

namespace sheethost {

// Answers 0 when every line ran, 2 for a script error (written to err as
// "script:LINE: message", or "script:END: ..." when the script ends while a
// dialog waits), 1 when the machine could not start.
int RunScript(const std::filesystem::path &script, const MachineOptions &options, std::ostream &out,
              std::ostream &err);

// The same with the script's text.
int RunScriptText(const std::string &text, const MachineOptions &options, std::ostream &out,
                  std::ostream &err);

} // namespace sheethost
