// The script runner: its lines read from the text, and run one at a time
// at the top level or for a modal loop that waits for input.
#include "script_runner.h"

#include "script_verbs.h"

#include "code_page.h"
#include "regular_file.h"

#include <ostream>
#include <sstream>
#include <string_view>

namespace script {

using sheethost::FileTextAsUtf8;
using sheethost::PositionOf;

std::vector<Line> ParseLines(const std::string &text)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    std::string raw;
    for (size_t number = 1; std::getline(in, raw); ++number) {
        if (!raw.empty() && raw.back() == '\r') {
            raw.pop_back();
        }
        Line line;
        line.number = number;
        // Looked at before a comment is skipped, or a whole file of such
        // lines that starts with one would run as nothing at all.
        if (raw.find('\r') != std::string::npos) {
            line.strayCarriageReturn = true;
            lines.push_back(std::move(line));
            continue;
        }
        size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#') {
            continue;
        }
        if (raw.size() > kMaxLineBytes) {
            line.overlong = true;
            line.rest = raw.substr(start, kQuotedStartBytes);
            lines.push_back(std::move(line));
            continue;
        }
        std::istringstream words(raw.substr(start));
        words >> line.verb;
        size_t after = start + line.verb.size();
        line.rest = after < raw.size() ? raw.substr(after + 1) : "";
        line.restColumn = PositionOf(raw, after + 1).column;
        for (std::string word; words >> word;) {
            line.words.push_back(word);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::string> ReadScriptFile(const std::filesystem::path &path, std::string &error)
{
    auto read = sheethost::ReadRegularFile(path, kMaxScriptBytes, "the largest script");
    if (auto *refusal = std::get_if<sheethost::FileRefusal>(&read)) {
        error = "script " + path.string() + ": " + refusal->reason;
        return std::nullopt;
    }
    // Moves the text out of the variant, which spares a copy of up to kMaxScriptBytes.
    return std::move(std::get<std::string>(read));
}

// lines_ is filled here and not changed afterwards, so the references to a Line that Run and
// Continue hold stay valid while nested calls advance next_. The driver and the stream are held by
// reference and must outlive the runner.
Runner::Runner(const std::string &text, Driver &driver, std::ostream &out)
    : lines_(ParseLines(FileTextAsUtf8(text))), driver_(driver), out_(out)
{
}

Instance &Runner::Target()
{
    // The second instance can close between two lines, so this is checked on each call. Once back
    // at 1, the target stays there until another `instance 2`.
    if (target_ == 2 && !driver_.SecondInstanceOpen()) {
        target_ = 1;
    }
    return target_ == 1 ? driver_.FirstInstance() : driver_.SecondInstance();
}

std::optional<std::string> Runner::Run()
{
    while (!failure_ && next_ < lines_.size()) {
        Execute(lines_[next_++]);
        RunAgainIfWaiting();
        // Input given at the top level goes in at once; it may start a
        // command whose loop reads the following lines.
        if (!failure_) {
            driver_.Settle();
        }
    }
    // Menus in use on another task's thread wait there, not here.
    if (!failure_ && driver_.Menus()) {
        failure_ = EndedWhileWaiting();
    }
    return failure_;
}

std::string Runner::EndedWhileWaiting()
{
    // The menus' loop is the innermost: no dialog's goes on under it.
    std::optional<ShownMenus> menus = driver_.Menus();
    return "script:END: the script ended while " +
           (menus ? "the menus of " + Quoted(menus->window) + " wait"
                  : Quoted(driver_.WaitingDialog().value_or("")) + " waits") +
           " for input";
}

bool Runner::Continue()
{
    return Continue(true);
}

bool Runner::ContinueHolding()
{
    return Continue(false);
}

bool Runner::Continue(bool endFails)
{
    while (!failure_) {
        if (next_ >= lines_.size()) {
            if (!endFails) {
                break;
            }
            failure_ = EndedWhileWaiting();
            break;
        }
        const Line &line = lines_[next_++];
        Execute(line);
        const Verb *verb = FindVerb(line.verb);
        // A line that waits on gives the loop its turn, as input does.
        const bool waits = RunAgainIfWaiting();
        if (!failure_ && ((verb != nullptr && verb->input) || waits || driver_.LineHandedOn())) {
            return true;
        }
    }
    return false;
}

bool Runner::RunAgainIfWaiting()
{
    if (!again_) {
        return false;
    }
    again_ = false;
    --next_;
    return true;
}

void Runner::Execute(const Line &line)
{
    // Lines performed inside this one set lastLine_ too, and it is not set back when they return.
    lastLine_ = line.number;
    // ScriptError does not derive from std::exception, so it needs a handler of its own. The
    // second one takes what the standard library or a driver throws.
    try {
        Perform(line);
    } catch (const ScriptError &error) {
        failure_ = "script:" + std::to_string(line.number) + ": " + error.message;
    } catch (const std::exception &error) {
        failure_ = "script:" + std::to_string(line.number) + ": " + error.what();
    }
}

void Runner::Perform(const Line &line)
{
    if (line.strayCarriageReturn) {
        throw ScriptError{"the line holds a carriage return before its end: lines end in LF or "
                          "CR LF, not in CR alone"};
    }
    if (line.overlong) {
        throw ScriptError{"the line is longer than " + std::to_string(kMaxLineBytes) +
                          " bytes: it starts " + Quoted(line.rest) + "..."};
    }
    const Verb *verb = FindVerb(line.verb);
    if (verb == nullptr) {
        throw ScriptError{"unknown verb \"" + line.verb + "\""};
    }
    const bool fits = verb->mostWords == kRestOfLine ? !line.rest.empty()
                                                     : line.words.size() >= verb->fewestWords &&
                                                           (verb->mostWords == kAnyWords ||
                                                            line.words.size() <= verb->mostWords);
    if (!fits) {
        throw ScriptError{"usage: " + std::string(verb->usage)};
    }
    verb->perform(*this, line);
}

} // namespace script
