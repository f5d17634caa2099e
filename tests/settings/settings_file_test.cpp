// The settings file: the settings line of liveSettings kept in KORVI5.INI,
// how every stored line loads, what a save writes, and the two helpers that
// build and take apart the line.
#include "settings/percent_text.h"
#include "settings/settings_file.h"
#include "settings/zoom_settings.h"

#include "support/temp_windows_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

// The thirteen stored fields in the order of the settings line: sliderMin,
// sliderMax, previousCount, previous[0..4], fixed[0..4].
using Fields = std::array<int16_t, 13>;

// Leaves `current` out, since the settings line does not store it; a test that cares about
// `current` compares it on its own. The offsets rest on five history places and five fixed ones: 3
// + 5 = 8 and 8 + 5 = 13, so no element of the uninitialised array stays unset.
Fields FieldsOf(const ZoomSettings &settings)
{
    Fields fields;
    fields[0] = settings.sliderMin;
    fields[1] = settings.sliderMax;
    fields[2] = settings.previousCount;
    std::copy(std::begin(settings.previous), std::end(settings.previous), fields.begin() + 3);
    std::copy(std::begin(settings.fixed), std::end(settings.fixed), fields.begin() + 8);
    return fields;
}

// The reverse of FieldsOf, with `current` passed separately. Nothing is clamped or checked, so
// tests can build records that break the rules, such as STALE with its count of -3.
ZoomSettings RecordOf(const Fields &fields, int16_t current)
{
    ZoomSettings settings{};
    settings.sliderMin = fields[0];
    settings.sliderMax = fields[1];
    settings.current = current;
    settings.previousCount = fields[2];
    std::copy(fields.begin() + 3, fields.begin() + 8, settings.previous);
    std::copy(fields.begin() + 8, fields.end(), settings.fixed);
    return settings;
}

// Builds the expected line without AppendNumber, so that a save is compared with text made by
// separate code. The empty test puts a comma before each number but the first, and it works
// because a number never turns into empty text.
std::string Joined(const Fields &fields)
{
    std::string line;
    for (int16_t field : fields) {
        line += (line.empty() ? "" : ",") + std::to_string(field);
    }
    return line;
}

// Recognisable contents that a load must overwrite, or must leave alone.
constexpr Fields STALE = {-3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3, -3};
// Lies far outside the range of 10 to 400 and in none of the stored lines, so a load that clamps
// `current` or overwrites it from a field is noticed.
constexpr int16_t LIVE_CURRENT = 4321;
// A record that meets the rules and differs from STALE, so that a load that writes to
// draftSettings instead of liveSettings changes something the tests compare.
constexpr Fields DRAFT = {30, 250, 2, 60, 90, 0, 0, 0, 75, 0, 0, 0, 0};
constexpr int16_t DRAFT_CURRENT = 95;

// The defaults of a missing entry: range 10 to 400, no history, no fixed settings.
constexpr Fields DEFAULTS = {10, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The record the settings line is usually shown with, and its line and file.
constexpr Fields EXAMPLE = {25, 300, 3, 100, 150, 75, 0, 0, 50, 100, 200, 0, 0};
// Must hold the same numbers as EXAMPLE in the same order; tests use the pair as input and
// expected result in both directions.
const std::string EXAMPLE_LINE = "25,300,3,100,150,75,0,0,50,100,200,0,0";
// Spelled out rather than put together from EXAMPLE_LINE, so the section, the key and the CR LF
// line ends are compared byte for byte with what a save writes.
const std::string EXAMPLE_FILE =
    "[KORVI5ExcelVistel]\r\nKORVI5ExcelVistel=25,300,3,100,150,75,0,0,50,100,200,0,0\r\n";

// Makes text readable in failure messages: the quotes show blanks at either end, and a line end
// appears as \x0D\x0A instead of breaking the message.
std::string Visible(const std::string &text)
{
    std::string shown;
    // The loop variable is unsigned so that a byte such as 0xA5 counts as 165 and prints as \xA5.
    // As a negative char it would be widened to eight hex digits and be cut off by the small
    // buffer below.
    for (unsigned char c : text) {
        if (c == '\t') {
            shown += "\\t";
        } else if (c < 32 || c > 126) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(c));
            shown += escaped;
        } else {
            shown += static_cast<char>(c);
        }
    }
    return "\"" + shown + "\"";
}

// A stored value, meaning the text after the "=", and the thirteen fields that liveSettings must
// hold once it is loaded.
struct LoadCase {
    std::string line;
    Fields expected;
};

// Runs the load and the save against the profile file and the two global records. Load cases go
// through ExpectLoads, which writes the file, loads it over a stale record and compares; save
// cases set liveSettings and read the text back with SavedLine. The records outlive a test, so
// SetUp gives both known contents each time.
class SettingsFileTest : public TempWindowsDirectory {
protected:
    void SetUp() override
    {
        // This override hides the base's SetUp, so the base's preparation happens only through
        // this call, and it comes before anything that touches the file.
        TempWindowsDirectory::SetUp();
        liveSettings = RecordOf(STALE, LIVE_CURRENT);
        draftSettings = RecordOf(DRAFT, DRAFT_CURRENT);
    }

    // Replaces the whole file with one section and one key, so nothing from an earlier case is
    // left to be loaded.
    void WriteLine(const std::string &line) const
    {
        Write(ZOOM_PROFILE_FILE, "[KORVI5ExcelVistel]\r\nKORVI5ExcelVistel=" + line + "\r\n");
    }

    // Loads over a stale record and checks what every load must give besides
    // the fields: `current` and the draft kept, the record's invariants met.
    Fields Load()
    {
        // Done before each load, not only in SetUp, because a test loads many lines in a loop.
        // Without it a field the load forgot to set could still hold the right value from the
        // previous case.
        liveSettings = RecordOf(STALE, LIVE_CURRENT);
        LoadSettings();
        // These are EXPECT checks, so the fields are still returned after a failure and the
        // caller's comparison is reported as well.
        EXPECT_EQ(liveSettings.current, LIVE_CURRENT) << "current was changed";
        EXPECT_EQ(FieldsOf(draftSettings), DRAFT) << "the draft was changed";
        EXPECT_EQ(draftSettings.current, DRAFT_CURRENT) << "the draft was changed";
        ExpectInvariants(liveSettings);
        return FieldsOf(liveSettings);
    }

    // Stores the line, loads it, and compares all thirteen fields.
    void ExpectLoads(const LoadCase &c)
    {
        // The cases run in loops, and without the trace a failure would not tell which line was
        // stored.
        SCOPED_TRACE("stored line " + Visible(c.line));
        WriteLine(c.line);
        EXPECT_EQ(Load(), c.expected);
    }

    // The rules a loaded record keeps whatever the file held: the range lies within the limits and
    // is not reversed, the count is 0 to 5, places from the count on are 0, and filled entries lie
    // within the range. It complements the exact comparison, which covers only what a case spells
    // out.
    static void ExpectInvariants(const ZoomSettings &s)
    {
        EXPECT_LE(ZOOM_LIMIT_MIN, s.sliderMin);
        EXPECT_LE(s.sliderMin, s.sliderMax);
        EXPECT_LE(s.sliderMax, ZOOM_LIMIT_MAX);
        EXPECT_GE(s.previousCount, 0);
        EXPECT_LE(s.previousCount, ZOOM_PREVIOUS_SLOTS);
        for (int i = 0; i < ZOOM_PREVIOUS_SLOTS; i++) {
            if (i >= s.previousCount) {
                // A place in use may also hold 0, which is why only positive entries are held to
                // the range here. What a negative stored entry becomes is settled by the exact
                // field comparison, where -4 with a minimum of 20 must load as 20.
                EXPECT_EQ(s.previous[i], 0) << "previous[" << i << "] beyond the count";
            } else if (s.previous[i] > 0) {
                EXPECT_GE(s.previous[i], s.sliderMin) << "previous[" << i << "]";
                EXPECT_LE(s.previous[i], s.sliderMax) << "previous[" << i << "]";
            }
        }
        for (int i = 0; i < ZOOM_FIXED_SLOTS; i++) {
            // 0 marks an empty fixed setting and is allowed whatever the minimum is. Any other
            // value is tested, so a negative one left in place fails.
            if (s.fixed[i] != 0) {
                EXPECT_GE(s.fixed[i], s.sliderMin) << "fixed[" << i << "]";
                EXPECT_LE(s.fixed[i], s.sliderMax) << "fixed[" << i << "]";
            }
        }
    }

    // Saves liveSettings to a fresh file and answers its settings line.
    std::string SavedLine()
    {
        // Without the removal, a save that wrote nothing would leave the previous case's line to
        // be read as its result. Removing a file that does not exist is not an error here.
        std::filesystem::remove(File(ZOOM_PROFILE_FILE));
        SaveSettings();
        const std::string text = Read(ZOOM_PROFILE_FILE);
        const std::string head = "[KORVI5ExcelVistel]\r\nKORVI5ExcelVistel=";
        EXPECT_EQ(text.substr(0, head.size()), head) << "file: " << Visible(text);
        EXPECT_TRUE(text.size() >= 2 && text.substr(text.size() - 2) == "\r\n")
            << "file: " << Visible(text);
        // The checks above do not stop the function, so a short text can get this far. The length
        // below would then wrap around, and a start position beyond the end makes substr throw. An
        // empty value is not caught here: it has exactly this size and gives "" below.
        if (text.size() < head.size() + 2) {
            return "";
        }
        return text.substr(head.size(), text.size() - head.size() - 2);
    }
};

// One line for each main kind of repair, often several together. In the first, 5 becomes 10, 500
// becomes 400, the count of 7 becomes 0 and so empties 1000 and 20, and the fixed 3 rises to 10.
// The third shows the order: 200 lies below the minimum of 300, the maximum becomes 400, and only
// then are the entries of 100 raised to 300.
TEST_F(SettingsFileTest, LoadsEveryKindOfStoredLine)
{
    const LoadCase cases[] = {
        {"5,500,7,1000,20,0,0,0,3,0,0,0,0", {10, 400, 0, 0, 0, 0, 0, 0, 10, 0, 0, 0, 0}},
        {"500,450,2,100,200,0,0,0,0,0,0,0,0", {10, 400, 2, 100, 200, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"300,200,5,100,100,100,100,100,100,100,100,100,100",
         {300, 400, 5, 300, 300, 300, 300, 300, 300, 300, 300, 300, 300}},
        {"20,100,4,-4,150,50,0,0,0,0,0,0,0", {20, 100, 4, 20, 100, 50, 0, 0, 0, 0, 0, 0, 0}},
        {"50%,200%,2,30,300,120", {50, 200, 2, 50, 200, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"30,80,-1,50,60,70,0,0,90,0,0,0,0", {30, 80, 0, 0, 0, 0, 0, 0, 80, 0, 0, 0, 0}},
        {"10,400,5,12abc,abc,+30,0,5,0,0,0,0,0", {10, 400, 5, 12, 0, 30, 0, 10, 0, 0, 0, 0, 0}},
        {"20,100,2,50", {20, 100, 2, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {EXAMPLE_LINE, EXAMPLE},
    };
    for (const LoadCase &c : cases) {
        ExpectLoads(c);
    }
}

// The minimum is settled first and the maximum is compared with the settled value: in "500,300"
// the minimum becomes 10, so 300 is kept. These two numbers are read more strictly than list
// entries: "20x" and "+20" are refused, while "12abc" and "+30" in the history give 12 and 30.
// 65556 is 65536 + 20 and 65836 is 65536 + 300, so a reader that wrapped to 16 bits would accept
// both.
TEST_F(SettingsFileTest, BringsTheSliderRangeWithinTheLimits)
{
    const LoadCase cases[] = {
        // A minimum out of the limits becomes 10, also when it lies above 400.
        {"500,300,0,0,0,0,0,0,0,0,0,0,0", {10, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"401,300,0,0,0,0,0,0,0,0,0,0,0", {10, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"5,300,0,0,0,0,0,0,0,0,0,0,0", {10, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"9,300,0,0,0,0,0,0,0,0,0,0,0", {10, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"0,300,0,0,0,0,0,0,0,0,0,0,0", {10, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"-20,300,0,0,0,0,0,0,0,0,0,0,0", {10, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"+20,300,0,0,0,0,0,0,0,0,0,0,0", {10, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20x,300,0,0,0,0,0,0,0,0,0,0,0", {10, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"65556,300,0,0,0,0,0,0,0,0,0,0,0", {10, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A maximum out of the limits or below the minimum becomes 400, never the minimum.
        {"100,50,0,0,0,0,0,0,0,0,0,0,0", {100, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,401,0,0,0,0,0,0,0,0,0,0,0", {20, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,-300,0,0,0,0,0,0,0,0,0,0,0", {20, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,65836,0,0,0,0,0,0,0,0,0,0,0", {20, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // The bounds themselves are kept, also a range of one value.
        {"10,400,0,0,0,0,0,0,0,0,0,0,0", {10, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"400,400,0,0,0,0,0,0,0,0,0,0,0", {400, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"10,10,0,0,0,0,0,0,0,0,0,0,0", {10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"77,77,0,0,0,0,0,0,0,0,0,0,0", {77, 77, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // A percent sign directly after the number is read.
        {"50%,200%,0,0,0,0,0,0,0,0,0,0,0", {50, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"50 %,200%,0,0,0,0,0,0,0,0,0,0,0", {10, 200, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const LoadCase &c : cases) {
        ExpectLoads(c);
    }
}

// A count outside 0 to 5 becomes 0 and drops the whole history; it is not cut to the nearest
// bound, so 6 gives no entries rather than five. The large numbers are picked to wrap into the
// valid range: 65541 is 65536 + 5, -65533 is -65536 + 3 and -65535 is -65536 + 1.
TEST_F(SettingsFileTest, KeepsOnlyAHistoryCountOfZeroToFive)
{
    const LoadCase cases[] = {
        {"20,300,6,50,60,70,80,90,0,0,0,0,0", {20, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300,-1,50,60,70,80,90,0,0,0,0,0", {20, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300,5,50,60,70,80,90,0,0,0,0,0", {20, 300, 5, 50, 60, 70, 80, 90, 0, 0, 0, 0, 0}},
        {"20,300,5%,50,60,70,80,90,0,0,0,0,0", {20, 300, 5, 50, 60, 70, 80, 90, 0, 0, 0, 0, 0}},
        {"20,300,0,50,60,70,80,90,0,0,0,0,0", {20, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300,1,50,60,70,80,90,0,0,0,0,0", {20, 300, 1, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300, 3,50,60,70,80,90,0,0,0,0,0", {20, 300, 3, 50, 60, 70, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300,x,50,60,70,80,90,0,0,0,0,0", {20, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // The count is a plain number: a sign is read, the first non-digit ends it.
        {"20,300,+3,50,60,70,80,90,0,0,0,0,0", {20, 300, 3, 50, 60, 70, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300,3x,50,60,70,80,90,0,0,0,0,0", {20, 300, 3, 50, 60, 70, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300,2 %,50,60,70,80,90,0,0,0,0,0", {20, 300, 2, 50, 60, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Beyond 16 bits the count is held at a bound, never wrapped back into 0 to 5.
        {"20,300,65541,50,60,70,80,90,0,0,0,0,0", {20, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300,-65533,50,60,70,80,90,0,0,0,0,0", {20, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300,-65535,50,60,70,80,90,0,0,0,0,0", {20, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const LoadCase &c : cases) {
        ExpectLoads(c);
    }
}

// Entries are clamped to the loaded slider range, here 20 to 300, not to the wider limits. The
// cases with leading zeros pin the cut at fifteen characters: thirteen zeros and "25" fit and give
// 25; with fourteen only the 2 is left, which rises to 20; with fifteen nothing but zeros is left,
// and the place counts as empty.
TEST_F(SettingsFileTest, BringsHistoryAndFixedEntriesIntoTheSliderRange)
{
    const LoadCase cases[] = {
        // 0 stays empty; a negative entry rises to the minimum; one above the maximum falls to it.
        {"20,300,5,0,-4,301,20,300,0,-1,301,20,300",
         {20, 300, 5, 0, 20, 300, 20, 300, 0, 20, 300, 20, 300}},
        {"20,300,5,19,21,299,1000,-32768,19,21,299,1000,-32768",
         {20, 300, 5, 20, 21, 299, 300, 20, 20, 21, 299, 300, 20}},
        // Beyond 16 bits an entry is held at a bound and so clamped, never read as 100.
        {"20,300,2,65636,-65436,0,0,0,65636,-65436,0,0,0",
         {20, 300, 2, 300, 20, 0, 0, 0, 300, 20, 0, 0, 0}},
        // Blanks and tabs before an entry are skipped; the first non-digit ends it.
        {"20,300,3, 50,\t60,70%,0,0, 80 ,90x,0,0,0",
         {20, 300, 3, 50, 60, 70, 0, 0, 80, 90, 0, 0, 0}},
        // A field is read by its first fifteen characters only.
        {"20,300,2," + std::string(15, '0') + "25,50,0,0,0,0,0,0,0,0",
         {20, 300, 2, 0, 50, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300,2," + std::string(14, '0') + "25,50,0,0,0,0,0,0,0,0",
         {20, 300, 2, 20, 50, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300,2,50,0,0,0,0," + std::string(15, '0') + "25,0,0,0,0",
         {20, 300, 2, 50, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"20,300,2," + std::string(13, '0') + "25,50,0,0,0,0,0,0,0,0",
         {20, 300, 2, 25, 50, 0, 0, 0, 0, 0, 0, 0, 0}},
        // What lies after the fifteenth character does not spill into the next field.
        {"20,300,2,50xxxxxxxxxxxxxxxx70,60,0,0,0,0,0,0,0,0",
         {20, 300, 2, 50, 60, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const LoadCase &c : cases) {
        ExpectLoads(c);
    }
}

// The count decides what is kept, after the fields have been taken from the line. In the last case
// -4 would rise to 20 and 1000 would fall to 300 if they were in use, but with a count of 1 both
// become 0, and 110 still lands in fixed[0].
TEST_F(SettingsFileTest, EmptiesHistoryPlacesFromTheCountOn)
{
    const LoadCase cases[] = {
        {"20,300,0,50,60,70,80,90,100,0,0,0,0", {20, 300, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0}},
        {"20,300,2,50,60,70,80,90,100,0,0,0,0", {20, 300, 2, 50, 60, 0, 0, 0, 100, 0, 0, 0, 0}},
        {"20,300,4,50,60,70,80,90,100,0,0,0,0", {20, 300, 4, 50, 60, 70, 80, 0, 100, 0, 0, 0, 0}},
        // Places beyond the count are still taken: the fixed settings come from fields 9 to 13.
        {"20,300,1,50,-4,1000,abc,,110,120,130,140,150",
         {20, 300, 1, 50, 0, 0, 0, 0, 110, 120, 130, 140, 150}},
    };
    for (const LoadCase &c : cases) {
        ExpectLoads(c);
    }
}

// An empty field takes the value a missing one would: 10 for the minimum, 400 for the maximum, 0
// for the count and for an entry. It still holds its place, so the fields after it do not move up.
TEST_F(SettingsFileTest, ReadsBlanksEmptyFieldsAndExtraFieldsLikeTheWrittenLine)
{
    const LoadCase cases[] = {
        // Blanks before and after each of the first two numbers.
        {" 25 , 300 ,3,100,150,75,0,0,50,100,200,0,0", EXAMPLE},
        {"25,\t300\t,3,100,150,75,0,0,50,100,200,0,0", EXAMPLE},
        {"25 ,300 , 3 , 100 , 150 , 75 , 0 , 0 , 50 , 100 , 200 , 0 , 0 ", EXAMPLE},
        // Two commas in a row: an empty field, read like a missing one.
        {"25,300,3,100,,75,0,0,50,100,200,,0", {25, 300, 3, 100, 0, 75, 0, 0, 50, 100, 200, 0, 0}},
        {",300,3,100,150,75,0,0,50,100,200,0,0",
         {10, 300, 3, 100, 150, 75, 0, 0, 50, 100, 200, 0, 0}},
        {"25,,3,100,150,75,0,0,50,100,200,0,0",
         {25, 400, 3, 100, 150, 75, 0, 0, 50, 100, 200, 0, 0}},
        {",,,,,,,,,,,,", DEFAULTS},
        // Fields after the thirteenth are never taken.
        {"25,300,3,100,150,75,0,0,50,100,200,0,0,77", EXAMPLE},
        {"25,300,3,100,150,75,0,0,50,100,200,0,0,77,88,99,5,5,5", EXAMPLE},
        {"25,300,3,100,150,75,0,0,50,100,200,0,0,", EXAMPLE},
        // Fields missing at the end.
        {"25,300,3,100,150,75,0,0,50,100,200", EXAMPLE},
        {"25,300,3,100,150,75,0,0,50", {25, 300, 3, 100, 150, 75, 0, 0, 50, 0, 0, 0, 0}},
        {"25", {25, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"", DEFAULTS},
        {"garbage", DEFAULTS},
    };
    for (const LoadCase &c : cases) {
        ExpectLoads(c);
    }
}

// Only the first 127 characters of the stored value are read; fields beyond
// that point count as missing, and a field cut by it is read as far as it goes.
TEST_F(SettingsFileTest, ReadsOnlyTheFirst127CharactersOfTheStoredValue)
{
    // Padding after a number's digits is skipped by the field's reader.
    auto padded = [](std::string head, size_t length, const std::string &tail) {
        // Fills up to exactly the wanted length. The head and tail together must not be longer
        // than that, because the unsigned subtraction would wrap around.
        head.append(length - head.size() - tail.size(), 'x');
        return head + tail;
    };
    // The head has 11 characters and the tail 32, so 84 fillers bring the text to 127 and the
    // final 140 is read whole.
    const std::string endsAt127 = padded("20,300,5,50", 127, ",60,70,80,90,100,110,120,130,140");
    // One filler more pushes the last 0 of 140 to position 128. The field is then read as 14,
    // which the clamp raises to the minimum of 20.
    const std::string endsAt128 = padded("20,300,5,50", 128, ",60,70,80,90,100,110,120,130,140");
    // The 127th character is the first digit of fixed[0]'s 150.
    const std::string cutInFixed = padded("20,300,4,50,60,70,80,0", 127, ",1") + "50,200,300,0,0";
    // The cases prove something only if the cut falls exactly where intended, so the test stops
    // here when an edit to the strings has moved it.
    ASSERT_EQ(endsAt127.size(), 127u);
    ASSERT_EQ(endsAt128.size(), 128u);
    ASSERT_EQ(cutInFixed.substr(125, 5), ",150,");
    ASSERT_GT(cutInFixed.size(), 127u);
    const LoadCase cases[] = {
        {endsAt127, {20, 300, 5, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140}},
        {endsAt128, {20, 300, 5, 50, 60, 70, 80, 90, 100, 110, 120, 130, 20}},
        {cutInFixed, {20, 300, 4, 50, 60, 70, 80, 0, 20, 0, 0, 0, 0}},
        // Thirteen fields of fifteen characters: eight fit, the fixed settings are lost.
        {"000000000000020,000000000000300,000000000000005,000000000000050,000000000000060,"
         "000000000000070,000000000000080,000000000000090,000000000000100,000000000000110,"
         "000000000000120,000000000000130,000000000000140",
         {20, 300, 5, 50, 60, 70, 80, 90, 0, 0, 0, 0, 0}},
    };
    for (const LoadCase &c : cases) {
        ExpectLoads(c);
    }
}

// A file, section or key that is not there and a key with an empty value all end in the same
// defaults. The load must write them: Load starts from STALE, so returning early with the record
// untouched would fail.
TEST_F(SettingsFileTest, LoadsTheDefaultsWhenTheEntryIsMissing)
{
    struct {
        const char *what;
        std::string file; // "-" stands for no file at all
    } cases[] = {
        {"no file", "-"},
        {"an empty file", ""},
        {"another section", "[Other]\r\nKORVI5ExcelVistel=" + EXAMPLE_LINE + "\r\n"},
        {"another key", "[KORVI5ExcelVistel]\r\nOther=" + EXAMPLE_LINE + "\r\n"},
        {"the key in another section",
         "[KORVI5ExcelVistel]\r\nOther=1\r\n[Other]\r\nKORVI5ExcelVistel=" + EXAMPLE_LINE + "\r\n"},
        {"an empty value", "[KORVI5ExcelVistel]\r\nKORVI5ExcelVistel=\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the case before, which would otherwise still be there for the case
        // that wants none.
        std::filesystem::remove(File(ZOOM_PROFILE_FILE));
        if (c.file != "-") {
            Write(ZOOM_PROFILE_FILE, c.file);
        }
        EXPECT_EQ(Load(), DEFAULTS);
    }
}

// Sets up the record itself because Load works with one fixed `current`. The values include both
// fit codes and numbers far outside the slider range, so a load that clamped `current` would be
// caught as well.
TEST_F(SettingsFileTest, LoadLeavesCurrentAsItWas)
{
    WriteLine(EXAMPLE_LINE);
    // The braces form a list of a single element type, hence the casts beside the two constants.
    for (int16_t current : {int16_t{150}, int16_t{0}, ZOOM_FIT_SELECTION, ZOOM_FIT_USED_AREA,
                            int16_t{-32768}, int16_t{999}}) {
        SCOPED_TRACE("current " + std::to_string(current));
        liveSettings = RecordOf(STALE, current);
        LoadSettings();
        EXPECT_EQ(liveSettings.current, current);
        EXPECT_EQ(FieldsOf(liveSettings), EXAMPLE);
    }
}

TEST_F(SettingsFileTest, SavesTheExampleRecordAsItsSettingsLine)
{
    liveSettings = RecordOf(EXAMPLE, 150);
    SaveSettings();
    EXPECT_EQ(Read(ZOOM_PROFILE_FILE), EXAMPLE_FILE);
    // Saving only reads the record. The same holds for `current` below, which has no place in the
    // line.
    EXPECT_EQ(FieldsOf(liveSettings), EXAMPLE) << "a save changed the record";
    EXPECT_EQ(liveSettings.current, 150) << "a save changed the record";

    // Read back into a stale record, the same thirteen fields come out and
    // `current` keeps what it had in memory.
    liveSettings = RecordOf(STALE, 150);
    LoadSettings();
    EXPECT_EQ(FieldsOf(liveSettings), EXAMPLE);
    EXPECT_EQ(liveSettings.current, 150);
}

// Saving does not repair anything; the rules are applied on loading. The record full of -32768
// gives the longest possible line, thirteen numbers of six characters and twelve commas, 90 in
// all. That stays below the 127 characters a load reads, so a saved line is never cut.
TEST_F(SettingsFileTest, SavesAllThirteenNumbersAndNeverCurrent)
{
    const struct {
        Fields fields;
        std::string line;
    } cases[] = {
        {{10, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "10,400,0,0,0,0,0,0,0,0,0,0,0"},
        {{10, 400, 0, 0, 0, 0, 0, 0, 100, 0, 0, 0, 0}, "10,400,0,0,0,0,0,0,100,0,0,0,0"},
        {{20, 100, 3, -4, 50, -5, 0, 0, 0, 0, 0, 0, 75}, "20,100,3,-4,50,-5,0,0,0,0,0,0,75"},
        {{400, 400, 5, 400, 400, 400, 400, 400, 400, 400, 400, 400, 400},
         "400,400,5,400,400,400,400,400,400,400,400,400,400"},
        // Whatever the record holds is written as it is, in the room of the line.
        {{-32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768,
          -32768, -32768},
         "-32768,-32768,-32768,-32768,-32768,-32768,-32768,-32768,-32768,-32768,-32768,-32768,"
         "-32768"},
        {{32767, -1, 9, 1, -10, 100, 1000, 10000, -100, -1000, -10000, 0, 32767},
         "32767,-1,9,1,-10,100,1000,10000,-100,-1000,-10000,0,32767"},
    };
    for (const auto &c : cases) {
        // The thirteen fields stay the same while `current` changes, so the line must come out the
        // same three times.
        for (int16_t current : {int16_t{150}, ZOOM_FIT_USED_AREA, int16_t{12345}}) {
            SCOPED_TRACE("record " + Joined(c.fields) + ", current " + std::to_string(current));
            liveSettings = RecordOf(c.fields, current);
            EXPECT_EQ(SavedLine(), c.line);
        }
    }
}

// Compares the whole file, so a section that is lost, moved or written twice shows up as well as a
// wrong line.
TEST_F(SettingsFileTest, ReplacesTheStoredLineAndKeepsTheRestOfTheFile)
{
    Write(ZOOM_PROFILE_FILE, "[Other]\r\nkey=value\r\n[KORVI5ExcelVistel]\r\nKORVI5ExcelVistel=" +
                                 EXAMPLE_LINE + "\r\n");
    const Fields changed = {30, 250, 2, 60, 90, 0, 0, 0, 75, 0, 0, 0, 0};
    liveSettings = RecordOf(changed, 100);
    SaveSettings();
    EXPECT_EQ(Read(ZOOM_PROFILE_FILE),
              "[Other]\r\nkey=value\r\n[KORVI5ExcelVistel]\r\nKORVI5ExcelVistel=" +
                  Joined(changed) + "\r\n");
    EXPECT_EQ(Load(), changed);
}

// For a record that meets the rules a load has nothing to repair, so a save and a load must give
// back the same fields. The records sit on the edges: ranges of a single value, entries equal to
// either bound, a full history and gaps among the fixed settings.
TEST_F(SettingsFileTest, LoadsWhatItSavedForRecordsThatKeepTheRules)
{
    const Fields records[] = {
        EXAMPLE,
        DEFAULTS,
        {10, 10, 5, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10},
        {400, 400, 1, 400, 0, 0, 0, 0, 0, 400, 0, 400, 0},
        {20, 100, 4, 100, 20, 75, 100, 0, 25, 50, 75, 100, 0},
        {10, 400, 5, 400, 10, 300, 77, 200, 0, 0, 0, 0, 399},
    };
    for (const Fields &record : records) {
        SCOPED_TRACE("record " + Joined(record));
        liveSettings = RecordOf(record, 123);
        // The order matters: SavedLine leaves its file in place, and Load then reads that file
        // after making the record stale. The second comparison therefore cannot succeed on numbers
        // still in memory.
        EXPECT_EQ(SavedLine(), Joined(record));
        EXPECT_EQ(Load(), record);
    }
}

// The fit codes -4 and -5 are written to the file unchanged, but a load treats them like any other
// negative entry and raises them to the minimum, here 20. A fit code in the history or the fixed
// settings thus does not survive a save and a load.
TEST_F(SettingsFileTest, FitCodesSavedInTheListsLoadAsTheMinimum)
{
    liveSettings = RecordOf({20, 100, 3, ZOOM_FIT_SELECTION, 50, ZOOM_FIT_USED_AREA, 0, 0,
                             ZOOM_FIT_SELECTION, 0, 0, 0, 0},
                            ZOOM_FIT_SELECTION);
    EXPECT_EQ(SavedLine(), "20,100,3,-4,50,-5,0,0,-4,0,0,0,0");
    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    EXPECT_EQ(Load(), (Fields{20, 100, 3, 20, 50, 20, 0, 0, 20, 0, 0, 0, 0}));
}

// The file as another reader of INI files sees it: the machine's Python reads
// the saved file with its standard configparser.
bool RunPython(const std::string &script, const std::string &argument, std::string &output,
               int &status)
{
    // Asks the shell first, so that a missing interpreter is answered with false and is not
    // mistaken for a script that failed.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) {
        return false;
    }
    // Script and argument stand in single quotes for the shell, so neither may contain one; the
    // callers check the path, and their scripts use double quotes only. Error output is joined to
    // the normal output so that a Python traceback reaches the failure message.
    const std::string command = "python3 -c '" + script + "' '" + argument + "' 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return false;
    }
    char chunk[256];
    size_t count;
    output.clear();
    // Reads until the script closes its output, before pclose. Closing earlier could end the
    // script while it is still writing.
    while ((count = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) {
        output.append(chunk, count);
    }
    // This is a wait status, not an exit code; callers must take it apart with WIFEXITED and
    // WEXITSTATUS.
    status = pclose(pipe);
    return true;
}

// Checks the saved file with a parser that shares no code with the loader, so a mistake made alike
// in saving and loading cannot hide.
TEST_F(SettingsFileTest, SavedFileReadsTheSameInConfigParser)
{
    const std::string path = File(ZOOM_PROFILE_FILE).string();
    ASSERT_EQ(path.find('\''), std::string::npos) << "cannot quote " << path;
    // The file is opened as ASCII, so any other byte makes the script fail. Python's text mode
    // turns CR LF into a plain line feed, and print adds one at the end, which is why the
    // comparison below expects the line and "\n".
    const std::string script = "import configparser, sys\n"
                               "parser = configparser.ConfigParser(interpolation=None)\n"
                               "with open(sys.argv[1], encoding=\"ascii\") as f:\n"
                               "    parser.read_file(f)\n"
                               "print(parser[\"KORVI5ExcelVistel\"][\"KORVI5ExcelVistel\"])\n";
    const Fields records[] = {EXAMPLE, {20, 100, 3, -4, 50, -5, 0, 0, 0, 0, 0, 0, 75}};
    for (const Fields &record : records) {
        SCOPED_TRACE("record " + Joined(record));
        liveSettings = RecordOf(record, 150);
        SaveSettings();
        std::string output;
        int status = -1;
        // A missing interpreter fails the test rather than skipping it, so the check cannot drop
        // out unnoticed.
        if (!RunPython(script, path, output, status)) {
            FAIL() << "python3 was not found on PATH; the check of the saved file with "
                      "configparser needs it";
        }
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "configparser could not read the file: " << output;
        EXPECT_EQ(output, Joined(record) + "\n");
    }
}

// The other direction: the loader must find the key whatever its case, skip the blanks around the
// "=" and accept lines that end in a bare line feed, none of which a file from SaveSettings would
// exercise.
TEST_F(SettingsFileTest, LoadsAFileThatConfigParserWrote)
{
    const std::string path = File(ZOOM_PROFILE_FILE).string();
    ASSERT_EQ(path.find('\''), std::string::npos) << "cannot quote " << path;
    // configparser writes the key in lower case and blanks around the "=".
    const std::string script = "import configparser, sys\n"
                               "parser = configparser.ConfigParser(interpolation=None)\n"
                               "parser[\"KORVI5ExcelVistel\"] = {\"KORVI5ExcelVistel\": \"" +
                               EXAMPLE_LINE +
                               "\"}\n"
                               "with open(sys.argv[1], \"w\", encoding=\"ascii\") as f:\n"
                               "    parser.write(f)\n";
    std::string output;
    int status = -1;
    if (!RunPython(script, path, output, status)) {
        FAIL() << "python3 was not found on PATH; writing the file with configparser needs it";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "configparser could not write the file: " << output;
    EXPECT_EQ(Load(), EXAMPLE) << "file: " << Visible(Read(ZOOM_PROFILE_FILE));
}

// The text already in the buffer, the number to add, and the whole text expected afterwards.
struct AppendCase {
    std::string text;
    int16_t value;
    std::string expected;
};

// The comma comes before the number even when the text is empty, so 25 added to "" gives ",25".
// The caller has to deal with that leading comma.
TEST(AppendNumber, AddsACommaAndTheDecimalFormWithinItsRoom)
{
    const AppendCase cases[] = {
        {"", 25, ",25"},       {",25", -4, ",25,-4"},
        {"abc", 0, "abc,0"},   {",1", -32768, ",1,-32768"},
        {"", 32767, ",32767"}, {",0,0", 400, ",0,0,400"},
    };
    // A filler byte that occurs in none of the texts, so a write past the permitted room can be
    // told from memory left alone.
    constexpr char UNTOUCHED = '\xA5';
    for (const AppendCase &c : cases) {
        SCOPED_TRACE("text " + Visible(c.text) + ", value " + std::to_string(c.value));
        char buffer[64];
        std::memset(buffer, UNTOUCHED, sizeof buffer);
        // Copies the terminator too. The rest of the buffer is filler, so without it the text
        // would have no end to append at.
        std::memcpy(buffer, c.text.c_str(), c.text.size() + 1);
        // The room: the text's bytes and ZOOM_DECIMAL_SIZE more.
        const size_t room = c.text.size() + 1 + ZOOM_DECIMAL_SIZE;
        AppendNumber(buffer, static_cast<uint16_t>(room), c.value);
        EXPECT_STREQ(buffer, c.expected.c_str());
        for (size_t i = room; i < sizeof buffer; i++) {
            EXPECT_EQ(buffer[i], UNTOUCHED) << "byte " << i << " beyond the room was written";
        }
    }
}

// Thirteen calls on one buffer, as for a whole record. The result starts with a comma that the
// stored line does not have, so code that saves such a line must leave out its first character.
TEST(AppendNumber, BuildsALineOfThirteenNumbers)
{
    // Starts as empty text; the first call needs a terminator to append at.
    char line[ZOOM_LINE_SIZE] = "";
    for (int16_t value : EXAMPLE) {
        AppendNumber(line, sizeof line, value);
    }
    EXPECT_EQ(std::string(line), "," + EXAMPLE_LINE);
}

struct FieldCase {
    std::string line;
    std::string field;
    size_t next; // where the answered position lies, counted from the line's start
};

// The answered position lies just after the comma, or on the terminator when no comma follows:
// "25,300" gives 3 and "25" gives 2. An empty field is delivered as a single blank, not as empty
// text. Cutting a field does not change where the next begins: with sixteen digits and a comma,
// fifteen are delivered and the position is 17.
TEST(NextField, DeliversOneFieldAndThePositionAfterItsComma)
{
    const FieldCase cases[] = {
        {"25,300", "25", 3},
        {"25", "25", 2},
        {",300", " ", 1},
        {"", " ", 0},
        {" 25 ,3", " 25 ", 5},
        {"\t,", "\t", 2},
        {"50%,", "50%", 4},
        // Fifteen characters are delivered whole.
        {"123456789012345,7", "123456789012345", 16},
        {"123456789012345", "123456789012345", 15},
        // A longer field is cut to fifteen, and the rest is skipped up to its comma.
        {"1234567890123456,7", "123456789012345", 17},
        {"12345678901234567890,7", "123456789012345", 21},
        {"12345678901234567890", "123456789012345", 20},
    };
    constexpr char UNTOUCHED = '\xA5';
    for (const FieldCase &c : cases) {
        SCOPED_TRACE("line " + Visible(c.line));
        // The eight bytes beyond the size given to NextField are guards; the loop below checks
        // that they still hold the filler.
        char field[ZOOM_TEXT_SIZE + 8];
        std::memset(field, UNTOUCHED, sizeof field);
        const char *line = c.line.c_str();
        EXPECT_EQ(NextField(line, field, ZOOM_TEXT_SIZE) - line,
                  static_cast<std::ptrdiff_t>(c.next));
        EXPECT_STREQ(field, c.field.c_str());
        for (size_t i = ZOOM_TEXT_SIZE; i < sizeof field; i++) {
            EXPECT_EQ(field[i], UNTOUCHED) << "byte " << i << " beyond the field was written";
        }
    }
}

// Feeds each answered position into the next call. At the terminator the position no longer moves
// and each further call delivers a blank, so a reader may ask for thirteen fields of a shorter
// line without running past its end. In "1,2," the third field is already such a blank.
TEST(NextField, WalksALineAndThenDeliversEmptyFieldsAtItsEnd)
{
    const struct {
        std::string line;
        std::vector<std::string> fields; // then only empty fields
    } cases[] = {
        {"a,,b", {"a", " ", "b"}},
        {"25,300,3", {"25", "300", "3"}},
        {"1,2,", {"1", "2", " "}},
        {"12345678901234567890,x", {"123456789012345", "x"}},
        {"", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("line " + Visible(c.line));
        const char *position = c.line.c_str();
        const char *terminator = position + c.line.size();
        char field[ZOOM_TEXT_SIZE];
        for (const std::string &expected : c.fields) {
            position = NextField(position, field, sizeof field);
            EXPECT_STREQ(field, expected.c_str());
        }
        EXPECT_EQ(position, terminator) << "the line's end was not reached";
        for (int call = 0; call < 3; call++) {
            SCOPED_TRACE("call " + std::to_string(call) + " after the end");
            // Puts old text in the buffer, so a call at the end that left it unwritten would be
            // noticed.
            std::strcpy(field, "stale");
            EXPECT_EQ(NextField(position, field, sizeof field), terminator);
            EXPECT_STREQ(field, " ");
        }
    }
}

} // namespace

// The lengths surround 65536, where a 16-bit counter would wrap to 0 and could deliver the wrong
// part of the field or stop short of its comma. The result must be the same fifteen digits, with
// the position one past the comma.
TEST(NextField, CutsAFieldOfAnyLengthToFifteenCharacters)
{
    for (size_t length : {65535u, 65536u, 65537u, 200000u}) {
        SCOPED_TRACE(length);
        // Kept in a named string because the answered pointer points into its storage and is used
        // after the call.
        std::string line = std::string(length, '7') + ",5";
        char field[ZOOM_TEXT_SIZE];
        const char *next = NextField(line.c_str(), field, sizeof field);
        EXPECT_STREQ(field, std::string(15, '7').c_str());
        EXPECT_EQ(next - line.c_str(), static_cast<std::ptrdiff_t>(length + 1));
    }
}

// The file mixes CR LF with bare line feeds, has comments and blank lines, spells the section and
// key in lower case and ends without a line end. Saving must leave these as they are and replace
// just the one line, whose indent and inner blanks are lost.
TEST_F(SettingsFileTest, SaveKeepsAHandWrittenFileButForTheSettingsLine)
{
    const std::string before = "; zoom settings, edited by hand\r\n"
                               "[Desktop]\r\n"
                               "Wallpaper=tiles.bmp\n"
                               "\r\n"
                               "[korvi5excelvistel]\n"
                               "; the line below is the add-in's\n"
                               "  korvi5excelvistel = 50%, 200% ,2,100\r\n"
                               "Other=kept\n"
                               "\n"
                               "[Fonts]\r\n"
                               "Sans=8";
    Write(ZOOM_PROFILE_FILE, before);
    // Fills liveSettings from the file before the save. The line has only four fields, 50, 200, a
    // count of 2 and one entry of 100, so the second history place and the fixed settings become 0
    // and are written out as such.
    Load();
    EXPECT_EQ(liveSettings.sliderMin, 50);
    EXPECT_EQ(liveSettings.sliderMax, 200);

    SaveSettings();
    std::string expected = before;
    // Must match its line in the text above exactly. If the two drift apart, find gives npos and
    // replace throws, so the test cannot pass by comparing an unchanged text.
    const std::string old = "  korvi5excelvistel = 50%, 200% ,2,100\r\n";
    // The file's own spelling of the key stays.
    expected.replace(expected.find(old), old.size(),
                     "korvi5excelvistel=50,200,2,100,0,0,0,0,0,0,0,0,0\r\n");
    EXPECT_EQ(Read(ZOOM_PROFILE_FILE), expected);
}
