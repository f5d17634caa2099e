/*
 * Converts text between single code page bytes and UTF-8, one character at a time by way of its
 * Unicode number. Both directions share one table for the bytes 0x80 to 0x9F and take the other
 * bytes as their own numbers. The whole-text functions are loops over the single-character ones:
 * decoding steps through UTF-8 by the length DecodeUtf8 reports and stops at the first character
 * that cannot be converted.
 */
#include "code_page.h"

#include <array>
#include <cstdio>

namespace sheethost {
namespace {

// Bytes 0x80 to 0x9F; 0 marks the five the code page leaves undefined,
// which stand for the C1 controls of their own numbers. Every other byte
// stands for the character of its own number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,      // 0x88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178, // 0x98
};

// Reported for ill-formed UTF-8, and encoded in place of a number that is no character.
constexpr char32_t kReplacement = 0xFFFD;

bool IsControl(char32_t character)
{
    return character < 0x20 || (character >= 0x7F && character <= 0x9F);
}

} // namespace

char32_t CodePageToUnicode(unsigned char byte)
{
    // Byte 0x80 gives U+20AC, while 0x81 has a 0 in the table and falls through to U+0081.
    if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0) {
        return kHighControls[byte - 0x80];
    }
    return byte;
}

std::optional<char> UnicodeToCodePage(char32_t character)
{
    if (character <= 0xFF) {
        // A C1 control has a byte only where the code page leaves its number free.
        bool taken = character >= 0x80 && character <= 0x9F && kHighControls[character - 0x80] != 0;
        // U+0080 has no byte, since 0x80 already means U+20AC; U+0081 goes back to byte 0x81.
        if (taken) {
            return std::nullopt;
        }
        return static_cast<char>(character);
    }
    // The table's zeros cannot match here, because character is above 0xFF. U+0178 is found at
    // index 31 and gives byte 0x9F.
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == character) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

std::string EncodeUtf8(char32_t character)
{
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) {
        character = kReplacement;
    }
    std::string bytes;
    if (character < 0x80) {
        bytes += static_cast<char>(character);
    } else if (character < 0x800) {
        // U+00E9 splits into 3 and 0x29, giving the bytes C3 A9.
        bytes += static_cast<char>(0xC0 | (character >> 6));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    } else if (character < 0x10000) {
        // U+20AC splits into 2, 2 and 0x2C, giving the bytes E2 82 AC.
        bytes += static_cast<char>(0xE0 | (character >> 12));
        bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (character >> 18));
        bytes += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (character & 0x3F));
    }
    return bytes;
}

std::string CodePageToUtf8(std::string_view text)
{
    std::string utf8;
    // Only a lower bound: a byte from 0x80 up becomes two or three bytes of UTF-8.
    utf8.reserve(text.size());
    for (char byte : text) {
        // The cast matters where char is signed: 0xE9 would otherwise be negative and pass as
        // ASCII.
        if (static_cast<unsigned char>(byte) < 0x80) {
            utf8 += byte;
        } else {
            utf8 += EncodeUtf8(CodePageToUnicode(static_cast<unsigned char>(byte)));
        }
    }
    return utf8;
}

std::optional<Utf8Character> DecodeUtf8(std::string_view text, size_t at)
{
    if (at >= text.size()) {
        return std::nullopt;
    }
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return Utf8Character{lead, 1};
    }
    size_t length = 0;
    char32_t value = 0;
    char32_t smallest = 0; // below it the form is overlong
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms, so
    // none of them may lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // The subtraction cannot wrap, as at is below the size here.
    if (text.size() - at < length) {
        return std::nullopt;
    }
    for (size_t i = 1; i < length; ++i) {
        const auto trail = static_cast<unsigned char>(text[at + i]);
        if ((trail & 0xC0) != 0x80) {
            return std::nullopt;
        }
        value = (value << 6) | (trail & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, below 0x800; ED A0 80 to
    // the surrogate 0xD800; F4 90 80 80 to 0x110000.
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return Utf8Character{value, length};
}

bool IsUtf8(std::string_view text)
{
    for (size_t at = 0; at < text.size();) {
        std::optional<Utf8Character> character = DecodeUtf8(text, at);
        if (!character) {
            return false;
        }
        at += character->length;
    }
    return true;
}

std::variant<std::string, Unencodable> Utf8ToCodePage(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        std::optional<Utf8Character> character = DecodeUtf8(text, at);
        if (!character) {
            return Unencodable{at, kReplacement};
        }
        std::optional<char> byte = UnicodeToCodePage(character->value);
        if (!byte) {
            return Unencodable{at, character->value};
        }
        bytes += *byte;
        at += character->length;
    }
    return bytes;
}

std::string FileTextAsUtf8(std::string_view bytes)
{
    // UTF-8 has to be tried first, since the code page conversion accepts any bytes and would
    // never leave a file to it. Pure ASCII reads the same both ways.
    if (IsUtf8(bytes)) {
        if (bytes.starts_with(kUtf8ByteOrderMark)) {
            bytes.remove_prefix(kUtf8ByteOrderMark.size());
        }
        return std::string(bytes);
    }
    return CodePageToUtf8(bytes);
}

TextPosition PositionOf(std::string_view text, size_t offset)
{
    TextPosition position;
    for (size_t at = 0; at < offset && at < text.size();) {
        if (text[at] == '\n') {
            ++position.line;
            position.column = 1;
            ++at;
            continue;
        }
        std::optional<Utf8Character> character = DecodeUtf8(text, at);
        // A byte that does not decode counts as one column, which keeps the walk moving through
        // ill-formed text.
        at += character ? character->length : 1;
        ++position.column;
    }
    return position;
}

std::string DescribeCharacter(char32_t character)
{
    char number[16];
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(character));
    // A control character inside the quotes would be invisible or upset the message's layout, so
    // only its number is given.
    if (IsControl(character)) {
        return "the control character " + std::string(number);
    }
    return "\"" + EncodeUtf8(character) + "\" (" + number + ")";
}

} // namespace sheethost
