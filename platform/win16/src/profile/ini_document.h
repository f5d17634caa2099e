// The text of a private profile file, kept line by line exactly as it was
// read, so that an edit changes only the lines it is about.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace win16 {

class IniDocument {
public:
    explicit IniDocument(std::string_view text = {});

    // The value of key in the first section named section (both matched
    // without regard to ASCII case), trimmed of blanks and of one pair of
    // matching quotes; nothing when the section or the key is missing, or
    // when the key stands alone on its line, without "=".
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;

    // Edits that keep every other line byte for byte. The lines they write
    // end with CR LF, as the platform writes them, also in a file of LF lines.
    void Set(std::string_view section, std::string_view key, std::string_view value);
    void RemoveKey(std::string_view section, std::string_view key);
    void RemoveSection(std::string_view section);

    std::string Text() const;

private:
    struct Line {
        std::string body;   // the line without its ending
        std::string ending; // "\r\n", "\n", or empty for a last line without one
    };

    std::optional<size_t> FindSection(std::string_view section) const;
    size_t SectionEnd(size_t header) const; // index of the next header, or lines_.size()
    std::optional<size_t> FindKey(size_t header, std::string_view key) const;
    void Insert(size_t at, std::string body);

    std::vector<Line> lines_;
};

// Whether a name or value can be stored on one line of the file without
// changing the meaning of that line or of others.
bool IsStorableSection(std::string_view section);
bool IsStorableKey(std::string_view key);
bool IsStorableValue(std::string_view value);

} // namespace win16
