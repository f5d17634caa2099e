// Zoom values as the user sees and types them ("125%") and as the settings
// file stores them ("125"). Character classes are fixed for all 256 byte
// values and ignore the locale: white space is tab, line feed, vertical tab,
// form feed, carriage return and space; digits are '0' to '9'; no byte above
// 127 belongs to either class. None of the routines keeps state or allocates.
#ifndef TAVIXL_SETTINGS_PERCENT_TEXT_H
#define TAVIXL_SETTINGS_PERCENT_TEXT_H

#include "settings/text_capacities.h"

#include <stdint.h>

// What ParsePercent answers for a text that is not a percentage.
constexpr int16_t ZOOM_REJECTED = -1;

// Reads a percentage: blanks around it and one trailing "%" are allowed;
// a sign, an inner blank, a blank before the "%", a leading "%", any other
// character or a byte above 127 gives ZOOM_REJECTED. Only the first
// ZOOM_TEXT_SIZE - 1 characters of the trimmed text are read. An empty or
// all-blank text gives 0.
int16_t ParsePercent(const char *text);

// True when every character of text is a digit; true for the empty text.
bool IsAllDigits(const char *text);

// Copies min(strlen(source), n) bytes of source to destination and
// terminates it there; destination needs that many bytes plus one.
// Answers destination.
char *CopyBounded(char *destination, const char *source, uint16_t n);

// Writes value as decimal digits followed by "%" into destination, a buffer
// of size bytes; size is at least ZOOM_PERCENT_SIZE.
void FormatPercent(char *destination, uint16_t size, int16_t value);

// Reads a decimal number: leading spaces and tabs are skipped, one sign is
// allowed, and the first non-digit ends it. A text without digits gives 0;
// a number beyond the 16-bit range is held at 32767 or -32768.
int16_t ParseDecimal(const char *text);

// Writes value as decimal text ("-" for a negative value, no leading zeros,
// "0" for zero) into destination, a buffer of size bytes; size is at least
// ZOOM_DECIMAL_SIZE. Answers destination.
char *FormatDecimal(int16_t value, char *destination, uint16_t size);

#endif
