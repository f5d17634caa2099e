// The add-in's text capacities, each said once. Every fixed text buffer of
// the add-in is declared with one of these sizes, and a routine that fills a
// caller's buffer is given the buffer's size beside it. A size counts the
// terminating zero byte; a count of characters (_CHARS) does not.
#ifndef TAVIXL_SETTINGS_TEXT_CAPACITIES_H
#define TAVIXL_SETTINGS_TEXT_CAPACITIES_H

#include <stdint.h>

// The longest texts of FormatDecimal and FormatPercent: "-32768" and "-32768%".
constexpr uint16_t ZOOM_DECIMAL_SIZE = 7;
constexpr uint16_t ZOOM_PERCENT_SIZE = 8;

// A percentage text as the add-in reads it: typed into an edit field, taken
// from a list entry or from a field of the settings line. At most its first
// ZOOM_TEXT_SIZE - 1 characters are ever looked at.
constexpr uint16_t ZOOM_TEXT_SIZE = 16;

// The size an edit field is read with, so that at most its first 14
// characters are parsed.
constexpr uint16_t ZOOM_EDIT_LIMIT = 15;

// The settings line as read from the profile file: at most 127 characters.
constexpr uint16_t ZOOM_LINE_SIZE = 128;

// Texts of the string table: the in-use box's caption and its text, and a
// validation message of the customize dialog.
constexpr uint16_t ZOOM_TITLE_SIZE = 24;
constexpr uint16_t ZOOM_IN_USE_SIZE = 96;
constexpr uint16_t ZOOM_MESSAGE_SIZE = 256;

// A host string is a length byte and the text: the byte announces at most
// XL_MAX_TEXT characters. The status bar's buffer holds the length byte, the
// text and its terminator.
constexpr uint16_t XL_MAX_TEXT = 255;
constexpr uint16_t ZOOM_STATUS_SIZE = 256;
constexpr uint16_t ZOOM_STATUS_CHARS = ZOOM_STATUS_SIZE - 2;

#endif
