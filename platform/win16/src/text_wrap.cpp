// Text broken into the lines a window of the platform's dialog font shows.
#include "text_wrap.h"

namespace win16::detail {

std::vector<std::string> WrapText(const std::string &text, size_t width)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // The body runs at least once, so an empty text still gives one empty line.
    do {
        size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? end : end - start);
        // Going one past the end stops the loop. A text ending in a line end leaves start equal to
        // its size, so one last empty line follows.
        start = end == std::string::npos ? text.size() + 1 : end + 1;
        std::string line;
        size_t position = 0;
        while (position < paragraph.size()) {
            size_t space = paragraph.find(' ', position);
            std::string word = paragraph.substr(
                position, space == std::string::npos ? std::string::npos : space - position);
            position = space == std::string::npos ? paragraph.size() : space + 1;
            // With width 10, a word of 25 characters gives two full lines, and its last 5
            // characters go on as an ordinary word.
            while (word.size() > width) {
                if (!line.empty()) {
                    lines.push_back(line);
                    line.clear();
                }
                lines.push_back(word.substr(0, width));
                word.erase(0, width);
            }
            if (line.empty()) {
                line = word;
            } else if (line.size() + 1 + word.size() <= width) {
                // The 1 in the test above pays for this space.
                line += ' ' + word;
            } else {
                lines.push_back(line);
                line = word;
            }
        }
        lines.push_back(line);
    } while (start <= text.size());
    return lines;
}

} // namespace win16::detail
