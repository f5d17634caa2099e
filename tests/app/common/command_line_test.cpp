// The host programs' one command line: what each program makes of a line,
// its refusals word for word, and the help text that lists the options.
#include "command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace sheethost {

// Failures show the fields, not the bytes.
void PrintTo(const CommandLine &line, std::ostream *out)
{
    // Prints a field only when it is set. The test is for presence and not for the value, so a
    // port of 0 still prints as port=0, and an unset port prints nothing.
    auto field = [out](const char *name, const auto &value) {
        if (value) {
            *out << " " << name << "=" << *value;
        }
    };
    *out << "{" << (line.help ? " help" : "");
    field("script", line.script);
    field("windowsDirectory", line.windowsDirectory);
    field("csvFile", line.csvFile);
    field("modulePath", line.modulePath);
    field("port", line.port);
    field("listenAddress", line.listenAddress);
    field("webDirectory", line.webDirectory);
    field("cssDirectory", line.cssDirectory);
    *out << " }";
}

// GoogleTest finds both PrintTo functions by argument-dependent lookup, so they have to stay in
// the namespace of the types they print. It also uses them for the alternative held by a Parsed.
void PrintTo(const UsageError &error, std::ostream *out)
{
    *out << "refused: " << error.reason;
}

} // namespace sheethost

namespace {

using sheethost::CommandLine;
using sheethost::HostProgram;
using sheethost::UsageError;
using Parsed = std::variant<CommandLine, UsageError>;

// Quotes each argument, so that an empty one or one with spaces can be told apart in a failure:
// --csv and an empty value give "--csv" "". A line without arguments gives empty text.
std::string Joined(const std::vector<std::string> &arguments)
{
    std::string text;
    for (const std::string &argument : arguments) {
        text += " \"" + argument + "\"";
    }
    return text;
}

// Each line with what sheethost makes of it and what sheethost.exe does,
// which is the same unless given apart.
struct Case {
    std::vector<std::string> arguments;
    Parsed sheethost;
    // Left out of a row, this stays empty and Check expects the first result from both programs.
    // The rows fill the struct by position, so the order of the fields matters.
    std::optional<Parsed> exe{};
};

// Runs one line through the parser twice, once for each program. EXPECT rather than ASSERT lets
// the second comparison run even when the first fails, and each failure prints its program and
// arguments.
void Check(const Case &c)
{
    EXPECT_EQ(sheethost::ParseCommandLine(HostProgram::Sheethost, c.arguments), c.sheethost)
        << "sheethost" << Joined(c.arguments);
    EXPECT_EQ(sheethost::ParseCommandLine(HostProgram::SheethostExe, c.arguments),
              c.exe.value_or(c.sheethost))
        << "sheethost.exe" << Joined(c.arguments);
}

UsageError Refused(std::string reason)
{
    return UsageError{std::move(reason)};
}

// The refusal expected when sheethost.exe is given an option of the page. The option passed in is
// the first such option on the line: with --port, --listen, --web-dir and --css-dir together, it
// is --port.
UsageError NotOnExe(const std::string &option)
{
    return Refused(option + " means nothing to sheethost.exe, which serves no page");
}

UsageError NotWithScript(const std::string &option)
{
    return Refused(option + " means nothing with --script: a script serves no page");
}

// Every expected CommandLine names only the fields its line sets; the rest keep their defaults,
// and an empty line has to equal a default CommandLine.
TEST(CommandLine, TakesEachProgramsOptionsWithTheirValues)
{
    const Case cases[] = {
        {{}, CommandLine{}},
        {{"--help"}, CommandLine{.help = true}},
        {{"-h"}, CommandLine{.help = true}},
        {{"--script", "a.script"}, CommandLine{.script = "a.script"}},
        {{"--script", "s", "--windows-dir", "w", "--csv", "c.csv", "--module", "m.xll"},
         CommandLine{
             .script = "s", .windowsDirectory = "w", .csvFile = "c.csv", .modulePath = "m.xll"}},
        {{"--csv", "c.csv", "--windows-dir", "dir with spaces"},
         CommandLine{.windowsDirectory = "dir with spaces", .csvFile = "c.csv"}},
        // A value is the next argument, whatever it looks like.
        {{"--script", "--csv"}, CommandLine{.script = "--csv"}},
        {{"--module", "-h"}, CommandLine{.modulePath = "-h"}},
        // The last of an option given twice counts.
        {{"--csv", "a.csv", "--csv", "b.csv"}, CommandLine{.csvFile = "b.csv"}},
        {{"--port", "0", "--listen", "0.0.0.0", "--web-dir", "web", "--css-dir", "css",
          "--windows-dir", "w"},
         CommandLine{.windowsDirectory = "w",
                     .port = 0,
                     .listenAddress = "0.0.0.0",
                     .webDirectory = "web",
                     .cssDirectory = "css"},
         NotOnExe("--port")},
        {{"--windows-dir", "w", "--listen", "::1"},
         CommandLine{.windowsDirectory = "w", .listenAddress = "::1"},
         NotOnExe("--listen")},
        {{"--help", "--css-dir", "css"},
         CommandLine{.help = true, .cssDirectory = "css"},
         NotOnExe("--css-dir")},
    };
    for (const Case &c : cases) {
        Check(c);
    }
}

// The rows sit on both sides of the limits: 65535 passes and 65536 does not, and leading zeros are
// taken, so 00080 is port 80. The row of twenty nines is past what a 64-bit integer holds, so a
// conversion that overflows must end in a refusal too.
TEST(CommandLine, TakesAPortFromZeroTo65535InDigitsAlone)
{
    const struct {
        std::string text;
        std::optional<int> port; // absent: refused
    } cases[] = {
        {"0", 0},      {"8470", 8470}, {"65535", 65535}, {"00080", 80},
        {"65536", {}}, {"99999", {}},  {"100000", {}},   {"-1", {}},
        {"+80", {}},   {" 80", {}},    {"80 ", {}},      {"80x", {}},
        {"0x50", {}},  {"1e3", {}},    {"eighty", {}},   {"99999999999999999999", {}},
    };
    for (const auto &c : cases) {
        const Parsed parsed =
            sheethost::ParseCommandLine(HostProgram::Sheethost, {"--port", c.text});
        // Both branches are wrapped in Parsed because a conditional expression needs one common
        // type, which CommandLine and UsageError do not share. The refusal quotes the text as
        // given, so the space in " 80" stays visible.
        const Parsed wanted =
            c.port
                ? Parsed(CommandLine{.port = c.port})
                : Parsed(Refused("--port takes a number from 0 to 65535, not \"" + c.text + "\""));
        EXPECT_EQ(parsed, wanted) << "--port \"" << c.text << "\"";
    }
}

// Arguments are judged from left to right, so an empty value for --module is named before the
// --bogus after it. For sheethost.exe a page option is refused before its value is looked at:
// --port with nothing after it is NotOnExe there, but "needs a value" for sheethost.
TEST(CommandLine, RefusesALineWithTheFirstThingWrongInIt)
{
    const Case cases[] = {
        {{"--bogus"}, Refused("unknown option --bogus")},
        {{"-x"}, Refused("unknown option -x")},
        {{"-"}, Refused("unknown option -")},
        {{"--Script", "s"}, Refused("unknown option --Script")},
        {{"--help=yes"}, Refused("unknown option --help=yes")},
        {{"book.csv"}, Refused("unexpected argument \"book.csv\"")},
        {{""}, Refused("unexpected argument \"\"")},
        {{"--script"}, Refused("--script needs a value")},
        {{"--csv", "c.csv", "--windows-dir"}, Refused("--windows-dir needs a value")},
        {{"--csv", ""}, Refused("--csv has an empty value")},
        {{"--module", "", "--bogus"}, Refused("--module has an empty value")},
        {{"--port", ""}, Refused("--port has an empty value"), NotOnExe("--port")},
        {{"--port"}, Refused("--port needs a value"), NotOnExe("--port")},
        {{"--csv=book.csv"}, Refused("--csv=book.csv is not an option: write --csv book.csv")},
        {{"--port=80"}, Refused("--port=80 is not an option: write --port 80")},
        // The help is shown only for a line that is right otherwise.
        {{"--help", "--bogus"}, Refused("unknown option --bogus")},
        {{"--bogus", "--help"}, Refused("unknown option --bogus")},
        {{"--help", "--script"}, Refused("--script needs a value")},
        {{"--help", "--port", "80"}, CommandLine{.help = true, .port = 80}, NotOnExe("--port")},
        // The first of two wrongs is the one named.
        {{"--bogus", "--script"}, Refused("unknown option --bogus")},
        {{"--web-dir", "w", "--bogus"}, Refused("unknown option --bogus"), NotOnExe("--web-dir")},
    };
    for (const Case &c : cases) {
        Check(c);
    }
}

// The clash can show only once both options are read, so each order is tried. With --css-dir,
// --script and --port on one line, the page option named is the first, --css-dir. For
// sheethost.exe the page option itself is the reason, with or without a script.
TEST(CommandLine, RefusesThePagesOptionsWithAScriptOnEitherSideOfIt)
{
    const Case cases[] = {
        {{"--script", "s", "--port", "0"}, NotWithScript("--port"), NotOnExe("--port")},
        {{"--listen", "::1", "--script", "s"}, NotWithScript("--listen"), NotOnExe("--listen")},
        {{"--script", "s", "--web-dir", "w"}, NotWithScript("--web-dir"), NotOnExe("--web-dir")},
        {{"--css-dir", "c", "--script", "s", "--port", "1"},
         NotWithScript("--css-dir"),
         NotOnExe("--css-dir")},
        // A wrong value is named before the option's use.
        {{"--script", "s", "--port", "x"},
         Refused("--port takes a number from 0 to 65535, not \"x\""),
         NotOnExe("--port")},
    };
    for (const Case &c : cases) {
        Check(c);
    }
}

TEST(CommandLine, IsRefusedInOneLineThatNamesTheHelp)
{
    std::ostringstream err;
    sheethost::WriteUsageError(err, Refused("unknown option --bogus"));
    EXPECT_EQ(err.str(), "sheethost: unknown option --bogus; --help lists the options\n");
    EXPECT_EQ(sheethost::kUsageExitCode, 2);
}

// What a main gets back: the line to run with, or the exit code once the
// help or the refusal is written where it belongs, and nothing elsewhere.
TEST(CommandLine, ReadingItGivesTheMainItsLineOrItsExitCode)
{
    struct Case {
        // Starts with the program's name, as a main's argv does, unlike the lists given to
        // ParseCommandLine.
        std::vector<std::string> arguments;
        std::optional<int> exitCode; // none: the line runs
        bool helpWritten;
        std::string error;
    };
    const Case cases[] = {
        {{"sheethost", "--csv", "a.csv"}, std::nullopt, false, ""},
        {{"sheethost", "--help"}, 0, true, ""},
        {{"sheethost", "--bogus"},
         2,
         false,
         "sheethost: unknown option --bogus; --help lists the options\n"},
        {{"sheethost", "--help", "--bogus"},
         2,
         false,
         "sheethost: unknown option --bogus; --help lists the options\n"},
    };
    for (const Case &c : cases) {
        // A copy, because argv needs writable characters and the case is const. The pointers lead
        // into these strings, so words must not grow or go away before the line is read.
        std::vector<std::string> words = c.arguments;
        std::vector<char *> argv;
        for (std::string &word : words) {
            argv.push_back(word.data());
        }
        std::ostringstream out;
        std::ostringstream err;
        auto read =
            sheethost::ReadCommandLine(sheethost::HostProgram::Sheethost,
                                       static_cast<int>(argv.size()), argv.data(), out, err);
        // Null when the result holds a CommandLine, which is how a line that runs is told from an
        // exit code, 0 included.
        const int *exitCode = std::get_if<int>(&read);
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(exitCode != nullptr ? std::optional<int>(*exitCode) : std::nullopt, c.exitCode);
        EXPECT_EQ(out.str(), c.helpWritten ? std::string(sheethost::HelpText()) : "");
        EXPECT_EQ(err.str(), c.error);
        if (exitCode == nullptr) {
            // Only the first case gets here, so its file name is written out; another case that
            // runs would need the same --csv value or a field of its own.
            EXPECT_EQ(std::get<sheethost::CommandLine>(read).csvFile, "a.csv");
        }
    }
}

// Each option the help text lists is one the parser takes, with a value
// when the help names one, and each line fits a terminal of 80 columns.
TEST(CommandLine, HelpTextListsWhatTheParserTakesWithinEightyColumns)
{
    std::istringstream help{std::string(sheethost::HelpText())};
    std::string row;
    while (std::getline(help, row)) {
        EXPECT_LE(row.size(), 80u) << row;
        if (!row.starts_with("  --")) {
            continue;
        }
        std::istringstream words(row);
        std::string option;
        std::string next;
        words >> option >> next;
        // A second word made only of capitals A to Z counts as the name of a value. An option with
        // nothing after it would count as well, since all_of is true of an empty range.
        const bool takesValue =
            std::all_of(next.begin(), next.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        if (takesValue) {
            // The value "1" suits each option here: it is a valid port and a text that is not
            // empty. This shows that the option is accepted with a value, and the next check that
            // it is refused without one.
            EXPECT_TRUE(std::holds_alternative<CommandLine>(
                sheethost::ParseCommandLine(HostProgram::Sheethost, {option, "1"})))
                << row;
            EXPECT_EQ(sheethost::ParseCommandLine(HostProgram::Sheethost, {option}),
                      Parsed(Refused(option + " needs a value")))
                << row;
        } else {
            // The expected result is the help, so --help is the one option that may be listed
            // without a value. A new option of that kind needs its own expectation here.
            EXPECT_EQ(sheethost::ParseCommandLine(HostProgram::Sheethost, {option}),
                      Parsed(CommandLine{.help = true}))
                << row;
        }
    }
    // The other direction: the loop above would pass on a help text with no option rows, so the
    // options are also looked for by name. A new option has to be added to this list by hand.
    for (const std::string option : {"--port", "--listen", "--windows-dir", "--csv", "--module",
                                     "--script", "--web-dir", "--css-dir", "--help"}) {
        // The newline and two spaces tie the match to the start of a row, and the space after the
        // name keeps a longer option from matching.
        EXPECT_NE(sheethost::HelpText().find("\n  " + option + " "), std::string_view::npos)
            << option;
    }
}

} // namespace
