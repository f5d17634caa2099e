// The scripted input source: steps turned into raw input events when they
// are reached, against the dialog that waits for input at that moment.
#include <win16/scripted_input.h>

#include "desktop_state.h"

namespace win16 {

namespace {

using detail::Fail;
using detail::kListItemHeight;
using Kind = InputEvent::Kind;

// Answers a copy, so the c_str() that callers pass to Fail stays valid until that call's statement
// ends.
std::string CaptionOf(HWND window)
{
    return detail::Require(window, "ScriptedInput").text;
}

// Looks up the dialog at the moment a step runs. step is the script call's name, used only in the
// failure text. The callers use the answer without testing it for 0, so they rely on Fail not
// returning.
HWND WaitingDialog(const char *step)
{
    HWND dialog = ActiveModalWindow();
    if (dialog == 0) {
        Fail("scripted input: %s with no dialog waiting for input", step);
    }
    return dialog;
}

// Finds the control in the dialog that waits now, so the same id may mean another control once a
// further dialog has opened. The answer is never 0.
HWND RequireControl(int16_t id, const char *step)
{
    HWND dialog = WaitingDialog(step);
    HWND control = GetDlgItem(dialog, id);
    if (control == 0) {
        Fail("scripted input: %s: the dialog \"%s\" has no control %d", step,
             CaptionOf(dialog).c_str(), id);
    }
    return control;
}

// Narrows the coordinates to 16 bits, so they must lie within -32768 to 32767. Events that have no
// place, such as Timer and Quit, pass 0, 0.
InputEvent At(Kind kind, int x, int y)
{
    InputEvent event;
    event.kind = kind;
    event.x = static_cast<int16_t>(x);
    event.y = static_cast<int16_t>(y);
    return event;
}

// A double click is move, down, up, DoubleClick, up: the second press is the DoubleClick event
// itself, with no second ButtonDown before it.
std::vector<InputEvent> Clicks(int x, int y, bool twice)
{
    std::vector<InputEvent> events{At(Kind::PointerMove, x, y), At(Kind::ButtonDown, x, y),
                                   At(Kind::ButtonUp, x, y)};
    if (twice) {
        events.push_back(At(Kind::DoubleClick, x, y));
        events.push_back(At(Kind::ButtonUp, x, y));
    }
    return events;
}

// Aims at the middle of the control's window rectangle: one from 100 to 160 across is clicked at x
// = 130.
std::vector<InputEvent> ClickControl(int16_t id, bool twice)
{
    RECT rect;
    GetWindowRect(RequireControl(id, twice ? "DoubleClick" : "Click"), &rect);
    return Clicks((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2, twice);
}

std::vector<InputEvent> ClickListEntry(int16_t listId, int index, bool twice)
{
    const char *step = twice ? "DoubleClickEntry" : "ClickEntry";
    HWND list = RequireControl(listId, step);
    ControlView view = detail::DescribeControl(list);
    // With topIndex 3 and visibleCount 5, entries 3 to 7 pass. A visibleCount of 0 switches off
    // the upper check, and only entries above the top one are refused.
    if (index < view.topIndex ||
        (view.visibleCount > 0 && index >= view.topIndex + view.visibleCount)) {
        Fail("scripted input: %s: entry %d of list %d in \"%s\" is not shown (entries %d to %d "
             "are)",
             step, index, listId, CaptionOf(WaitingDialog(step)).c_str(), view.topIndex,
             view.topIndex + view.visibleCount - 1);
    }
    RECT rect;
    GetWindowRect(list, &rect);
    // A quarter in from the left keeps clear of the scroll bar on the right.
    int x = rect.left + (rect.right - rect.left) / 4;
    // The middle of the entry's row, counted from the first one shown: entry 5 with topIndex 3
    // lies 2 * 13 + 6 = 32 pixels below the list's top.
    int y = rect.top + (index - view.topIndex) * kListItemHeight + kListItemHeight / 2;
    return Clicks(x, y, twice);
}

// Presses the thumb at its centre, moves level to the place of value on the track and releases
// there. The view's thumb and track positions are relative to the control, hence rect.left and
// rect.top are added. value is not clamped, so one outside the range aims beyond the track's ends.
std::vector<InputEvent> Drag(int16_t sliderId, int value)
{
    HWND slider = RequireControl(sliderId, "DragSlider");
    ControlView view = detail::DescribeControl(slider);
    RECT rect;
    GetWindowRect(slider, &rect);
    int fromX = rect.left + (view.thumb.left + view.thumb.right) / 2;
    int y = rect.top + (view.thumb.top + view.thumb.bottom) / 2;
    int toX = rect.left + view.trackLeft;
    // An empty range would divide by zero, so the drag then goes to the track's left end.
    // Otherwise a track from 10 to 110 and a range of 0 to 50 put value 20 at 10 + 100 * 20 / 50 =
    // 50.
    if (view.rangeMax != view.rangeMin) {
        toX += MulDiv(static_cast<int16_t>(view.trackRight - view.trackLeft),
                      static_cast<int16_t>(value - view.rangeMin),
                      static_cast<int16_t>(view.rangeMax - view.rangeMin));
    }
    return {At(Kind::PointerMove, fromX, y), At(Kind::ButtonDown, fromX, y),
            At(Kind::PointerMove, toX, y), At(Kind::ButtonUp, toX, y)};
}

} // namespace

// Only queues the step; Next runs it later. Answering the script itself lets calls be chained.
ScriptedInput &ScriptedInput::Add(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

// The closure holds just the id, and the control is looked up when the step runs, so a script can
// be written before its dialog exists.
ScriptedInput &ScriptedInput::Click(int16_t controlId)
{
    return Add([=] { return ClickControl(controlId, false); });
}

ScriptedInput &ScriptedInput::DoubleClick(int16_t controlId)
{
    return Add([=] { return ClickControl(controlId, true); });
}

ScriptedInput &ScriptedInput::ClickEntry(int16_t listId, int index)
{
    return Add([=] { return ClickListEntry(listId, index, false); });
}

ScriptedInput &ScriptedInput::DoubleClickEntry(int16_t listId, int index)
{
    return Add([=] { return ClickListEntry(listId, index, true); });
}

// Sends one Character event per char, without KeyDown or KeyUp. The closure keeps its own copy of
// text. An empty text gives no events, and Next goes straight on to the following step.
ScriptedInput &ScriptedInput::Type(const std::string &text)
{
    return Add([=] {
        std::vector<InputEvent> events;
        for (char character : text) {
            InputEvent event;
            event.kind = Kind::Character;
            event.character = character;
            events.push_back(event);
        }
        return events;
    });
}

// The character a key press types, or nothing when Control or Alt is held or the key is no letter,
// digit or space. Key 'A' gives 'a', or 'A' with Shift; key '2' with Shift gives '@', the table's
// entry 2.
std::optional<char> CharacterOfKey(uint16_t key, Modifiers modifiers)
{
    // Shift with the digit keys of the US layout.
    static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
    if (modifiers.control || modifiers.alt) {
        return std::nullopt;
    }
    if (key >= 'A' && key <= 'Z') {
        return static_cast<char>(modifiers.shift ? key : key - 'A' + 'a');
    }
    if (key >= '0' && key <= '9') {
        return modifiers.shift ? kShiftedDigits[key - '0'] : static_cast<char>(key);
    }
    if (key == VK_SPACE) {
        return ' ';
    }
    return std::nullopt;
}

// Sends KeyDown, then Character if the key types one, then KeyUp, all with the same key and
// modifiers.
ScriptedInput &ScriptedInput::Key(uint16_t key, Modifiers modifiers)
{
    return Add([=] {
        InputEvent down;
        down.kind = Kind::KeyDown;
        down.key = key;
        down.modifiers = modifiers;
        InputEvent up = down;
        up.kind = Kind::KeyUp;
        std::vector<InputEvent> events{down};
        if (std::optional<char> character = CharacterOfKey(key, modifiers)) {
            InputEvent typed = down;
            typed.kind = Kind::Character;
            typed.character = *character;
            events.push_back(typed);
        }
        events.push_back(up);
        return events;
    });
}

ScriptedInput &ScriptedInput::DragSlider(int16_t sliderId, int value)
{
    return Add([=] { return Drag(sliderId, value); });
}

ScriptedInput &ScriptedInput::MovePointer(int16_t x, int16_t y)
{
    return Add([=] { return std::vector<InputEvent>{At(Kind::PointerMove, x, y)}; });
}

ScriptedInput &ScriptedInput::ClickAt(int16_t x, int16_t y)
{
    return Add([=] { return Clicks(x, y, false); });
}

// Presses without moving there first or releasing, so that other steps can run while the button is
// held; ReleaseAt ends it.
ScriptedInput &ScriptedInput::PressAt(int16_t x, int16_t y)
{
    return Add([=] { return std::vector<InputEvent>{At(Kind::ButtonDown, x, y)}; });
}

ScriptedInput &ScriptedInput::ReleaseAt(int16_t x, int16_t y)
{
    return Add([=] { return std::vector<InputEvent>{At(Kind::ButtonUp, x, y)}; });
}

ScriptedInput &ScriptedInput::FireDueTimers()
{
    return Add([] { return std::vector<InputEvent>{At(Kind::Timer, 0, 0)}; });
}

// The clock is held by reference and must live until the step has run. It advances only when the
// step is reached, before the Timer event is handed out.
ScriptedInput &ScriptedInput::AdvanceToNextTimer(ManualClock &clock)
{
    return Add([&clock] {
        if (!clock.AdvanceToNextTimer()) {
            HWND dialog = ActiveModalWindow();
            Fail("scripted input: AdvanceToNextTimer with no timer set while \"%s\" waits",
                 dialog != 0 ? CaptionOf(dialog).c_str() : "no dialog");
        }
        return std::vector<InputEvent>{At(Kind::Timer, 0, 0)};
    });
}

ScriptedInput &ScriptedInput::Quit()
{
    return Add([] { return std::vector<InputEvent>{At(Kind::Quit, 0, 0)}; });
}

ScriptedInput &ScriptedInput::Run(std::function<void()> check)
{
    // The loop needs an event after the check, to look again whether its
    // dialog has ended: a pointer move to where the pointer already is.
    return Add([check = std::move(check)] {
        // Runs inside Next, once the events of earlier steps have been handed out. The pointer is
        // read afterwards, so a move made by check is kept.
        check();
        POINT pointer;
        GetCursorPos(&pointer);
        return std::vector<InputEvent>{At(Kind::PointerMove, pointer.x, pointer.y)};
    });
}

// Hands out one event a call and runs a step only when the previous step's events are used up, so
// each step sees what those events brought about. It loops because a step may yield no events.
InputEvent ScriptedInput::Next()
{
    while (pending_.empty()) {
        if (steps_.empty()) {
            if (HWND menus = detail::TheDesktop().menuMode.window) {
                Fail("scripted input ran dry while the menu of \"%s\" waits for input",
                     CaptionOf(menus).c_str());
            }
            HWND dialog = ActiveModalWindow();
            if (dialog == 0) {
                Fail("scripted input ran dry while no dialog waits for input");
            }
            Fail("scripted input ran dry while \"%s\" waits for input", CaptionOf(dialog).c_str());
        }
        // Taken off the queue before it runs, so StepsLeft does not count it, and a Next called
        // from within the step goes on with the following one.
        Step step = std::move(steps_.front());
        steps_.pop_front();
        for (const InputEvent &event : step()) {
            pending_.push_back(event);
        }
    }
    InputEvent event = pending_.front();
    pending_.pop_front();
    return event;
}

// True as soon as the last step has been taken, even if some of its events still wait in pending_.
bool ScriptedInput::Finished() const
{
    return steps_.empty();
}

size_t ScriptedInput::StepsLeft() const
{
    return steps_.size();
}

// Runs body with script as the input source and answers whether body used up all the steps.
bool RunScripted(ScriptedInput &script, const std::function<void()> &body)
{
    // Puts the previous source back on leaving, also when body throws, so scripted runs can be
    // nested.
    struct Restore {
        InputSource *previous;
        ~Restore() { SetInputSource(previous); }
    } restore{detail::TheDesktop().input};
    SetInputSource(&script);
    body();
    return script.Finished();
}

} // namespace win16
