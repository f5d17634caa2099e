// Percentage and decimal text conversions.
#include "percent_text.h"

#include <assert.h>
#include <stddef.h>

// Every digit string is held to this magnitude while it is read, so that a
// long run of digits can neither overflow nor come back inside a valid range.
static const int32_t ZOOM_DECIMAL_CEILING = 32768;

static bool IsWhiteSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

static bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

static size_t TextLength(const char *text)
{
    size_t length = 0;
    while (text[length] != '\0') {
        length++;
    }
    return length;
}

int16_t ParsePercent(const char *text)
{
    char kept[ZOOM_TEXT_SIZE]; // private copy of the trimmed text
    const char *start = text;
    const char *end; // one past the last kept character

    while (*start != '\0' && IsWhiteSpace((unsigned char)*start)) {
        start++;
    }
    end = start + TextLength(start);
    while (end > start && IsWhiteSpace((unsigned char)end[-1])) {
        end--;
    }
    if (end > start && *start == '%') {
        return ZOOM_REJECTED;
    }
    // Only one "%" goes, and blanks before it stay to be rejected below.
    if (end > start && end[-1] == '%') {
        end--;
    }
    // Measured in full, so that no length of text can wrap the count.
    size_t length = (size_t)(end - start);
    CopyBounded(kept, start, length < ZOOM_TEXT_SIZE - 1 ? (uint16_t)length : ZOOM_TEXT_SIZE - 1);
    if (!IsAllDigits(kept)) {
        return ZOOM_REJECTED;
    }
    return ParseDecimal(kept);
}

bool IsAllDigits(const char *text)
{
    for (; *text != '\0'; text++) {
        if (!IsDigit((unsigned char)*text)) {
            return false;
        }
    }
    return true;
}

char *CopyBounded(char *destination, const char *source, uint16_t n)
{
    uint16_t count = 0;
    while (count < n && source[count] != '\0') {
        destination[count] = source[count];
        count++;
    }
    destination[count] = '\0';
    return destination;
}

void FormatPercent(char *destination, uint16_t size, int16_t value)
{
    assert(size >= ZOOM_PERCENT_SIZE);
    char *end = FormatDecimal(value, destination, size) + TextLength(destination);
    end[0] = '%';
    end[1] = '\0';
}

int16_t ParseDecimal(const char *text)
{
    int32_t value = 0;
    bool negative = false;

    while (*text == ' ' || *text == '\t') {
        text++;
    }
    if (*text == '-' || *text == '+') {
        negative = (*text == '-');
        text++;
    }
    for (; IsDigit((unsigned char)*text); text++) {
        value = value * 10 + (*text - '0');
        if (value > ZOOM_DECIMAL_CEILING) {
            value = ZOOM_DECIMAL_CEILING;
        }
    }
    if (negative) {
        return (int16_t)-value;
    }
    return (int16_t)(value < INT16_MAX ? value : INT16_MAX);
}

char *FormatDecimal(int16_t value, char *destination, [[maybe_unused]] uint16_t size)
{
    char digits[ZOOM_DECIMAL_SIZE]; // the magnitude's digits, last digit first
    int32_t magnitude = value;      // 32 bits, so that -32768 has a magnitude
    uint16_t count = 0;
    char *out = destination;

    assert(size >= ZOOM_DECIMAL_SIZE);
    if (magnitude < 0) {
        *out++ = '-';
        magnitude = -magnitude;
    }
    do {
        digits[count++] = (char)('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) {
        *out++ = digits[--count];
    }
    *out = '\0';
    return destination;
}
