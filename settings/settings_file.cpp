// Loading and saving the settings line.
#include "settings_file.h"

#include "host/platform.h"
#include "percent_text.h"
#include "text_capacities.h"
#include "zoom_settings.h"

#include <assert.h>
#include <stddef.h>

// An empty field as NextField delivers it, so that every parser reads it as 0.
static const char ZOOM_EMPTY_FIELD[] = " ";

// Brings a non-zero list entry into the loaded slider range; 0 stays empty.
static int16_t ClampEntry(int16_t value)
{
    if (value == 0) {
        return 0;
    }
    if (value < liveSettings.sliderMin) {
        value = liveSettings.sliderMin;
    }
    if (value > liveSettings.sliderMax) {
        value = liveSettings.sliderMax;
    }
    return value;
}

void SaveSettings(void)
{
    char line[ZOOM_LINE_SIZE]; // starts with a comma that is not written

    line[0] = '\0';
    AppendNumber(line, sizeof line, liveSettings.sliderMin);
    AppendNumber(line, sizeof line, liveSettings.sliderMax);
    AppendNumber(line, sizeof line, liveSettings.previousCount);
    for (int16_t i = 0; i < ZOOM_PREVIOUS_SLOTS; i++) {
        AppendNumber(line, sizeof line, liveSettings.previous[i]);
    }
    for (int16_t i = 0; i < ZOOM_FIXED_SLOTS; i++) {
        AppendNumber(line, sizeof line, liveSettings.fixed[i]);
    }
    WritePrivateProfileString(ZOOM_PROFILE_SECTION, ZOOM_PROFILE_KEY, line + 1, ZOOM_PROFILE_FILE);
}

void LoadSettings(void)
{
    char line[ZOOM_LINE_SIZE];
    char field[ZOOM_TEXT_SIZE];
    const char *position = line;

    GetPrivateProfileString(ZOOM_PROFILE_SECTION, ZOOM_PROFILE_KEY, "", line, sizeof line,
                            ZOOM_PROFILE_FILE);

    // A rejected range field (-1) falls below the limit like any other bad value.
    position = NextField(position, field, sizeof field);
    liveSettings.sliderMin = ParsePercent(field);
    if (liveSettings.sliderMin < ZOOM_LIMIT_MIN || liveSettings.sliderMin > ZOOM_LIMIT_MAX) {
        liveSettings.sliderMin = ZOOM_LIMIT_MIN;
    }
    position = NextField(position, field, sizeof field);
    liveSettings.sliderMax = ParsePercent(field);
    if (liveSettings.sliderMax < liveSettings.sliderMin ||
        liveSettings.sliderMax > ZOOM_LIMIT_MAX) {
        liveSettings.sliderMax = ZOOM_LIMIT_MAX;
    }
    // Read unsigned, so that a negative count is out of range as well.
    position = NextField(position, field, sizeof field);
    liveSettings.previousCount = ParseDecimal(field);
    if ((uint16_t)liveSettings.previousCount > (uint16_t)ZOOM_PREVIOUS_SLOTS) {
        liveSettings.previousCount = 0;
    }
    // Every place's field is taken, also beyond previousCount, so that the
    // fixed settings always come from fields 9 to 13.
    for (int16_t i = 0; i < ZOOM_PREVIOUS_SLOTS; i++) {
        position = NextField(position, field, sizeof field);
        int16_t value = ClampEntry(ParseDecimal(field));
        liveSettings.previous[i] = (i < liveSettings.previousCount) ? value : 0;
    }
    for (int16_t i = 0; i < ZOOM_FIXED_SLOTS; i++) {
        position = NextField(position, field, sizeof field);
        liveSettings.fixed[i] = ClampEntry(ParseDecimal(field));
    }
    assert(SettingsAreValid(&liveSettings));
}

void AppendNumber(char *text, uint16_t size, int16_t value)
{
    uint16_t length = 0;

    while (text[length] != '\0') {
        length++;
    }
    assert(length + 1 + ZOOM_DECIMAL_SIZE <= size);
    text[length] = ',';
    FormatDecimal(value, text + length + 1, (uint16_t)(size - length - 1));
}

const char *NextField(const char *position, char *field, uint16_t size)
{
    const char *end = position; // the field's comma, or the line's terminator

    while (*end != '\0' && *end != ',') {
        end++;
    }
    size_t length = (size_t)(end - position); // in full, so that no field can wrap it
    assert(size >= sizeof ZOOM_EMPTY_FIELD);
    uint16_t most = (uint16_t)(size - 1); // the characters the field has room for
    if (length == 0) {
        CopyBounded(field, ZOOM_EMPTY_FIELD, most);
    } else {
        CopyBounded(field, position, length < most ? (uint16_t)length : most);
    }
    return (*end == ',') ? end + 1 : end;
}
