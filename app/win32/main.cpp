// sheethost.exe: the host program on Win32. It loads the add-in's DLL with
// LoadLibrary into host instances with real main windows, and either
// serves a person at those windows or runs a script (docs/script.md) with
// the same options, output and exit codes as sheethost --script.
#include "command_line.h"
#include "script_driver.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace {

std::string BesideProgram(const char *name)
{
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder = path;
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

} // namespace

int main(int argc, char **argv)
{
    // Lines end as sheethost's do, with LF alone, not as a console's text mode writes them.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    auto read = sheethost::ReadCommandLine(sheethost::HostProgram::SheethostExe, argc, argv,
                                           std::cout, std::cerr);
    if (const int *exitCode = std::get_if<int>(&read)) {
        return *exitCode;
    }
    const sheethost::CommandLine &line = std::get<sheethost::CommandLine>(read);
    sheethost_win32::Options options;
    options.modulePath = line.modulePath.value_or(BesideProgram("tavixl.xll"));
    options.windowsDirectory = line.windowsDirectory.value_or("");
    options.csvFile = line.csvFile;
    std::string text;
    if (line.script) {
        std::string error;
        std::optional<std::string> read = script::ReadScriptFile(*line.script, error);
        if (!read) {
            std::cerr << "sheethost: " << error << '\n';
            return 1;
        }
        text = std::move(*read);
    }
    sheethost_win32::Win32Driver driver;
    std::string error = driver.Start(options);
    if (!error.empty()) {
        std::cerr << "sheethost: " << error << '\n';
        return 1;
    }
    if (const auto &problem = driver.SettingsProblem()) {
        std::cerr << "sheethost: " << *problem << '\n';
    }
    return line.script ? driver.RunScript(text, std::cout, std::cerr) : driver.RunInteractive();
}
