// A scripted source of input for tests: steps that act on the dialog a
// modal loop waits in, as a person would, fed to the loop one event at a
// time. Each step is turned into events only when it is reached, so its
// positions follow the dialog where it is at that moment.
//
// A script never hangs a test: when a modal loop asks for input and no step
// is left, it fails naming the dialog that waits ("scripted input ran dry
// while "Caption" waits for input") and aborts; a step naming a control
// that the waiting dialog lacks fails the same way.
//
//     ScriptedInput script;
//     script.Click(IDC_MIN_EDIT).Type("50").Key(VK_TAB).Run([] { ... }).Key(VK_RETURN);
//     EXPECT_TRUE(RunScripted(script, [&] { result = DialogBox(...); }));
#pragma once

#include <win16.h>
#include <win16/desktop.h>

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace win16 {

class ScriptedInput : public InputSource {
public:
    // The steps; each is appended after the earlier ones and answers the
    // script, so that steps chain.

    // A press and release at the control's centre.
    ScriptedInput &Click(int16_t controlId);
    // Press, release, double-click, release at the control's centre.
    ScriptedInput &DoubleClick(int16_t controlId);
    // The same on a list box entry that is shown (from the list's first
    // shown entry and the item height).
    ScriptedInput &ClickEntry(int16_t listId, int index);
    ScriptedInput &DoubleClickEntry(int16_t listId, int index);
    // A character event per character.
    ScriptedInput &Type(const std::string &text);
    // A key going down and up again, with the character it makes in
    // between, as the modal loop's TranslateMessage makes one.
    ScriptedInput &Key(uint16_t key, Modifiers modifiers = {});
    // A press on the slider's thumb, a move to where value lies on its
    // track, and the release there.
    ScriptedInput &DragSlider(int16_t sliderId, int value);
    ScriptedInput &MovePointer(int16_t x, int16_t y);
    // A press and release at a point of the screen: for windows that are
    // not controls of the waiting dialog (another task's window, say).
    ScriptedInput &ClickAt(int16_t x, int16_t y);
    // The button going down, and up, at a point of the screen, apart: a
    // press held on a scroll bar while timers fire.
    ScriptedInput &PressAt(int16_t x, int16_t y);
    ScriptedInput &ReleaseAt(int16_t x, int16_t y);
    // The timers that are due fire, as when the loop waits and no input
    // comes before them.
    ScriptedInput &FireDueTimers();
    // The test's clock moves on to when the next timer is due, and the
    // timers then due fire; with no timer set, the script fails naming
    // the dialog that waits.
    ScriptedInput &AdvanceToNextTimer(ManualClock &clock);
    // The machine stopping: every modal loop ends with IDCANCEL.
    ScriptedInput &Quit();
    // Runs check from inside the modal loop, to look at the state there.
    ScriptedInput &Run(std::function<void()> check);

    InputEvent Next() override;

    // Whether every step has been reached (the last events of one may be
    // left over when its dialog ended before them: the release of the
    // Enter key that closed it); how many steps are left.
    bool Finished() const;
    size_t StepsLeft() const;

private:
    using Step = std::function<std::vector<InputEvent>()>;
    ScriptedInput &Add(Step step);

    std::deque<Step> steps_;
    std::deque<InputEvent> pending_; // the events of the step being delivered
};

// The character a key makes with these modifiers on the US layout, as
// TranslateMessage makes it: letters, digits (with Shift their symbols) and
// Space. With Ctrl or Alt held it makes none a control takes as text.
std::optional<char> CharacterOfKey(uint16_t key, Modifiers modifiers);

// Runs body with script as the input source, puts the earlier source back,
// and answers whether every step of the script was reached.
bool RunScripted(ScriptedInput &script, const std::function<void()> &body);

} // namespace win16
