// settings-demo: loads the zoom settings from the Windows directory, confirms
// the zooms named on the command line as the zoom dialog would, and shows
// the record and the settings file after each step.
#include "settings/settings_file.h"
#include "settings/zoom_settings.h"

#include <win16/profile.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Both callers share one text: --help sends it to standard output and exits with 0, a refused zoom
// sends it to standard error and exits with 2.
void PrintUsage(std::ostream &out)
{
    out << "usage: settings-demo [--windows-dir DIR] [ZOOM...]\n"
           "\n"
           "Loads the zoom settings from KORVI5.INI in the Windows directory (default: "
        << win16::DefaultWindowsDirectory().string()
        << "),\nthen records and saves each ZOOM (a percentage) as a confirmed zoom.\n";
}

void PrintRecord()
{
    const ZoomSettings &s = liveSettings;
    std::cout << "  slider range " << s.sliderMin << "% to " << s.sliderMax << "%, keeps "
              << s.previousCount << " previous settings\n  previous:";
    for (int16_t value : s.previous) {
        std::cout << ' ' << value;
    }
    std::cout << "\n  fixed:   ";
    for (int16_t value : s.fixed) {
        std::cout << ' ' << value;
    }
    std::cout << '\n';
}

void PrintFile(const std::filesystem::path &path)
{
    // Binary mode leaves the line ends as they are stored, so the carriage return of a CR LF pair
    // is cut by hand below; otherwise it would be printed with the line.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cout << "  (" << path.string() << " does not exist yet)\n";
        return;
    }
    std::cout << "  " << path.string() << ":\n";
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::cout << "    " << line << '\n';
    }
}

} // namespace

int main(int argc, char **argv)
{
    int first = 1;
    // Options come first: the loop stops at the first argument it does not know, and the rest are
    // taken as zooms. A --windows-dir with no directory after it also ends up there and is refused
    // as a zoom.
    for (; first < argc; first++) {
        std::string_view arg = argv[first];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
        if (arg == "--windows-dir" && first + 1 < argc) {
            win16::SetWindowsDirectory(argv[++first]);
        } else {
            break;
        }
    }
    // Asked for only after the options, because --windows-dir sets the directory in use.
    std::filesystem::path file = win16::ProfilePath(ZOOM_PROFILE_FILE);

    LoadSettings();
    std::cout << "Loaded:\n";
    PrintRecord();
    PrintFile(file);
    for (int i = first; i < argc; i++) {
        char *end = nullptr;
        long zoom = std::strtol(argv[i], &end, 10);
        // Text without digits leaves end at its start, and trailing text leaves it short of the
        // terminator, so "150%" is refused. The range is tested on the long, before the cast to
        // int16_t. Zooms confirmed earlier on the same command line stay saved.
        if (end == argv[i] || *end != '\0' || zoom < liveSettings.sliderMin ||
            zoom > liveSettings.sliderMax) {
            std::cerr << "settings-demo: \"" << argv[i] << "\" is not a zoom between "
                      << liveSettings.sliderMin << " and " << liveSettings.sliderMax << "\n";
            PrintUsage(std::cerr);
            return 2;
        }
        liveSettings.current = static_cast<int16_t>(zoom);
        RememberZoom(liveSettings.current);
        SaveSettings();
        std::cout << "\nConfirmed " << zoom << "%:\n";
        PrintRecord();
        PrintFile(file);
    }
    return 0;
}
