// Percentage and decimal texts: what the dialogs accept as a zoom, how the
// settings line's numbers are read and written, and the small text helpers
// beneath them.
#include "settings/percent_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The text with every byte that does not show itself spelt out, so that a
// failing case names its input exactly.
std::string Visible(const std::string &text)
{
    std::string shown = "\"";
    // Taking the bytes as unsigned keeps those above 127 positive; a negative value would be
    // printed with leading FFFFFF and cut short by the buffer.
    for (unsigned char c : text) {
        char escaped[8];
        switch (c) {
        case '\t':
            shown += "\\t";
            break;
        case '\n':
            shown += "\\n";
            break;
        case '\r':
            shown += "\\r";
            break;
        // A backslash in the input is doubled, so it cannot be mistaken for the start of an escape
        // written here.
        case '"':
        case '\\':
            shown += '\\';
            shown += static_cast<char>(c);
            break;
        default:
            if (c < 32 || c > 126) {
                std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
                shown += escaped;
            } else {
                shown += static_cast<char>(c);
            }
        }
    }
    // The count is of the input's bytes, not of the characters shown: a tab followed by 5 appears
    // as "\t5" (2 bytes).
    return shown + "\" (" + std::to_string(text.size()) + " bytes)";
}

// A byte that no routine writes on its own, used to see which bytes of a
// buffer were touched.
constexpr char UNTOUCHED = '\xA5';

struct PercentCase {
    std::string text;
    int16_t expected;
};

// Blanks at both ends and one closing "%" are dropped, and what is left must be digits. In "  125
// % " a blank remains between the number and the sign, so the text is rejected. A text of blanks
// alone counts as 0, while a lone "%" is rejected. Signs are refused too, which keeps negative
// zooms out.
TEST(ParsePercent, ReadsEveryKindOfPercentText)
{
    // With "125" behind them the zeros make sixteen characters. The first fifteen end in "12", so
    // 12 is expected, and an "x" in the last place goes unnoticed.
    const std::string thirteenZeros(13, '0');
    // The literal "\xA0" "5" is written in two pieces because a hexadecimal escape takes in every
    // hex digit that follows, and would swallow the 5.
    const PercentCase cases[] = {
        {"125", 125},
        {"125%", 125},
        {"  125% ", 125},
        {"\t125%\r\n", 125},
        {"  125 % ", ZOOM_REJECTED},
        {"5 %", ZOOM_REJECTED},
        {"12a", ZOOM_REJECTED},
        {"%125", ZOOM_REJECTED},
        {"%", ZOOM_REJECTED},
        {"  %", ZOOM_REJECTED},
        {"125%%", ZOOM_REJECTED},
        {"-5", ZOOM_REJECTED},
        {"+5", ZOOM_REJECTED},
        {"1 2", ZOOM_REJECTED},
        {"\xA0"
         "5",
         ZOOM_REJECTED},
        {"", 0},
        {"   ", 0},
        {"0", 0},
        {"0%", 0},
        {"007%", 7},
        // Sixteen characters: only the first fifteen are read.
        {thirteenZeros + "125", 12},
        {thirteenZeros + "12x", 12},
        {"32767", 32767},
    };
    for (const PercentCase &c : cases) {
        SCOPED_TRACE("text " + Visible(c.text));
        EXPECT_EQ(ParsePercent(c.text.c_str()), c.expected);
    }
}

TEST(ParsePercent, TrimsEveryWhiteSpaceByteAndNoOther)
{
    const char whiteSpace[] = {'\t', '\n', '\v', '\f', '\r', ' '};
    for (char blank : whiteSpace) {
        // Two blanks in front and one behind show that whole runs are trimmed, at both ends.
        const std::string text = std::string(2, blank) + "125%" + blank;
        SCOPED_TRACE("text " + Visible(text));
        EXPECT_EQ(ParsePercent(text.c_str()), 125);
    }
    // Control bytes next to the white-space range, DEL, and every byte above 127
    // are not white space, wherever they stand.
    std::string others = "\x01\x08\x0E\x1F\x7F";
    // The counter is an int because a char could not hold both 128 and 255 on every platform, nor
    // step past 255 to end the loop.
    for (int c = 128; c <= 255; c++) {
        others += static_cast<char>(c);
    }
    for (char other : others) {
        // Each byte is tried in front of a digit, behind one and between two, since trimming at
        // either end and the digit check could each treat it differently.
        for (const std::string &text : {std::string(1, other) + "5", "5" + std::string(1, other),
                                        "1" + std::string(1, other) + "2%"}) {
            SCOPED_TRACE("text " + Visible(text));
            EXPECT_EQ(ParsePercent(text.c_str()), ZOOM_REJECTED);
        }
    }
}

// The cut decides whether a bad character counts. Behind twelve zeros, "12x" ends at the fifteenth
// character and is rejected; behind thirteen, as in the first test, the "x" is the sixteenth and
// the result is 12.
TEST(ParsePercent, ReadsOnlyTheFirstFifteenKeptCharacters)
{
    const std::string thirteenZeros(13, '0');
    const PercentCase cases[] = {
        // Fifteen characters are read whole, a letter among them rejects the text.
        {"000000000000125", 125},
        {"00000000000012x", ZOOM_REJECTED},
        // Leading blanks and the trailing "%" are not counted.
        {"    " + thirteenZeros + "125", 12},
        {thirteenZeros + "125%  ", 12},
        {"00000000000012%", 12},
        // After the first "%" goes, a second one lies beyond the fifteenth character.
        {"000000000000012%%", 12},
        // A blank beyond the fifteenth character is not looked at either.
        {"000000000000012 5", 12},
    };
    for (const PercentCase &c : cases) {
        SCOPED_TRACE("text " + Visible(c.text));
        EXPECT_EQ(ParsePercent(c.text.c_str()), c.expected);
    }
}

// Cutting such numbers to sixteen bits would turn some into believable zooms: 65636 is 65536 + 100
// and would read as 100, and 65946 would read as 410. Holding them at 32767 leaves a range check
// able to refuse them. The fifteen nines also exceed 32 bits, so the value must be held during
// reading, not just at the end.
TEST(ParsePercent, HoldsANumberBeyondSixteenBitsAboveEveryZoomRange)
{
    const PercentCase cases[] = {
        {"32768", 32767},
        {"65536", 32767},
        {"65636", 32767},
        {"65946%", 32767},
        {"99999", 32767},
        {"999999999999999", 32767},
        {"99999999999999999999%", 32767},
    };
    for (const PercentCase &c : cases) {
        SCOPED_TRACE("text " + Visible(c.text));
        EXPECT_EQ(ParsePercent(c.text.c_str()), c.expected);
    }
}

// Negative values are left out because FormatDecimal writes them with a minus sign, which
// ParsePercent rejects.
TEST(ParsePercent, ReadsBackEveryFormattedNonNegativeValue)
{
    int failures = 0;
    // The counter is wider than the values under test; an int16_t could never exceed INT16_MAX, so
    // the loop would not end. Ten failures stop it, to keep a general fault from flooding the log.
    for (int32_t value = 0; value <= INT16_MAX && failures < 10; value++) {
        char decimal[ZOOM_DECIMAL_SIZE];
        char percent[ZOOM_PERCENT_SIZE];
        // The two formatters take their arguments in different orders: value first here, buffer
        // first in FormatPercent.
        FormatDecimal(static_cast<int16_t>(value), decimal, ZOOM_DECIMAL_SIZE);
        FormatPercent(percent, ZOOM_PERCENT_SIZE, static_cast<int16_t>(value));
        int16_t fromDecimal = ParsePercent(decimal);
        int16_t fromPercent = ParsePercent(percent);
        if (fromDecimal != value || fromPercent != value) {
            ADD_FAILURE() << "value " << value << ": \"" << decimal << "\" parses as "
                          << fromDecimal << ", \"" << percent << "\" as " << fromPercent;
            failures++;
        }
    }
}

struct DecimalCase {
    std::string text;
    int16_t expected;
};

// Unlike ParsePercent, this reads a prefix and has no answer for a bad text. Spaces and tabs are
// skipped, one sign is taken, and digits are read up to the first other character, so "12abc"
// gives 12. When no digit follows, as in "- 5" or "--5", the result is 0, which a caller cannot
// tell from a written "0". A line break in front is not skipped and gives 0 as well.
TEST(ParseDecimal, ReadsALeadingSignedNumber)
{
    const DecimalCase cases[] = {
        {"", 0},
        {"  7", 7},
        {"\t7", 7},
        {" \t 7", 7},
        {"\n7", 0},
        {"\r7", 0},
        {"\v7", 0},
        {"\xA0"
         "7",
         0},
        {"-5", -5},
        {"+5", 5},
        {"  -5", -5},
        {"12abc", 12},
        {"12%", 12},
        {"7 8", 7},
        {"007", 7},
        {"-0", 0},
        {"abc", 0},
        {"--5", 0},
        {"+-5", 0},
        {"- 5", 0},
        {"-", 0},
        {"+", 0},
    };
    for (const DecimalCase &c : cases) {
        SCOPED_TRACE("text " + Visible(c.text));
        EXPECT_EQ(ParseDecimal(c.text.c_str()), c.expected);
    }
}

// Both ends are held, each at its own bound. Wrapping would make 65636 into 100 and -65636 into
// -100. The lower bound is one further from zero than the upper, so -32768 must come through
// exact.
TEST(ParseDecimal, HoldsANumberBeyondSixteenBitsAtTheNearestBound)
{
    const DecimalCase cases[] = {
        {"32767", 32767},
        {"32768", 32767},
        {"+32768", 32767},
        {"65536", 32767},
        {"65636", 32767},
        {"99999999999999999999", 32767},
        {"-32768", -32768},
        {"-32769", -32768},
        {"-65536", -32768},
        {"-65636", -32768},
        {"-99999999999999999999", -32768},
        {"32768abc", 32767},
    };
    for (const DecimalCase &c : cases) {
        SCOPED_TRACE("text " + Visible(c.text));
        EXPECT_EQ(ParseDecimal(c.text.c_str()), c.expected);
    }
}

struct FormatCase {
    int16_t value;
    const char *expected;
};

// The value -32768 is the hard one: its positive counterpart does not fit in sixteen bits, and it
// is among the longest texts, six characters and a terminator.
TEST(FormatDecimal, WritesThePlainDecimalFormWithinItsRoom)
{
    const FormatCase cases[] = {
        {0, "0"},     {7, "7"},           {10, "10"},         {125, "125"},
        {400, "400"}, {32767, "32767"},   {-1, "-1"},         {-4, "-4"},
        {-10, "-10"}, {-32767, "-32767"}, {-32768, "-32768"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        // The eight bytes past the announced room stay inside the array, so an overrun can be seen
        // without damaging other memory.
        char buffer[ZOOM_DECIMAL_SIZE + 8];
        std::memset(buffer, UNTOUCHED, sizeof buffer);
        EXPECT_EQ(FormatDecimal(c.value, buffer, ZOOM_DECIMAL_SIZE), buffer);
        // This must come before the string comparison, which would read on past the room if no
        // terminator were there.
        ASSERT_NE(std::memchr(buffer, '\0', ZOOM_DECIMAL_SIZE), nullptr) << "not terminated";
        EXPECT_STREQ(buffer, c.expected);
        for (size_t i = ZOOM_DECIMAL_SIZE; i < sizeof buffer; i++) {
            EXPECT_EQ(buffer[i], UNTOUCHED) << "byte " << i << " beyond the room was written";
        }
    }
}

// The sign takes one byte more than the decimal form: "-32768%" needs eight with its terminator.
TEST(FormatPercent, WritesTheDecimalFormAndAPercentSignWithinItsRoom)
{
    const FormatCase cases[] = {
        {125, "125%"}, {0, "0%"}, {-4, "-4%"}, {-32768, "-32768%"}, {32767, "32767%"}, {10, "10%"},
    };
    for (const FormatCase &c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        char buffer[ZOOM_PERCENT_SIZE + 8];
        std::memset(buffer, UNTOUCHED, sizeof buffer);
        FormatPercent(buffer, ZOOM_PERCENT_SIZE, c.value);
        ASSERT_NE(std::memchr(buffer, '\0', ZOOM_PERCENT_SIZE), nullptr) << "not terminated";
        EXPECT_STREQ(buffer, c.expected);
        for (size_t i = ZOOM_PERCENT_SIZE; i < sizeof buffer; i++) {
            EXPECT_EQ(buffer[i], UNTOUCHED) << "byte " << i << " beyond the room was written";
        }
    }
}

// Every 16-bit value, written and read back, against the library's own
// decimal conversion; a buffer exactly as large as documented is never overrun.
TEST(FormatDecimal, AgreesWithParseDecimalForEverySixteenBitValue)
{
    int failures = 0;
    // Starting at INT16_MIN covers all 65536 values, and the 32-bit counter can pass INT16_MAX to
    // finish.
    for (int32_t value = INT16_MIN; value <= INT16_MAX && failures < 10; value++) {
        // One guard byte behind each buffer is enough to catch a terminator written just past the
        // end.
        char decimal[ZOOM_DECIMAL_SIZE + 1];
        char percent[ZOOM_PERCENT_SIZE + 1];
        decimal[ZOOM_DECIMAL_SIZE] = UNTOUCHED;
        percent[ZOOM_PERCENT_SIZE] = UNTOUCHED;
        FormatDecimal(static_cast<int16_t>(value), decimal, ZOOM_DECIMAL_SIZE);
        FormatPercent(percent, ZOOM_PERCENT_SIZE, static_cast<int16_t>(value));
        const std::string expected = std::to_string(value);
        if (decimal[ZOOM_DECIMAL_SIZE] != UNTOUCHED || percent[ZOOM_PERCENT_SIZE] != UNTOUCHED ||
            expected != decimal || expected + "%" != percent || ParseDecimal(decimal) != value) {
            ADD_FAILURE() << "value " << value << " gives \"" << decimal << "\" and \"" << percent
                          << "\"";
            failures++;
        }
    }
}

struct CopyCase {
    std::string source;
    uint16_t n;
    std::string expected;
};

// The limit n does not count the terminator: copying "abcdef" with n 3 writes four bytes, so a
// destination needs n + 1 for a long source. With n 0 the terminator is still written.
TEST(CopyBounded, CopiesAtMostNBytesAndTerminates)
{
    const CopyCase cases[] = {
        {"abcdef", 3, "abc"}, {"ab", 5, "ab"},   {"abc", 0, ""},        {"", 0, ""},
        {"", 4, ""},          {"abc", 3, "abc"}, {"abc", 65535, "abc"}, {"abcdef", 6, "abcdef"},
    };
    for (const CopyCase &c : cases) {
        SCOPED_TRACE("source " + Visible(c.source) + ", n " + std::to_string(c.n));
        // The case with n 65535 fits in 32 bytes only because copying ends with the source.
        char destination[32];
        std::memset(destination, UNTOUCHED, sizeof destination);
        EXPECT_EQ(CopyBounded(destination, c.source.c_str(), c.n), destination);
        EXPECT_STREQ(destination, c.expected.c_str());
        // Only the copied bytes and the terminator are written.
        for (size_t i = c.expected.size() + 1; i < sizeof destination; i++) {
            EXPECT_EQ(destination[i], UNTOUCHED) << "byte " << i << " was written";
        }
    }
}

TEST(CopyBounded, StopsAtTheSourcesTerminator)
{
    // The limit of 6 used below would reach the "e" if the terminator in the middle were ignored.
    const char source[] = "ab\0cdef";
    char destination[16];
    std::memset(destination, UNTOUCHED, sizeof destination);
    CopyBounded(destination, source, 6);
    EXPECT_STREQ(destination, "ab");
    for (size_t i = 3; i < sizeof destination; i++) {
        EXPECT_EQ(destination[i], UNTOUCHED) << "byte " << i << " was written";
    }
}

// An empty text passes, so a true answer does not mean there is a number to read. Bytes B2 and B9
// are superscript digits in Latin-1, which a digit test that depends on the locale might let
// through.
TEST(IsAllDigits, AcceptsOnlyTextsOfDigits)
{
    const struct {
        std::string text;
        bool expected;
    } cases[] = {
        {"", true},
        {"0123456789", true},
        {"7", true},
        {"12 ", false},
        {" 12", false},
        {"1.5", false},
        {"-1", false},
        {"+1", false},
        {"12%", false},
        {"1\n", false},
        {"\xB2", false},
        {"\xB9"
         "1",
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("text " + Visible(c.text));
        EXPECT_EQ(IsAllDigits(c.text.c_str()), c.expected);
    }
}

TEST(IsAllDigits, CountsOnlyZeroToNineAsDigitsAmongAllBytes)
{
    // Zero is left out because it would end the text after "12" and the answer would rightly be
    // true.
    for (int c = 1; c <= 255; c++) {
        // The byte stands between digits, so a check of only the first or last character would
        // fail here.
        const std::string text = "12" + std::string(1, static_cast<char>(c)) + "3";
        SCOPED_TRACE("text " + Visible(text));
        EXPECT_EQ(IsAllDigits(text.c_str()), c >= '0' && c <= '9');
    }
}

} // namespace

// The lengths lie around 65536, where a length kept in sixteen bits would wrap: 65536 would become
// 0 and 65537 would become 1.
TEST(ParsePercent, ReadsATextOfAnyLengthByItsFirstFifteenCharacters)
{
    for (size_t length : {65535u, 65536u, 65537u, 200000u}) {
        SCOPED_TRACE(length);
        // Fifteen ones are far beyond sixteen bits, so the value is held at 32767.
        EXPECT_EQ(ParsePercent(std::string(length, '1').c_str()), 32767);
        // The 7 stands behind at least 65535 zeros, well past the fifteenth character, so only
        // zeros are read.
        EXPECT_EQ(ParsePercent(("  " + std::string(length, '0') + "7%").c_str()), 0);
    }
}
