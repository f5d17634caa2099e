// Random input through both dialogs, many runs from fixed seeds: whatever a
// person does, the settings keep their rules, the host is left with nothing
// outstanding, and the settings file reads back as the record it saved.
//   TAVIXL_RANDOM_SEED=n replays one run; TAVIXL_RANDOM_RUNS=n sets how many.
#include "support/addin_fixture.h"

#include "dialogs/customize_dialog.h"
#include "resources/resource_ids.h"

#include <cstdlib>
#include <cstring>
#include <random>

namespace {

using RandomInput = AddIn;

// An unset variable gives fallback, while one that does not start with a number gives 0. For the
// seed, 0 means no replay; for the number of runs, it means none at all.
unsigned long EnvNumber(const char *name, unsigned long fallback)
{
    const char *text = std::getenv(name);
    return text != nullptr ? std::strtoul(text, nullptr, 10) : fallback;
}

// Stricter than SettingsAreValid on the history: a negative previous entry passes there but fails
// here. The checks are not fatal, so one run can report several broken rules.
void ExpectInvariants(const ZoomSettings &s)
{
    EXPECT_TRUE(ZOOM_LIMIT_MIN <= s.sliderMin && s.sliderMin <= s.sliderMax &&
                s.sliderMax <= ZOOM_LIMIT_MAX)
        << s.sliderMin << ".." << s.sliderMax;
    EXPECT_TRUE(0 <= s.previousCount && s.previousCount <= ZOOM_PREVIOUS_SLOTS);
    for (int i = 0; i < ZOOM_PREVIOUS_SLOTS; i++) {
        int16_t v = s.previous[i];
        EXPECT_TRUE(i < s.previousCount || v == 0) << "previous[" << i << "] = " << v;
        EXPECT_TRUE(v == 0 || (s.sliderMin <= v && v <= s.sliderMax)) << "previous " << v;
    }
    for (int16_t v : s.fixed) {
        EXPECT_TRUE(v == 0 || (s.sliderMin <= v && v <= s.sliderMax)) << "fixed " << v;
    }
}

// Chooses each next step from what the screen shows at that moment.
class Driver {
public:
    // Keeps references to the script and the generator, so both must outlive the driver. steps is
    // the number of actions before it starts closing dialogs.
    Driver(win16::ScriptedInput &script, std::mt19937 &random, int steps)
        : script_(script), random_(random), steps_(steps)
    {
    }

    // Queues one action and then itself, so the next choice is made only after that action has
    // been played and the screen has changed. The chain ends when no dialog is left. With steps at
    // 3 there are three actions, then one Escape per round until both dialogs are gone.
    void Next()
    {
        HWND dialog = win16::ActiveModalWindow();
        if (dialog == 0) {
            return;
        }
        if (steps_-- <= 0) {
            script_.Key(VK_ESCAPE); // wind every open dialog down
        } else {
            Act(dialog);
        }
        script_.Run([this] { Next(); });
    }

private:
    // Gives 0 to n - 1, so n must be at least 1. The standard leaves the distribution's method
    // open, so a seed may play differently with another standard library.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string RandomText()
    {
        // The blank stands twice to make it twice as likely. The mix yields valid percentages as
        // well as signs, inner blanks and letters that ParsePercent rejects.
        static const char kAlphabet[] = "0123456789%  -+a";
        std::string text;
        for (int length = Pick(6); length > 0; length--) {
            // The - 1 keeps the terminating zero out of the draw.
            text += kAlphabet[Pick(sizeof kAlphabet - 1)];
        }
        return text;
    }

    // An enabled, visible control of the dialog, by id.
    int16_t RandomControl(HWND dialog)
    {
        win16::Snapshot snapshot = win16::TakeSnapshot();
        for (const win16::WindowView &top : snapshot.windows) {
            if (top.handle != dialog) {
                continue;
            }
            std::vector<int16_t> ids;
            for (const win16::WindowView &child : top.children) {
                if (child.enabled && (child.style & WS_VISIBLE) && child.id > 0 &&
                    child.className != "static") {
                    ids.push_back(child.id);
                }
            }
            if (!ids.empty()) {
                return ids[static_cast<size_t>(Pick(static_cast<int>(ids.size())))];
            }
        }
        // Control ids are taken above 0 only, so 0 can stand for no usable control.
        return 0;
    }

    void Act(HWND dialog)
    {
        static const uint16_t kKeys[] = {VK_TAB, VK_LEFT,  VK_RIGHT, VK_UP,   VK_DOWN,  VK_HOME,
                                         VK_END, VK_PRIOR, VK_NEXT,  VK_BACK, VK_RETURN};
        // Drawn for every action, even those that ignore it; moving it into its case would change
        // what every seed plays.
        int16_t control = RandomControl(dialog);
        switch (Pick(7)) {
        case 0:
            script_.Key(kKeys[Pick(sizeof kKeys / sizeof kKeys[0])], {.shift = Pick(4) == 0});
            break;
        case 1:
            script_.Type(RandomText());
            break;
        case 2:
            if (control != 0 && control != IDC_HELP) {
                script_.Click(control);
            }
            break;
        case 3:
            if (GetDlgItem(dialog, IDC_SLIDER) != 0) {
                // Gives 10 to 400, the full limits. A customized slider range may be narrower, so
                // the drag can aim beyond its ends.
                script_.DragSlider(IDC_SLIDER, static_cast<int16_t>(10 + Pick(391)));
            }
            break;
        case 4:
            for (int16_t list : {IDC_PREVIOUS_LIST, IDC_FIXED_LIST}) {
                HWND window = GetDlgItem(dialog, list);
                int count = window ? static_cast<int>(SendMessage(window, LB_GETCOUNT, 0, 0)) : 0;
                if (count > 0 && IsWindowEnabled(window) && Pick(2) == 0) {
                    if (Pick(3) == 0) {
                        script_.DoubleClickEntry(list, Pick(count));
                    } else {
                        script_.ClickEntry(list, Pick(count));
                    }
                    // Leaves the loop over the lists, not the switch, so at most one list is
                    // clicked per action.
                    break;
                }
            }
            break;
        case 5:
            if (GetDlgItem(dialog, IDC_CUSTOMIZE) != 0 && Pick(3) == 0) {
                script_.Click(IDC_CUSTOMIZE);
            }
            break;
        case 6: {
            int16_t fit = Pick(2) ? IDC_FIT_SELECTION : IDC_FIT_USED_AREA;
            // The dialog on top may not have this button; the action then does nothing but still
            // uses up a step.
            if (GetDlgItem(dialog, fit) != 0) {
                script_.Click(fit);
            }
            break;
        }
        }
    }

    win16::ScriptedInput &script_;
    std::mt19937 &random_;
    int steps_;
};

// The loop resets neither the settings nor the sheet, so cells filled by earlier runs stay.
// Without a replay the seeds run from 1000 to 1149 by default.
TEST_F(RandomInput, SettingsAndHostStaySoundWhateverIsPressed)
{
    unsigned long only = EnvNumber("TAVIXL_RANDOM_SEED", 0);
    unsigned long runs = only ? 1 : EnvNumber("TAVIXL_RANDOM_RUNS", 150);
    for (unsigned long run = 0; run < runs; run++) {
        unsigned long seed = only ? only : 1000 + run;
        SCOPED_TRACE("seed " + std::to_string(seed) +
                     " (replay: TAVIXL_RANDOM_SEED=" + std::to_string(seed) + ")");
        std::mt19937 random(static_cast<std::mt19937::result_type>(seed));
        host.ActiveSheet().SetValue(
            {static_cast<uint16_t>(random() % 200), static_cast<uint8_t>(random() % 40)}, "x");
        host.ActiveWindow().zoom = static_cast<int16_t>(10 + random() % 391);
        // A script of the run's own: steps queued after the one that closed
        // the dialog are dropped with it.
        win16::ScriptedInput steps;
        Driver driver(steps, random, 1 + static_cast<int>(random() % 40));
        std::string before = StoredSettings();
        // The first step is only queued here; it plays once RunCommand has opened the dialog it
        // looks at.
        steps.Run([&] { driver.Next(); });
        win16::SetInputSource(&steps);
        RunCommand();
        // steps dies at the end of this round, so the fixture's script must be the input source
        // again before then.
        win16::SetInputSource(&script);

        ExpectInvariants(liveSettings);
        ExpectNothingLeft();
        std::string after = StoredSettings();
        if (after != before) {
            ZoomSettings saved = liveSettings;
            LoadSettings();
            // The file does not hold current, so it is made equal before the bytes are compared.
            liveSettings.current = saved.current;
            // The record is fourteen 16-bit fields without padding, so comparing bytes compares
            // values. Loading clamps, so a fixed entry saved as 500 under a maximum of 400 would
            // come back as 400 and show up here.
            EXPECT_EQ(std::memcmp(&saved, &liveSettings, sizeof saved), 0)
                << "the file holds " << after;
        }
        // Later runs would start from the broken state, so the first failing seed is the last one
        // reported.
        if (HasFailure()) {
            break;
        }
    }
}

} // namespace
