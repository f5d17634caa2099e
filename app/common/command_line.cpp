// The command line of both host programs, read through one table of
// options that also writes the help text.
#include "command_line.h"

#include <algorithm>
#include <ostream>

namespace sheethost {
namespace {

// Where an option means something: on both programs in either mode, or
// only to sheethost serving the page.
enum class Scope { Everywhere, Page };

// One row drives both the parser and the help text, so an option added to the table is read and
// documented together. The parser tells rows apart by their empty fields: no valueName means a
// flag that asks for help, and a valueName with a null text means the port, which is a number
// rather than a string.
struct Option {
    std::string_view name;
    std::string_view valueName; // empty: the option takes no value
    Scope scope;
    std::optional<std::string> CommandLine::*text; // the field of a text value
    std::string_view description; // lines after the first indented as the help text shows them
};

constexpr std::string_view kHelpName = "--help";
constexpr std::string_view kHelpAlias = "-h";

// The order here is the order of the help text within each scope. A new option with a text value
// needs only its field in CommandLine and a row here; a new flag, or a second numeric option, also
// needs a branch of its own in ParseCommandLine, which would otherwise take it for --help or
// --port.
constexpr Option kOptions[] = {
    {"--script", "FILE", Scope::Everywhere, &CommandLine::script,
     "run a script instead of serving the page or the windows;\n"
     "its output goes to standard output (docs/script.md)"},
    {"--windows-dir", "DIR", Scope::Everywhere, &CommandLine::windowsDirectory,
     "the Windows directory, where KORVI5.INI lives (default:\n"
     "sheethost's $XDG_CONFIG_HOME/tavixl or ~/.config/tavixl,\n"
     "sheethost.exe's the platform's own)"},
    {"--csv", "FILE", Scope::Everywhere, &CommandLine::csvFile,
     "a CSV file to open as the sheet, UTF-8 or Windows-1252\n"
     "(default: a sample workbook)"},
    {"--module", "PATH", Scope::Everywhere, &CommandLine::modulePath,
     "the add-in module to load (default: sheethost's the one\n"
     "the build made, sheethost.exe's tavixl.xll beside it)"},
    {kHelpName, "", Scope::Everywhere, nullptr, "show this text (also -h)"},
    {"--port", "N", Scope::Page, nullptr,
     "the port to serve the page on\n"
     "(default 8470, or the next free one up to 8479;\n"
     "0: any free port)"},
    {"--listen", "ADDRESS", Scope::Page, &CommandLine::listenAddress,
     "the address to listen on\n"
     "(default 127.0.0.1, this machine only)"},
    {"--web-dir", "DIR", Scope::Page, &CommandLine::webDirectory,
     "the page's files (default: the source tree's web/)"},
    {"--css-dir", "DIR", Scope::Page, &CommandLine::cssDirectory,
     "98.css's dist folder (default: node_modules/98.css/dist)"},
};

// The column where the help text's descriptions start.
constexpr size_t kDescriptionColumn = 22;

// The match is on the whole name and case-sensitive, so a shortened "--mod" finds nothing. "-h" is
// turned into "--help" first, which spares the alias a row and keeps it out of the option column.
// The pointer leads into the constant table and never dangles; null means no such option.
const Option *FindOption(std::string_view name)
{
    if (name == kHelpAlias) {
        name = kHelpName;
    }
    const auto found = std::find_if(std::begin(kOptions), std::end(kOptions),
                                    [name](const Option &option) { return option.name == name; });
    return found == std::end(kOptions) ? nullptr : found;
}

// Digits alone, so that " 80", "+80" and "80x" are refused as the typo they may be.
std::optional<int> ParsePort(std::string_view text)
{
    constexpr int kMaxPort = 65535;
    // Five digits at most keep the sum below within an int: the largest that gets through is
    // 99999, which the range check then refuses. Leading zeros count towards the five, so "00080"
    // is 80 and "000080" is refused.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int port = 0;
    for (const char c : text) {
        port = port * 10 + (c - '0');
    }
    if (port > kMaxPort) {
        return std::nullopt;
    }
    return port;
}

std::string Quoted(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}

// An option written as "--port=80", which neither program reads: the value
// goes in the next argument.
std::optional<UsageError> JoinedValue(std::string_view argument)
{
    const size_t equals = argument.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const Option *option = FindOption(argument.substr(0, equals));
    // A flag has no value to move to the next argument, so "--help=x" gets no such advice and ends
    // up as an unknown option.
    if (option == nullptr || option->valueName.empty()) {
        return std::nullopt;
    }
    // "--port=80" yields "--port=80 is not an option: write --port 80". The text is split at the
    // first equals sign, so a value that holds another one is shown whole.
    return UsageError{std::string(argument) + " is not an option: write " +
                      std::string(option->name) + " " + std::string(argument.substr(equals + 1))};
}

// The wording follows the program alone. For sheethost it blames --script, so a caller may use it
// there only once the line is known to hold both --script and a page option.
UsageError MeansNothing(HostProgram program, const Option &option)
{
    const std::string name(option.name);
    return UsageError{program == HostProgram::SheethostExe
                          ? name + " means nothing to sheethost.exe, which serves no page"
                          : name + " means nothing with --script: a script serves no page"};
}

std::string MakeHelpText()
{
    std::string text =
        "usage: sheethost [options]      serve the page, or run a script\n"
        "       sheethost.exe [options]  serve its windows on Win32, or run a script\n"
        "Both programs, either way:\n";
    auto add = [&text](Scope scope) {
        for (const Option &option : kOptions) {
            if (option.scope != scope) {
                continue;
            }
            std::string head = "  " + std::string(option.name);
            if (!option.valueName.empty()) {
                head += " " + std::string(option.valueName);
            }
            // Pads the head to the description column but leaves at least one space after it. "
            // --port N" has 10 characters and gets 12 spaces; a head of 22 or more would push its
            // own description right rather than run into it.
            head.resize(std::max(kDescriptionColumn, head.size() + 1), ' ');
            text += head;
            for (const char c : option.description) {
                text += c;
                // The table's descriptions hold bare line feeds, so each continuation line is
                // indented here to stand under the first.
                if (c == '\n') {
                    text += std::string(kDescriptionColumn, ' ');
                }
            }
            text += '\n';
        }
    };
    add(Scope::Everywhere);
    text += "sheethost serving the page only (not with --script; sheethost.exe serves none):\n";
    add(Scope::Page);
    return text;
}

} // namespace

std::variant<CommandLine, UsageError> ParseCommandLine(HostProgram program,
                                                       const std::vector<std::string> &arguments)
{
    CommandLine line;
    const Option *pageOption = nullptr; // the first one given, refused with --script
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        const Option *option = FindOption(argument);
        if (option == nullptr) {
            // Tried before the general refusal, because "--port=80" also starts with a dash and
            // would otherwise be reported only as unknown.
            if (std::optional<UsageError> joined = JoinedValue(argument)) {
                return *joined;
            }
            if (argument.starts_with("-")) {
                return UsageError{"unknown option " + argument};
            }
            return UsageError{"unexpected argument " + Quoted(argument)};
        }
        if (option->scope == Scope::Page) {
            if (program == HostProgram::SheethostExe) {
                return MeansNothing(program, *option);
            }
            // Only remembered for now, since --script may still follow it on the line. The first
            // page option is kept so that the message names the one the user wrote first.
            pageOption = pageOption ? pageOption : option;
        }
        // Reading goes on after --help, so a mistake later on the line is still reported instead
        // of the help text being shown.
        if (option->valueName.empty()) {
            line.help = true;
            continue;
        }
        const std::string name(option->name);
        if (i + 1 >= arguments.size()) {
            return UsageError{name + " needs a value"};
        }
        // Steps past the value, so the loop never looks at it as an option: "--script --help"
        // names a script called "--help" and asks for no help.
        const std::string &value = arguments[++i];
        if (value.empty()) {
            return UsageError{name + " has an empty value"};
        }
        if (option->text != nullptr) {
            // A row with a value but no text field can only be --port, so its value must parse as
            // one.
            line.*(option->text) = value;
        } else if (const std::optional<int> port = ParsePort(value)) {
            line.port = *port;
        } else {
            return UsageError{name + " takes a number from 0 to 65535, not " + Quoted(value)};
        }
    }
    // Checked after the loop so that the order of the two options does not matter. Any mistake
    // found while reading is therefore reported ahead of this one.
    if (line.script && pageOption) {
        return MeansNothing(program, *pageOption);
    }
    return line;
}

std::string_view HelpText()
{
    // Built on the first call and kept for the rest of the run, which is what lets the function
    // hand out a view of it.
    static const std::string text = MakeHelpText();
    return text;
}

void WriteUsageError(std::ostream &err, const UsageError &error)
{
    err << "sheethost: " << error.reason << "; --help lists the options\n";
}

std::variant<CommandLine, int> ReadCommandLine(HostProgram program, int argc, char **argv,
                                               std::ostream &out, std::ostream &err)
{
    // Skips the program's name, so argc must be at least 1. The arguments are copied into strings,
    // and the parsed line keeps nothing of argv.
    auto parsed = ParseCommandLine(program, std::vector<std::string>(argv + 1, argv + argc));
    if (auto *error = std::get_if<UsageError>(&parsed)) {
        WriteUsageError(err, *error);
        return kUsageExitCode;
    }
    CommandLine line = std::get<CommandLine>(parsed);
    // Help wins over everything else on a valid line: the caller gets exit code 0 and never sees
    // the other options.
    if (line.help) {
        out << HelpText();
        return 0;
    }
    return line;
}

} // namespace sheethost
