/*
 * Turns a help file's name and a context number into lines of text for a window. FindHelpFile
 * settles the path, ReadHelpTopic scans that file from the top into a title and paragraphs, and
 * HelpLines wraps those to a width. Nothing is kept between calls, so each request searches and
 * reads again. A failed step answers nothing, leaving the caller to word the message.
 */
#include "help_file.h"

#include "desktop_state.h"
#include "text_wrap.h"

#include <win16/file_reading.h>
#include <win16/profile.h>

#include <charconv>
#include <sstream>

namespace win16::detail {

namespace {

// The entry of folder whose name is name without regard to case.
std::optional<std::filesystem::path> FindIn(const std::filesystem::path &folder,
                                            const std::string &name)
{
    std::error_code error;
    // A folder that cannot be opened gives an end iterator, so it counts as empty. When several
    // names differ only in case, the first one the directory yields wins.
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        if (Lower(entry.path().filename().string()) == Lower(name) &&
            entry.is_regular_file(error)) {
            return entry.path();
        }
    }
    return std::nullopt;
}

// "@38 Zoom": the context number and the title; nothing for another line.
std::optional<std::pair<DWORD, std::string>> TopicStart(const std::string &line)
{
    if (line.empty() || line[0] != '@') {
        return std::nullopt;
    }
    DWORD context = 0;
    const char *end = line.data() + line.size();
    auto [stop, error] = std::from_chars(line.data() + 1, end, context);
    // "@38 Zoom" stops at the space and gives 38 and "Zoom"; "@38" alone gives an empty title.
    // "@38x", "@ 38" or a number too large for DWORD starts no topic, so the line is treated as
    // ordinary text.
    if (error != std::errc() || (stop != end && *stop != ' ')) {
        return std::nullopt;
    }
    return std::make_pair(context, std::string(stop == end ? stop : stop + 1, end));
}

} // namespace

std::optional<std::filesystem::path> FindHelpFile(const std::string &name)
{
    std::filesystem::path given(name);
    if (name.empty()) {
        return std::nullopt;
    }
    // A name with a folder is looked for there alone, with no fall back to the other places.
    if (given.has_parent_path()) {
        return FindIn(given.parent_path(), given.filename().string());
    }
    if (auto found = FindIn(WindowsDirectory(), name)) {
        return found;
    }
    for (const auto &[handle, instance] : TheDesktop().instances) {
        if (!instance.file.empty()) {
            if (auto found = FindIn(instance.file.parent_path(), name)) {
                return found;
            }
        }
    }
    return std::nullopt;
}

std::optional<HelpTopic> ReadHelpTopic(const std::filesystem::path &file, DWORD context)
{
    // Read as carefully as a profile file: never a pipe, a device or a
    // file beyond any sane size.
    ProfileFile read = LoadProfileFile(file);
    if (read.state != ProfileFile::State::Loaded) {
        return std::nullopt;
    }
    std::optional<HelpTopic> topic;
    bool inParagraph = false;
    std::istringstream lines(read.text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (auto start = TopicStart(line)) {
            // Any heading after the wanted one ends the topic, so of two topics with the same
            // number the first counts.
            if (topic) {
                break;
            }
            if (start->first == context) {
                topic = HelpTopic{start->second, {}};
                inParagraph = false;
            }
            continue;
        }
        // A comment line leaves inParagraph alone, so the text on either side of it still joins
        // into one paragraph.
        if (!topic || (!line.empty() && line[0] == ';')) {
            continue;
        }
        if (line.empty()) {
            inParagraph = false;
        } else if (line.rfind("- ", 0) == 0) {
            topic->paragraphs.push_back({true, line.substr(2)});
            inParagraph = true;
        } else if (inParagraph) {
            // "- Open" followed by "a file" becomes one item, "Open a file".
            topic->paragraphs.back().text += ' ' + line;
        } else {
            topic->paragraphs.push_back({false, line});
            inParagraph = true;
        }
    }
    return topic;
}

std::vector<std::string> HelpLines(const HelpTopic &topic, size_t columns)
{
    constexpr size_t kIndent = 2; // "- ", and the room under it
    std::vector<std::string> lines;
    for (size_t i = 0; i < topic.paragraphs.size(); i++) {
        const HelpParagraph &paragraph = topic.paragraphs[i];
        // Neighbouring items stay together; an empty line goes in only where a list begins or
        // ends, or between plain paragraphs.
        bool listGoesOn = paragraph.item && i > 0 && topic.paragraphs[i - 1].item;
        if (i > 0 && !listGoesOn) {
            lines.emplace_back();
        }
        if (!paragraph.item) {
            for (std::string &line : WrapText(paragraph.text, columns)) {
                lines.push_back(std::move(line));
            }
            continue;
        }
        // With 64 columns the text wraps at 62, leaving room for the prefix. columns must be more
        // than kIndent, since the unsigned difference would wrap round.
        std::vector<std::string> wrapped = WrapText(paragraph.text, columns - kIndent);
        for (size_t j = 0; j < wrapped.size(); j++) {
            lines.push_back((j == 0 ? "- " : "  ") + wrapped[j]);
        }
    }
    return lines;
}

} // namespace win16::detail
