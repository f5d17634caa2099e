// The settings record of the zoom dialog: slider range, the zoom being chosen,
// the history of previous settings and the fixed settings, with the limits and
// special codes every other subsystem uses.
#ifndef TAVIXL_SETTINGS_ZOOM_SETTINGS_H
#define TAVIXL_SETTINGS_ZOOM_SETTINGS_H

#include <stdint.h>

// Lowest and highest zoom percentage accepted anywhere.
constexpr int16_t ZOOM_LIMIT_MIN = 10;
constexpr int16_t ZOOM_LIMIT_MAX = 400;

// Codes that `current` may hold in place of a percentage.
constexpr int16_t ZOOM_FIT_SELECTION = -4;
constexpr int16_t ZOOM_FIT_USED_AREA = -5;

// Places in the two lists; also the largest previousCount.
constexpr int16_t ZOOM_PREVIOUS_SLOTS = 5;
constexpr int16_t ZOOM_FIXED_SLOTS = 5;

// Fourteen signed 16-bit fields, in the order the record has always had.
// Once loaded: ZOOM_LIMIT_MIN <= sliderMin <= sliderMax <= ZOOM_LIMIT_MAX;
// 0 <= previousCount <= ZOOM_PREVIOUS_SLOTS; previous[i] == 0 for every
// i >= previousCount; every non-zero fixed entry and every positive previous
// entry lies in [sliderMin, sliderMax]. 0 marks an empty place in both lists.
struct ZoomSettings {
    int16_t sliderMin;
    int16_t sliderMax;
    int16_t current; // never written to the settings file
    int16_t previousCount;
    int16_t previous[ZOOM_PREVIOUS_SLOTS]; // most recent first
    int16_t fixed[ZOOM_FIXED_SLOTS];       // in the order the user entered them
};

// The record in use, and the customize dialog's working copy of it. Both are
// zero when the library is loaded and shared by every caller of the library.
extern ZoomSettings liveSettings;
extern ZoomSettings draftSettings;

// Whether settings keeps the record's rule above, as a load and a commit
// leave liveSettings; `current` is not part of the rule.
bool SettingsAreValid(const ZoomSettings *settings);

// Puts value at the head of liveSettings.previous, taking out its first
// occurrence among the first previousCount - 1 places or else dropping the
// last place in use. Places at previousCount and beyond are never touched;
// with previousCount 0 nothing changes. No range test is made; previousCount
// must lie in 0..ZOOM_PREVIOUS_SLOTS.
void RememberZoom(int16_t value);

#endif
