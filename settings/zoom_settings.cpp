// The two settings records and the history rule.
#include "zoom_settings.h"

#include <assert.h>

ZoomSettings liveSettings;
ZoomSettings draftSettings;

// Whether entry lies in the settings' slider range.
static bool IsInRange(const ZoomSettings *settings, int16_t entry)
{
    return entry >= settings->sliderMin && entry <= settings->sliderMax;
}

bool SettingsAreValid(const ZoomSettings *settings)
{
    if (settings->sliderMin < ZOOM_LIMIT_MIN || settings->sliderMin > settings->sliderMax ||
        settings->sliderMax > ZOOM_LIMIT_MAX) {
        return false;
    }
    if (settings->previousCount < 0 || settings->previousCount > ZOOM_PREVIOUS_SLOTS) {
        return false;
    }
    for (int16_t i = 0; i < ZOOM_PREVIOUS_SLOTS; i++) {
        int16_t entry = settings->previous[i];
        if ((i >= settings->previousCount && entry != 0) ||
            (entry > 0 && !IsInRange(settings, entry))) {
            return false;
        }
    }
    for (int16_t i = 0; i < ZOOM_FIXED_SLOTS; i++) {
        if (settings->fixed[i] != 0 && !IsInRange(settings, settings->fixed[i])) {
            return false;
        }
    }
    return true;
}

void RememberZoom(int16_t value)
{
    int16_t *previous = liveSettings.previous;
    int16_t count = liveSettings.previousCount; // 0..ZOOM_PREVIOUS_SLOTS by the record's rule
    int16_t found = -1;                         // index of value's first occurrence, or -1

    assert(count >= 0 && count <= ZOOM_PREVIOUS_SLOTS);

    // The last place in use is not searched: the shift below drops it anyway.
    for (int16_t i = 0; i <= count - 2 && found < 0; i++) {
        if (previous[i] == value) {
            found = i;
        }
    }
    if (found >= 0) {
        for (int16_t k = found; k <= count - 2; k++) {
            previous[k] = previous[k + 1];
        }
    }
    for (int16_t k = count - 1; k >= 1; k--) {
        previous[k] = previous[k - 1];
    }
    if (count >= 1) {
        previous[0] = value;
    }
}
