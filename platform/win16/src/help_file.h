// The help engine's files: found by name as the platform found them, and
// read topic by topic. A help file is text: a line "@N Title" begins the
// topic of context number N, the lines after it up to the next topic are
// its text, a blank line ends a paragraph, a line that begins with "- " is
// an item of a list, and a line that begins with ";" is a comment.
#pragma once

#include <win16.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace win16::detail {

struct HelpParagraph {
    bool item = false; // an item of a list
    std::string text;
};

struct HelpTopic {
    std::string title;
    std::vector<HelpParagraph> paragraphs;
};

// The file of that name, without regard to case: as given when it names a
// folder, else in the Windows directory, else beside a loaded module.
std::optional<std::filesystem::path> FindHelpFile(const std::string &name);

// The topic of the context number in the file; nothing when the file cannot
// be read or has no such topic.
std::optional<HelpTopic> ReadHelpTopic(const std::filesystem::path &file, DWORD context);

// A topic as the lines of a window columns characters wide: paragraphs
// apart by an empty line, list items with a dash and their lines indented.
std::vector<std::string> HelpLines(const HelpTopic &topic, size_t columns);

} // namespace win16::detail
