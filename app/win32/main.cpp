// sheethost.exe: the host program on Win32. It loads the add-in's DLL with
// LoadLibrary into host instances with real main windows, and either
// serves a person at those windows or runs a script (docs/script.md) with
// the same options, output and exit codes as sheethost --script.
#include "script_driver.h"
#include "settings_folder.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr char kUsage[] =
    "usage: sheethost.exe [--script FILE] [--windows-dir DIR] [--csv FILE] [--module PATH]\n"
    "  --script FILE       run a script instead of serving the windows\n"
    "  --windows-dir DIR   the Windows directory, where KORVI5.INI lives\n"
    "                      (default: the platform's own)\n"
    "  --csv FILE          open a CSV file as the sheet instead of the sample\n"
    "  --module PATH       the add-in module (default: tavixl.xll beside the program)\n";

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
    sheethost_win32::Options options;
    options.modulePath = BesideProgram("tavixl.xll");
    std::optional<std::string> script;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help") {
            std::cout << kUsage;
            return 0;
        }
        if (i + 1 >= argc) {
            std::cerr << "sheethost: " << arg << " needs a value\n" << kUsage;
            return 1;
        }
        std::string value = argv[++i];
        if (arg == "--script") {
            script = value;
        } else if (arg == "--windows-dir") {
            options.windowsDirectory = value;
        } else if (arg == "--csv") {
            options.csvFile = value;
        } else if (arg == "--module") {
            options.modulePath = value;
        } else {
            std::cerr << "sheethost: unknown option " << arg << '\n' << kUsage;
            return 1;
        }
    }
    std::string text;
    if (script) {
        std::string error;
        std::optional<std::string> read = script::ReadScriptFile(*script, error);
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
    if (auto problem = sheethost::SettingsFolderProblem(driver.SettingsFolder())) {
        std::cerr << "sheethost: " << *problem << '\n';
    }
    return script ? driver.RunScript(text, std::cout, std::cerr) : driver.RunInteractive();
}
