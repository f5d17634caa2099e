// The command line of both host programs: one set of options, one help
// text and one set of messages, so that sheethost and sheethost.exe take
// and refuse a command line alike. Each program applies its own defaults
// to the options left out.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sheethost {

// Which program reads the command line: sheethost serves the page or runs
// a script; sheethost.exe serves its windows or runs a script.
enum class HostProgram { Sheethost, SheethostExe };

// What a command line asked for; an option left out is absent. Every
// field has its initializer, so that a line may be written naming only some.
struct CommandLine {
    bool help = false;
    std::optional<std::string> script{};
    std::optional<std::string> windowsDirectory{};
    std::optional<std::string> csvFile{};
    std::optional<std::string> modulePath{};
    // The page's server's options: sheethost only, and not with --script.
    std::optional<int> port{};
    std::optional<std::string> listenAddress{};
    std::optional<std::string> webDirectory{};
    std::optional<std::string> cssDirectory{};

    bool operator==(const CommandLine &) const = default;
};

// Why a command line was refused, worded to follow "sheethost: "
// ("unknown option --bogus").
struct UsageError {
    std::string reason;

    bool operator==(const UsageError &) const = default;
};

// The exit code of a refused command line, on both programs and in either mode.
inline constexpr int kUsageExitCode = 2;

// Reads the arguments that follow the program's name, left to right: each
// option takes the argument after it as its value, whatever it looks like,
// and one given twice keeps its last value. The first thing wrong is the
// answer: an unknown option or a bare argument, a missing or empty value,
// a port that is no number from 0 to 65535, or an option that means
// nothing to the program (or, on sheethost, with --script). --help and -h
// ask for the help text, once the rest of the line is right.
std::variant<CommandLine, UsageError> ParseCommandLine(HostProgram program,
                                                       const std::vector<std::string> &arguments);

// Every option with its value, what it does and its defaults on each
// program: what --help shows.
std::string_view HelpText();

// Writes the refusal as both programs say it, "sheethost: REASON; --help
// lists the options", as one line.
void WriteUsageError(std::ostream &err, const UsageError &error);

// What a program's main does with its arguments (argv[1] on): the parsed
// line to run with, or, once it has written the help text to out or the
// refusal to err, the exit code to end with (0 after --help).
std::variant<CommandLine, int> ReadCommandLine(HostProgram program, int argc, char **argv,
                                               std::ostream &out, std::ostream &err);

} // namespace sheethost
