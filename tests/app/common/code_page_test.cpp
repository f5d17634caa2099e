// Windows-1252 and UTF-8: the byte table, the characters it lacks,
// well-formed UTF-8, file texts and positions in them.
#include "code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace sheethost {
namespace {

std::string Hex(char32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(value));
    return text;
}

TEST(CodePage, TheBytesFrom0x80To0x9FStandForTheirCharacters)
{
    // The code page's own table; 0 where it leaves the byte undefined,
    // which then stands for the C1 control of its number.
    const char32_t table[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    for (int i = 0; i < 32; ++i) {
        const auto byte = static_cast<unsigned char>(0x80 + i);
        const char32_t expected = table[i] != 0 ? table[i] : byte;
        EXPECT_EQ(Hex(CodePageToUnicode(byte)), Hex(expected)) << "byte " << Hex(byte);
    }
}

TEST(CodePage, EveryByteComesBackFromItsCharacterAndItsUtf8)
{
    for (int value = 0; value < 256; ++value) {
        const char byte = static_cast<char>(value);
        const char32_t character = CodePageToUnicode(static_cast<unsigned char>(value));
        EXPECT_EQ(UnicodeToCodePage(character), byte) << "byte " << value;
        const std::string utf8 = CodePageToUtf8(std::string(1, byte));
        EXPECT_TRUE(IsUtf8(utf8)) << "byte " << value;
        auto back = Utf8ToCodePage(utf8);
        ASSERT_TRUE(std::holds_alternative<std::string>(back)) << "byte " << value;
        EXPECT_EQ(std::get<std::string>(back), std::string(1, byte)) << "byte " << value;
    }
}

TEST(CodePage, CharactersItLacksHaveNoByte)
{
    // 0x80 and 0x85 are the numbers of C1 controls whose bytes stand for
    // "€" and "…"; the rest lie beyond the code page.
    for (char32_t character :
         {char32_t{0x80}, char32_t{0x85}, char32_t{0x9F}, char32_t{0x100}, char32_t{0x141},
          char32_t{0x20AD}, char32_t{0xFFFD}, char32_t{0x1F600}}) {
        EXPECT_EQ(UnicodeToCodePage(character), std::nullopt) << Hex(character);
    }
}

TEST(CodePage, Utf8ToCodePageStopsAtTheFirstCharacterItLacks)
{
    const struct {
        std::string utf8;
        size_t offset;
        char32_t character;
    } cases[] = {
        {"\xC5\x81", 0, 0x141},                       // Ł
        {"Caf\xC3\xA9 \xF0\x9F\x98\x80", 6, 0x1F600}, // an emoji after "Café "
        {"ab\xC2\x85", 2, 0x85},                      // a C1 control whose byte is "…"
        {"ok\xE9", 2, 0xFFFD},                        // not well-formed
    };
    for (const auto &c : cases) {
        auto converted = Utf8ToCodePage(c.utf8);
        ASSERT_TRUE(std::holds_alternative<Unencodable>(converted)) << c.utf8;
        EXPECT_EQ(std::get<Unencodable>(converted).offset, c.offset) << c.utf8;
        EXPECT_EQ(Hex(std::get<Unencodable>(converted).character), Hex(c.character)) << c.utf8;
    }
}

TEST(Utf8, OnlyWellFormedSequencesDecode)
{
    const struct {
        std::string bytes;
        char32_t value; // 0: not well-formed
        size_t length;
    } cases[] = {
        {"a", 'a', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x82\xAC", 0x20AC, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
        {"\x80", 0, 0},                 // a continuation byte alone
        {"\xE9", 0, 0},                 // Windows-1252's "é"
        {"\xC3", 0, 0},                 // cut short
        {"\xE2\x82", 0, 0},             // cut short
        {"\xC3\x41", 0, 0},             // no continuation byte
        {"\xC0\xAF", 0, 0},             // overlong "/"
        {"\xE0\x80\xAF", 0, 0},         // overlong
        {"\xED\xA0\x80", 0, 0},         // a surrogate
        {"\xF4\x90\x80\x80", 0, 0},     // beyond U+10FFFF
        {"\xF8\x88\x80\x80\x80", 0, 0}, // five bytes
    };
    for (const auto &c : cases) {
        std::optional<Utf8Character> decoded = DecodeUtf8(c.bytes, 0);
        EXPECT_EQ(IsUtf8(c.bytes), c.value != 0) << Hex(static_cast<unsigned char>(c.bytes[0]));
        if (c.value == 0) {
            EXPECT_FALSE(decoded) << Hex(static_cast<unsigned char>(c.bytes[0]));
            continue;
        }
        ASSERT_TRUE(decoded) << Hex(c.value);
        EXPECT_EQ(Hex(decoded->value), Hex(c.value));
        EXPECT_EQ(decoded->length, c.length) << Hex(c.value);
        EXPECT_EQ(EncodeUtf8(c.value), c.bytes) << Hex(c.value);
    }
}

TEST(FileText, IsUtf8WithoutItsMarkOrWindows1252)
{
    const struct {
        std::string bytes;
        std::string utf8;
    } cases[] = {
        {"plain", "plain"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"\xEF\xBB\xBF"
         "Caf\xC3\xA9",
         "Caf\xC3\xA9"},
        {"Caf\xE9 \xA3 1.50 \x80", "Caf\xC3\xA9 \xC2\xA3 1.50 \xE2\x82\xAC"},
        // A mark before text that is no UTF-8 is Windows-1252 text too.
        {"\xEF\xBB\xBF"
         "\xE9",
         "\xC3\xAF\xC2\xBB\xC2\xBF\xC3\xA9"},
        {"", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileTextAsUtf8(c.bytes), c.utf8) << c.bytes;
    }
}

TEST(FileText, PositionsCountLinesAndCharacters)
{
    const std::string text = "ab\nC\xC3\xA9\xE2\x82\xAC!\n\nx";
    const struct {
        size_t offset;
        size_t line;
        size_t column;
    } cases[] = {
        {0, 1, 1}, {2, 1, 3}, {3, 2, 1}, {4, 2, 2}, {6, 2, 3}, {9, 2, 4}, {11, 3, 1}, {12, 4, 1},
    };
    for (const auto &c : cases) {
        TextPosition at = PositionOf(text, c.offset);
        EXPECT_EQ(at.line, c.line) << "offset " << c.offset;
        EXPECT_EQ(at.column, c.column) << "offset " << c.offset;
    }
}

TEST(FileText, CharactersAreDescribedForMessages)
{
    EXPECT_EQ(DescribeCharacter(0x141), "\"\xC5\x81\" (U+0141)");
    EXPECT_EQ(DescribeCharacter(0x1F600), "\"\xF0\x9F\x98\x80\" (U+1F600)");
    EXPECT_EQ(DescribeCharacter(0x85), "the control character U+0085");
}

} // namespace
} // namespace sheethost
