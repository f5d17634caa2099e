// The settings file: liveSettings, all but `current`, kept as one line of
// thirteen comma-separated numbers in the private profile file KORVI5.INI.
// Host programs include this header (tavixl_host_headers), so it includes
// nothing of the add-in's.
#ifndef TAVIXL_SETTINGS_SETTINGS_FILE_H
#define TAVIXL_SETTINGS_SETTINGS_FILE_H

#include <stdint.h>

// Where the entry lives. The file has no directory part, so the platform
// keeps it in its Windows directory.
inline constexpr char ZOOM_PROFILE_FILE[] = "KORVI5.INI";
inline constexpr char ZOOM_PROFILE_SECTION[] = "KORVI5ExcelVistel";
inline constexpr char ZOOM_PROFILE_KEY[] = "KORVI5ExcelVistel";

// The settings line holds sliderMin, sliderMax, previousCount, previous[0..4]
// and fixed[0..4], in this order; its capacities are in
// settings/text_capacities.h.

// Writes the settings line of liveSettings to the file. A failed write goes
// unnoticed; the next load reads whatever the file then holds.
void SaveSettings(void);

// Fills liveSettings, all but `current`, from the file, bringing every field
// into range: whatever the file holds, the record keeps its invariants.
// A missing file, section or key gives the range 10 to 400, no history and
// no fixed settings.
void LoadSettings(void);

// Adds a comma and the decimal form of value to the end of text, a buffer of
// size bytes that has room for ZOOM_DECIMAL_SIZE more bytes after the text's
// terminator.
void AppendNumber(char *text, uint16_t size, int16_t value);

// Delivers the field that starts at position into field, a buffer of size
// bytes: up to the next comma or the end of the line, cut to its first
// size - 1 characters, and a single blank for an empty field. The settings
// line is read with ZOOM_TEXT_SIZE, so a field counts its first 15
// characters. Answers the position after the field's comma, or the line's
// terminator when there is none.
const char *NextField(const char *position, char *field, uint16_t size);

#endif
