// The machine's texts (window texts, cell texts, list entries, the settings
// file) are single bytes in the platform's code page, Windows-1252, as on
// the original platform. The page, CSV files and scripts speak UTF-8. These
// are the only conversions between the two, made where a text crosses the
// machine's edge; nothing inside the add-in or the window manager converts.
//
// Every byte stands for one character, so that any text of the machine
// becomes well-formed UTF-8 and comes back to the same bytes. The five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand
// for the C1 control characters of the same numbers, as the platform's own
// conversion and the browsers' decoder of this code page make them: no
// byte is lost, and none passes for a visible character it is not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace sheethost {

// The character a byte of the code page stands for.
char32_t CodePageToUnicode(unsigned char byte);

// The byte that stands for a character, or none where the code page has
// no byte for it.
std::optional<char> UnicodeToCodePage(char32_t character);

// The machine's text as UTF-8; never fails.
std::string CodePageToUtf8(std::string_view text);

// One character of UTF-8 at text[at], with its length in bytes; none where
// the bytes there are not well-formed UTF-8 (a stray continuation byte, a
// truncated sequence, an overlong form, a surrogate, beyond U+10FFFF).
struct Utf8Character {
    char32_t value = 0;
    size_t length = 0;
};
std::optional<Utf8Character> DecodeUtf8(std::string_view text, size_t at);

bool IsUtf8(std::string_view text);

// What stops a UTF-8 text from becoming the machine's: the first character
// the code page lacks (U+FFFD where the UTF-8 is not well-formed), and the
// offset of its first byte.
struct Unencodable {
    size_t offset = 0;
    char32_t character = 0;
};
std::variant<std::string, Unencodable> Utf8ToCodePage(std::string_view text);

inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// A file's text as UTF-8: the file read as UTF-8 when it is well-formed
// UTF-8 (a leading byte order mark taken off), otherwise as Windows-1252.
std::string FileTextAsUtf8(std::string_view bytes);

// Where a byte offset of a UTF-8 text lies: the line (counting line feeds)
// and the column (counting characters), both from 1.
struct TextPosition {
    size_t line = 1;
    size_t column = 1;
};
TextPosition PositionOf(std::string_view text, size_t offset);

// A character for a message, quoted with its number ("Ł" (U+0141)), or a
// control character by its number (the control character U+0085).
std::string DescribeCharacter(char32_t character);

// A character's UTF-8 bytes; a value no character has becomes U+FFFD.
std::string EncodeUtf8(char32_t character);

} // namespace sheethost
