// Zoom values as the user sees and types them ("125%") and as the settings
// file stores them ("125"). Character classes are fixed for all 256 byte
// values and ignore the locale: white space is tab, line feed, vertical tab,
// form feed, carriage return and space; digits are '0' to '9'; no byte above
// 127 belongs to either class. None of the routines keeps state or allocates.
#ifndef TAVIXL_SETTINGS_PERCENT_TEXT_H
#define TAVIXL_SETTINGS_PERCENT_TEXT_H

#include <stdint.h>

// What ParsePercent answers for a text that is not a percentage.
constexpr int16_t ZOOM_REJECTED = -1;

// Room that FormatDecimal and FormatPercent need: "-32768" and "-32768%".
constexpr uint16_t ZOOM_DECIMAL_SIZE = 7;
constexpr uint16_t ZOOM_PERCENT_SIZE = 8;

// Most characters of a percentage text that are ever looked at.
constexpr uint16_t ZOOM_PERCENT_CHARS = 15;

// Reads a percentage: blanks around it and one trailing "%" are allowed;
// a sign, an inner blank, a blank before the "%", a leading "%", any other
// character or a byte above 127 gives ZOOM_REJECTED. Only the first
// ZOOM_PERCENT_CHARS characters of the trimmed text are read. An empty or
// all-blank text gives 0.
int16_t ParsePercent(const char *text);

// True when every character of text is a digit; true for the empty text.
bool IsAllDigits(const char *text);

// Copies min(strlen(source), n) bytes of source to destination and
// terminates it there; destination needs that many bytes plus one.
// Answers destination.
char *CopyBounded(char *destination, const char *source, uint16_t n);

// Writes value as decimal digits followed by "%" into destination, which
// has room for ZOOM_PERCENT_SIZE bytes.
void FormatPercent(char *destination, int16_t value);

// Reads a decimal number: leading spaces and tabs are skipped, one sign is
// allowed, and the first non-digit ends it. A text without digits gives 0;
// a number beyond the 16-bit range is held at 32767 or -32768.
int16_t ParseDecimal(const char *text);

// Writes value as decimal text ("-" for a negative value, no leading zeros,
// "0" for zero) into destination, which has room for ZOOM_DECIMAL_SIZE bytes.
// Answers destination.
char *FormatDecimal(int16_t value, char *destination);

#endif
