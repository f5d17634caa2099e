// The settings record's rule, as SettingsAreValid reads it: the range within
// the limits, the count within the slots, no entry beyond the count, and
// every entry in use within the range.
#include "settings/zoom_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// A record that keeps the rule, with room to break each part of it.
ZoomSettings Kept()
{
    // Value-initialising zeroes the whole record first, so a field not set below holds zero.
    ZoomSettings settings{};
    // The failing rows step just outside these bounds: 24 lies one below 25, and 351 one above
    // 350.
    settings.sliderMin = 25;
    settings.sliderMax = 350;
    settings.current = 175;
    settings.previousCount = 3;
    // Only the first three entries are in use, matching previousCount; the rest must stay zero for
    // the record to be valid.
    const int16_t previous[ZOOM_PREVIOUS_SLOTS] = {100, 150, 75, 0, 0};
    // Zeros may stand between fixed entries, since there is no count for them: slots 1 and 3 are
    // empty here and the record still passes.
    const int16_t fixed[ZOOM_FIXED_SLOTS] = {50, 0, 200, 0, 350};
    std::copy(std::begin(previous), std::end(previous), settings.previous);
    std::copy(std::begin(fixed), std::end(fixed), settings.fixed);
    return settings;
}

TEST(SettingsAreValid, HoldsEachPartOfTheRecordsRule)
{
    // Each row makes its change to a fresh record from Kept. A fit code is accepted in the history
    // within the count, but not beyond the count nor among the fixed entries.
    const struct {
        const char *change;
        std::function<void(ZoomSettings &)> apply;
        bool valid;
    } cases[] = {
        {"nothing", [](ZoomSettings &) {}, true},
        {"the range at both limits",
         [](ZoomSettings &s) {
             s.sliderMin = ZOOM_LIMIT_MIN;
             s.sliderMax = ZOOM_LIMIT_MAX;
         },
         true},
        {"a range of one value",
         [](ZoomSettings &s) {
             // Starting from zeros drops Kept's other entries; 150 or 50 would fall outside a
             // range of 100 to 100.
             s = ZoomSettings{};
             s.sliderMin = s.sliderMax = 100;
             s.previousCount = 1;
             s.previous[0] = s.fixed[3] = 100;
         },
         true},
        {"entries at both ends of the range",
         [](ZoomSettings &s) {
             // Both bounds are inclusive, and previous[2] is the last entry within the count of
             // three.
             s.previous[0] = s.fixed[0] = 25;
             s.previous[2] = s.fixed[1] = 350;
         },
         true},
        {"a fit code in the history", [](ZoomSettings &s) { s.previous[1] = ZOOM_FIT_USED_AREA; },
         true},
        {"any current zoom", [](ZoomSettings &s) { s.current = -32768; }, true},
        {"no history at all",
         [](ZoomSettings &s) {
             s.previousCount = 0;
             // With a count of zero every slot lies beyond it, so the old 100, 150 and 75 must be
             // cleared too.
             std::fill(std::begin(s.previous), std::end(s.previous), int16_t{0});
         },
         true},
        {"every place in use", [](ZoomSettings &s) { s.previousCount = 5; }, true},
        {"a minimum below the limit", [](ZoomSettings &s) { s.sliderMin = ZOOM_LIMIT_MIN - 1; },
         false},
        {"a maximum above the limit", [](ZoomSettings &s) { s.sliderMax = ZOOM_LIMIT_MAX + 1; },
         false},
        {"a minimum above the maximum",
         [](ZoomSettings &s) {
             // An empty record leaves the reversed range, 200 to 100, as the only reason to reject
             // it.
             s = ZoomSettings{};
             s.sliderMin = 200;
             s.sliderMax = 100;
         },
         false},
        {"a negative count", [](ZoomSettings &s) { s.previousCount = -1; }, false},
        {"a count beyond the slots",
         [](ZoomSettings &s) { s.previousCount = ZOOM_PREVIOUS_SLOTS + 1; }, false},
        {"an entry beyond the count", [](ZoomSettings &s) { s.previous[3] = 100; }, false},
        {"a fit code beyond the count", [](ZoomSettings &s) { s.previous[4] = ZOOM_FIT_SELECTION; },
         false},
        {"a previous entry above the range", [](ZoomSettings &s) { s.previous[0] = 351; }, false},
        {"a previous entry below the range", [](ZoomSettings &s) { s.previous[2] = 24; }, false},
        {"a fixed entry above the range", [](ZoomSettings &s) { s.fixed[4] = 351; }, false},
        {"a fixed entry below the range", [](ZoomSettings &s) { s.fixed[1] = 24; }, false},
        {"a negative fixed entry", [](ZoomSettings &s) { s.fixed[3] = ZOOM_FIT_SELECTION; }, false},
    };
    for (const auto &c : cases) {
        // Names the row in a failure message, as all rows share one expectation.
        SCOPED_TRACE(c.change);
        // Built anew for each row, so one row's change can't leak into the next.
        ZoomSettings settings = Kept();
        c.apply(settings);
        EXPECT_EQ(SettingsAreValid(&settings), c.valid);
    }
}

} // namespace
