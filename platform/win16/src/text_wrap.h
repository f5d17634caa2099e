// Text broken into lines, for the windows the platform lays out itself:
// message boxes and the help window.
#pragma once

#include <string>
#include <vector>

namespace win16::detail {

// Breaks text into lines of at most width characters: at line ends, else
// between words, else (a word longer than a line) inside the word. An empty
// paragraph between two line ends is an empty line.
std::vector<std::string> WrapText(const std::string &text, size_t width);

} // namespace win16::detail
