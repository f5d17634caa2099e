// Arbitrary bytes as a stored settings line and as percentage texts: nothing
// may crash, every load must leave the record within its invariants, and a
// loaded record must survive a save and a load unchanged.
#include "settings/percent_text.h"
#include "settings/settings_file.h"
#include "settings/zoom_settings.h"

#include <win16/profile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

// A false condition traps at once, whether or not NDEBUG is defined, so the fuzzer reports the
// input as a crash.
void Require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

// Beyond the range checks, this holds the history to its packing: slots at or past previousCount
// must be 0. With a count of 2, previous[2] onwards may hold nothing, while a 0 in the first two
// slots still passes.
void CheckInvariants(const ZoomSettings &s)
{
    Require(ZOOM_LIMIT_MIN <= s.sliderMin && s.sliderMin <= s.sliderMax &&
            s.sliderMax <= ZOOM_LIMIT_MAX);
    Require(0 <= s.previousCount && s.previousCount <= ZOOM_PREVIOUS_SLOTS);
    for (int i = 0; i < ZOOM_PREVIOUS_SLOTS; i++) {
        int16_t v = s.previous[i];
        Require(i < s.previousCount || v == 0);
        Require(v == 0 || (s.sliderMin <= v && v <= s.sliderMax));
    }
    for (int16_t v : s.fixed) {
        Require(v == 0 || (s.sliderMin <= v && v <= s.sliderMax));
    }
}

void CheckTexts(const std::string &text)
{
    int16_t percent = ParsePercent(text.c_str());
    Require(percent == ZOOM_REJECTED || percent >= 0);

    char formatted[ZOOM_PERCENT_SIZE];
    int16_t decimal = ParseDecimal(text.c_str());
    // The buffer has room for percent text because the next format reuses it; the decimal text is
    // held to its own, separate capacity.
    FormatDecimal(decimal, formatted, sizeof formatted);
    Require(std::strlen(formatted) < ZOOM_DECIMAL_SIZE && ParseDecimal(formatted) == decimal);
    FormatPercent(formatted, sizeof formatted, decimal);
    Require(std::strlen(formatted) < ZOOM_PERCENT_SIZE);
    // Only decimals from 0 up must survive the trip through percent text, since ParsePercent
    // answers no negative percentage.
    Require(decimal < 0 || ParsePercent(formatted) == decimal);

    // Fields come one by one, each at most 15 characters and never empty,
    // and the walk always reaches the end of the line.
    char field[ZOOM_TEXT_SIZE];
    // The end comes from strlen, not text.size(), because the input may contain zero bytes: for
    // the bytes 1, 2, 0, 3 given as characters, the walk must stop after two.
    const char *end = text.c_str() + std::strlen(text.c_str());
    const char *position = text.c_str();
    while (position != end) {
        const char *next = NextField(position, field, sizeof field);
        // Strict progress is what makes this loop finish.
        Require(next > position && next <= end);
        Require(std::strlen(field) >= 1 && std::strlen(field) < ZOOM_TEXT_SIZE);
        position = next;
    }
    // At the end of the line NextField must stay where it is and answer a single space.
    Require(NextField(end, field, sizeof field) == end && std::strcmp(field, " ") == 0);
}

void CheckLoad(const std::string &stored)
{
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before LoadSettings reads it.
    std::ofstream(win16::ProfilePath(ZOOM_PROFILE_FILE), std::ios::binary | std::ios::trunc)
        << "[" << ZOOM_PROFILE_SECTION << "]\r\n"
        << ZOOM_PROFILE_KEY << "=" << stored << "\r\n";
    // A marker value: loading must leave `current` alone.
    liveSettings.current = 12345;
    LoadSettings();
    CheckInvariants(liveSettings);
    Require(liveSettings.current == 12345);

    ZoomSettings loaded = liveSettings;
    SaveSettings();
    // Clearing the record keeps leftovers of the first load from hiding a value the second one
    // fails to restore. `current` is put back by hand because loading does not set it, yet the
    // comparison covers the whole record.
    std::memset(&liveSettings, 0, sizeof liveSettings);
    liveSettings.current = loaded.current;
    LoadSettings();
    Require(std::memcmp(&loaded, &liveSettings, sizeof loaded) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A writable array, since mkdtemp replaces the X characters in place.
    char directory[] = "/tmp/tavixl-fuzz-XXXXXX";
    Require(::mkdtemp(directory) != nullptr);
    win16::SetWindowsDirectory(directory);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    CheckTexts(text);
    CheckLoad(text);
    return 0;
}
