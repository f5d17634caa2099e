#include "profile/ini_document.h"

namespace win16 {
namespace {

// CR and ^Z count as blanks: a CR before CR LF and the end-of-file mark that
// DOS editors leave are no part of what a line holds.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\x1a';
}

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char FoldCase(char c)
{
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); i++) {
        if (FoldCase(a[i]) != FoldCase(b[i])) {
            return false;
        }
    }
    return true;
}

// "[name]" with optional blanks: the name, trimmed; nothing for other lines.
std::optional<std::string_view> HeaderName(std::string_view body)
{
    std::string_view text = Trim(body);
    if (text.empty() || text.front() != '[') {
        return std::nullopt;
    }
    size_t close = text.find(']');
    if (close == std::string_view::npos) {
        return std::nullopt;
    }
    return Trim(text.substr(1, close - 1));
}

struct Entry {
    std::string_view key;
    std::optional<std::string_view> value; // nothing for a key alone on its line
};

// "key=value", or a key alone without "=", which has no value; comments
// (";" first) and blank lines are no entries.
std::optional<Entry> EntryOf(std::string_view body)
{
    std::string_view text = Trim(body);
    if (text.empty() || text.front() == ';') {
        return std::nullopt;
    }
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return Entry{text, std::nullopt};
    }
    return Entry{Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
}

std::string Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

// What ends every line the platform writes, whatever the file's other lines end with.
constexpr char kLineEnd[] = "\r\n";

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != text.npos;
}

} // namespace

IniDocument::IniDocument(std::string_view text)
{
    while (!text.empty()) {
        size_t newline = text.find('\n');
        std::string_view raw = text.substr(0, newline);
        Line line;
        if (newline == std::string_view::npos) {
            line.body = std::string(raw);
            text = {};
        } else {
            bool crlf = !raw.empty() && raw.back() == '\r';
            line.body = std::string(crlf ? raw.substr(0, raw.size() - 1) : raw);
            line.ending = crlf ? "\r\n" : "\n";
            text.remove_prefix(newline + 1);
        }
        lines_.push_back(std::move(line));
    }
}

std::optional<size_t> IniDocument::FindSection(std::string_view section) const
{
    for (size_t i = 0; i < lines_.size(); i++) {
        auto name = HeaderName(lines_[i].body);
        if (name && SameName(*name, section)) {
            return i;
        }
    }
    return std::nullopt;
}

size_t IniDocument::SectionEnd(size_t header) const
{
    size_t i = header + 1;
    while (i < lines_.size() && !HeaderName(lines_[i].body)) {
        i++;
    }
    return i;
}

std::optional<size_t> IniDocument::FindKey(size_t header, std::string_view key) const
{
    for (size_t i = header + 1; i < SectionEnd(header); i++) {
        auto entry = EntryOf(lines_[i].body);
        if (entry && SameName(entry->key, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view key) const
{
    auto header = FindSection(section);
    if (!header) {
        return std::nullopt;
    }
    auto at = FindKey(*header, key);
    if (!at) {
        return std::nullopt;
    }
    auto value = EntryOf(lines_[*at].body)->value;
    if (!value) {
        return std::nullopt;
    }
    return Unquote(*value);
}

void IniDocument::Insert(size_t at, std::string body)
{
    if (at > 0 && lines_[at - 1].ending.empty()) {
        lines_[at - 1].ending = kLineEnd;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  Line{std::move(body), kLineEnd});
}

void IniDocument::Set(std::string_view section, std::string_view key, std::string_view value)
{
    std::string entry = std::string(key) + "=" + std::string(value);
    auto header = FindSection(section);
    if (!header) {
        // Right after the last line, with no blank line between, as the platform does.
        Insert(lines_.size(), "[" + std::string(section) + "]");
        Insert(lines_.size(), std::move(entry));
        return;
    }
    if (auto at = FindKey(*header, key)) {
        // The same value leaves the line as it is, blanks and all; another
        // keeps the file's own spelling of the key.
        Entry old = *EntryOf(lines_[*at].body);
        if (old.value != value) {
            lines_[*at] = Line{std::string(old.key) + "=" + std::string(value), kLineEnd};
        }
        return;
    }
    // After the section's last non-blank line, so that blank lines that part
    // it from the next section stay where they are.
    size_t at = SectionEnd(*header);
    while (at > *header + 1 && Trim(lines_[at - 1].body).empty()) {
        at--;
    }
    Insert(at, std::move(entry));
}

void IniDocument::RemoveKey(std::string_view section, std::string_view key)
{
    auto header = FindSection(section);
    if (!header) {
        return;
    }
    if (auto at = FindKey(*header, key)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*at));
    }
}

void IniDocument::RemoveSection(std::string_view section)
{
    auto header = FindSection(section);
    if (!header) {
        return;
    }
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*header),
                 lines_.begin() + static_cast<std::ptrdiff_t>(SectionEnd(*header)));
}

std::string IniDocument::Text() const
{
    std::string text;
    for (const Line &line : lines_) {
        text += line.body;
        text += line.ending;
    }
    return text;
}

bool IsStorableSection(std::string_view section)
{
    return !Trim(section).empty() && !HasLineBreak(section) && section.find(']') == section.npos &&
           Trim(section) == section;
}

bool IsStorableKey(std::string_view key)
{
    return !Trim(key).empty() && Trim(key) == key && !HasLineBreak(key) &&
           key.find('=') == key.npos && key.front() != ';' && key.front() != '[';
}

bool IsStorableValue(std::string_view value)
{
    return !HasLineBreak(value);
}

} // namespace win16
