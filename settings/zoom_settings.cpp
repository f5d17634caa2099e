// The two settings records and the history rule.
#include "zoom_settings.h"

ZoomSettings liveSettings;
ZoomSettings draftSettings;

void RememberZoom(int16_t value)
{
    int16_t *previous = liveSettings.previous;
    int16_t count = liveSettings.previousCount; // 0..ZOOM_PREVIOUS_SLOTS by the record's rule
    int16_t found = -1;                         // index of value's first occurrence, or -1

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
