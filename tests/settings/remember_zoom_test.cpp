// The history rule: each confirmed zoom goes to the head of the previous
// settings, within the places the count puts in use.
#include "settings/zoom_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Places = std::array<int16_t, ZOOM_PREVIOUS_SLOTS>;

Places PreviousOf(const ZoomSettings &settings)
{
    Places places;
    std::copy(std::begin(settings.previous), std::end(settings.previous), places.begin());
    return places;
}

std::string Describe(const Places &places)
{
    std::string text;
    for (int16_t place : places) {
        text += (text.empty() ? "" : ", ") + std::to_string(place);
    }
    return text;
}

// A record whose every field but the previous list is recognisable, so that a
// write to the wrong field shows.
ZoomSettings RecordWith(const Places &previous, int16_t count)
{
    ZoomSettings settings{};
    settings.sliderMin = 25;
    settings.sliderMax = 350;
    settings.current = 175;
    settings.previousCount = count;
    std::copy(previous.begin(), previous.end(), settings.previous);
    const int16_t fixed[ZOOM_FIXED_SLOTS] = {50, 100, 200, 300, 33};
    std::copy(std::begin(fixed), std::end(fixed), settings.fixed);
    return settings;
}

// Everything but the previous list is as in expected.
void ExpectOtherFieldsKept(const ZoomSettings &actual, const ZoomSettings &expected)
{
    EXPECT_EQ(actual.sliderMin, expected.sliderMin);
    EXPECT_EQ(actual.sliderMax, expected.sliderMax);
    EXPECT_EQ(actual.current, expected.current);
    EXPECT_EQ(actual.previousCount, expected.previousCount);
    for (int i = 0; i < ZOOM_FIXED_SLOTS; i++) {
        EXPECT_EQ(actual.fixed[i], expected.fixed[i]) << "fixed[" << i << "]";
    }
}

class RememberZoomTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        liveSettings = RecordWith({0, 0, 0, 0, 0}, 0);
        draftSettings = RecordWith({1, 2, 3, 4, 5}, 5);
        draftSettings.current = -99;
    }

    // Runs the rule on liveSettings and checks that only the previous list
    // of liveSettings may have changed.
    void Remember(int16_t value)
    {
        const ZoomSettings liveBefore = liveSettings;
        const ZoomSettings draftBefore = draftSettings;
        RememberZoom(value);
        ExpectOtherFieldsKept(liveSettings, liveBefore);
        ExpectOtherFieldsKept(draftSettings, draftBefore);
        EXPECT_EQ(PreviousOf(draftSettings), PreviousOf(draftBefore)) << "draft list changed";
    }
};

struct HistoryCase {
    Places before;
    int16_t count;
    int16_t value;
    Places after;
};

TEST_F(RememberZoomTest, PutsTheValueAtTheHeadOfTheHistory)
{
    const HistoryCase cases[] = {
        {{150, 100, 75, 0, 0}, 3, 100, {100, 150, 75, 0, 0}},
        // The last place in use is not searched; the shift drops it instead.
        {{150, 100, 75, 0, 0}, 3, 75, {75, 150, 100, 0, 0}},
        {{150, 100, 75, 0, 0}, 3, 200, {200, 150, 100, 0, 0}},
        {{150, 100, 75, 0, 0}, 3, 150, {150, 100, 75, 0, 0}},
        {{100, 0, 0, 0, 0}, 3, 150, {150, 100, 0, 0, 0}},
        {{150, 100, 0, 0, 0}, 2, 75, {75, 150, 0, 0, 0}},
        {{150, 100, 75, 50, 25}, 5, 50, {50, 150, 100, 75, 25}},
        {{150, 100, 75, 50, 25}, 5, 300, {300, 150, 100, 75, 50}},
        {{150, 0, 0, 0, 0}, 1, 100, {100, 0, 0, 0, 0}},
        {{0, 0, 0, 0, 0}, 0, 100, {0, 0, 0, 0, 0}},
        // Only the first of two equal entries is taken out.
        {{100, 75, 100, 0, 0}, 3, 100, {100, 75, 100, 0, 0}},
    };
    for (const HistoryCase &c : cases) {
        SCOPED_TRACE("previous " + Describe(c.before) + ", count " + std::to_string(c.count) +
                     ", value " + std::to_string(c.value));
        liveSettings = RecordWith(c.before, c.count);
        Remember(c.value);
        EXPECT_EQ(PreviousOf(liveSettings), c.after);
    }
}

TEST_F(RememberZoomTest, RecordsAnyValueWithoutARangeTest)
{
    const HistoryCase cases[] = {
        {{150, 100, 75, 0, 0}, 3, ZOOM_FIT_SELECTION, {ZOOM_FIT_SELECTION, 150, 100, 0, 0}},
        {{-5, 100, 75, 0, 0}, 3, ZOOM_FIT_USED_AREA, {ZOOM_FIT_USED_AREA, 100, 75, 0, 0}},
        {{150, 100, 75, 0, 0}, 3, 5000, {5000, 150, 100, 0, 0}},
        {{150, 100, 75, 0, 0}, 3, INT16_MIN, {INT16_MIN, 150, 100, 0, 0}},
    };
    for (const HistoryCase &c : cases) {
        SCOPED_TRACE("previous " + Describe(c.before) + ", count " + std::to_string(c.count) +
                     ", value " + std::to_string(c.value));
        liveSettings = RecordWith(c.before, c.count);
        Remember(c.value);
        EXPECT_EQ(PreviousOf(liveSettings), c.after);
    }
}

// The rule's effect, said another way: the first n places are a list of n
// entries; a value among the first n - 1 is taken out, else the last entry
// goes, and the value is put in front.
std::vector<int16_t> Expected(std::vector<int16_t> inUse, int16_t value)
{
    if (inUse.empty()) {
        return inUse;
    }
    auto searched = inUse.end() - 1;
    auto found = std::find(inUse.begin(), searched, value);
    inUse.erase(found != searched ? found : searched);
    inUse.insert(inUse.begin(), value);
    return inUse;
}

// Places beyond the count are neither read nor written, however many zooms
// are confirmed: zeros stay zeros, and other numbers there (even the value
// being remembered) stay where they are and are never found.
TEST_F(RememberZoomTest, LeavesPlacesBeyondTheCountAloneThroughManyZooms)
{
    const int16_t zooms[] = {100, 150, 75,  100, 200, 75, 75,  50,
                             150, 300, 100, 25,  50,  50, 400, 10};
    for (int16_t beyond : {int16_t{0}, int16_t{100}, int16_t{-4}}) {
        for (int16_t count = 0; count <= ZOOM_PREVIOUS_SLOTS; count++) {
            Places start;
            for (int i = 0; i < ZOOM_PREVIOUS_SLOTS; i++) {
                start[i] = i < count ? 0 : beyond;
            }
            liveSettings = RecordWith(start, count);
            std::vector<int16_t> model(count, 0);
            for (int round = 0; round < 20; round++) {
                for (int16_t zoom : zooms) {
                    SCOPED_TRACE("count " + std::to_string(count) + ", places beyond hold " +
                                 std::to_string(beyond) + ", round " + std::to_string(round) +
                                 ", value " + std::to_string(zoom));
                    const Places before = PreviousOf(liveSettings);
                    Remember(zoom);
                    model = Expected(model, zoom);
                    Places expected = start;
                    std::copy(model.begin(), model.end(), expected.begin());
                    ASSERT_EQ(PreviousOf(liveSettings), expected) << "before: " << Describe(before);
                }
            }
        }
    }
}

TEST_F(RememberZoomTest, WithNoHistoryChangesNothing)
{
    const Places held = {150, 100, 75, 50, 25};
    liveSettings = RecordWith(held, 0);
    for (int16_t value : {int16_t{150}, int16_t{25}, int16_t{300}, int16_t{0}}) {
        SCOPED_TRACE("value " + std::to_string(value));
        Remember(value);
        EXPECT_EQ(PreviousOf(liveSettings), held);
    }
}

// The rule relies on a count within the slots, and stops on any other.
TEST(RememberZoomDeathTest, ACountOutsideTheSlotsIsCaught)
{
    for (int16_t count : {int16_t{-1}, int16_t{ZOOM_PREVIOUS_SLOTS + 1}}) {
        SCOPED_TRACE("count " + std::to_string(count));
        liveSettings = RecordWith({150, 100, 75, 50, 25}, count);
        EXPECT_DEATH(RememberZoom(100), "count");
    }
    liveSettings = ZoomSettings{};
}

} // namespace
