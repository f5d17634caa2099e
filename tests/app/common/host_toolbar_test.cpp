// The host main window's toolbar as both programs build it (host_toolbar.h),
// on the stand-in window manager, driven as a person drives it, through the
// machine's input: what the zoom box shows, what the window's zoom becomes
// and where the keyboard is after each case's keys and clicks; the button
// running the add-in's command; and what a typed zoom is read as.
#include "host_toolbar.h"

#include <win16/control_class.h>
#include <win16/desktop.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sheethost {
namespace {

using win16::InputEvent;

// What the toolbar's window stands for: one sheet window's zoom, and the
// zoom at which its selection fits.
constexpr int16_t kFitZoom = 37;

// The state the toolbar's hooks read and write. The hooks and the tests reach it through the one
// global below, and SetUp puts a fresh copy there, so no test sees another's zoom or recorded
// commands.
struct Sheet {
    int16_t zoom = 100;
    // Empty stands for no command registered, which greys the button and empties its tip.
    std::optional<std::string> command = "KORVIVistelXLL";
    std::vector<std::string> ran;
};

Sheet sheet;
// MainProc is a plain function and can capture nothing, so it finds the toolbar here. It is null
// while the window is being created and again once TearDown has destroyed it.
HostToolbar *toolbar = nullptr;

// Offers each message to the toolbar first. An empty answer means the toolbar leaves the message
// to the default handling, as does a null toolbar, which is the case for messages that arrive
// during CreateWindow.
LRESULT MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (toolbar != nullptr) {
        if (std::optional<LRESULT> answer = toolbar->Handle(window, message, wParam, lParam)) {
            return *answer;
        }
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// One thing a person does: a key (with Alt or not), a text typed, or a
// click on the button, the box's drop-down button or an entry of its list.
struct Step {
    enum class Kind { Key, Type, ClickButton, ClickDropButton, ClickEntry } kind;
    // Read for Key steps alone; text and entry likewise belong to Type and ClickEntry, and the
    // other kinds leave them at their defaults.
    uint16_t key = 0;
    bool alt = false;
    std::string text;
    int entry = 0;
};

// A key by its virtual key code. Press sends no Character event with it, so letters and digits
// meant for the field go through T instead.
Step K(uint16_t key)
{
    return {Step::Kind::Key, key, false, "", 0};
}
Step Alt(uint16_t key)
{
    return {Step::Kind::Key, key, true, "", 0};
}
Step T(const std::string &text)
{
    return {Step::Kind::Type, 0, false, text, 0};
}
Step Button()
{
    return {Step::Kind::ClickButton, 0, false, "", 0};
}
Step DropButton()
{
    return {Step::Kind::ClickDropButton, 0, false, "", 0};
}
// The entry counts from 0 at the top of the whole list, not from the first row in view.
Step Entry(int entry)
{
    return {Step::Kind::ClickEntry, 0, false, "", entry};
}

// Where the keyboard is: the sheet (the main window), the zoom box's
// field, or elsewhere.
enum class Keys { Sheet, Box, Elsewhere };

const char *NameOf(Keys keys)
{
    return keys == Keys::Sheet ? "the sheet" : keys == Keys::Box ? "the zoom box" : "elsewhere";
}

// The cases fill this by position, so the order of the members matters. The default on the last
// one lets a row leave it out when no list is dropped.
struct Outcome {
    std::string text;
    int16_t zoom;
    Keys keys;
    bool allSelected; // what is typed next replaces the field's text
    // Now() gives the desktop's running count here; the table test subtracts the count from before
    // the steps so that it compares a case's own beeps.
    int beeps;
    bool dropped = false;
};

class Toolbar : public ::testing::Test {
protected:
    // Builds the window before the toolbar, which needs its handle, and sets the global pointer
    // last, once there is an object to point at. The table test also calls this by hand for each
    // case, so it must leave nothing of the previous case behind.
    void SetUp() override
    {
        win16::ResetDesktop();
        sheet = Sheet{};
        win16::RegisterControlClass("toolbartest", MainProc, nullptr);
        window = CreateWindow("toolbartest", "Host", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 400,
                              300, 0, 0, 0, nullptr);
        ToolbarHooks hooks;
        hooks.command = [] { return sheet.command; };
        hooks.runCommand = [](const std::string &text) { sheet.ran.push_back(text); };
        hooks.zoom = [] { return sheet.zoom; };
        // Plays the host's part in a zoom. False refuses a zoom outside 10 to 400 and leaves the
        // sheet's as it was: 401 and 5 are refused, 10 and 400 taken. No value at all asks for the
        // zoom that fits the selection, so it stores kFitZoom, 37.
        hooks.zoomWindow = [](std::optional<int16_t> zoom) {
            if (zoom && (*zoom < 10 || *zoom > 400)) {
                return false;
            }
            sheet.zoom = zoom.value_or(kFitZoom);
            return true;
        };
        // A local copy lets the hook capture the handle itself rather than the fixture.
        HWND main = window;
        hooks.sheetKeys = [main] { SetFocus(main); };
        made.emplace(window, hooks);
        toolbar = &*made;
        // Each case starts with the keyboard on the sheet, so an outcome of Keys::Box shows that
        // its steps moved it.
        SetActiveWindow(window);
        SetFocus(window);
    }
    // The window goes first, while the toolbar can still answer the messages its destruction
    // sends. The pointer is cleared before the object is destroyed, so MainProc never holds one to
    // a dead toolbar.
    void TearDown() override
    {
        DestroyWindow(window);
        toolbar = nullptr;
        made.reset();
    }

    // The box is a window with the edit field as its child, and it is the child that holds the
    // focus and the selection, so the tests look at both.
    HWND Field() const { return GetWindow(made->ZoomBox(), GW_CHILD); }

    static void Input(InputEvent event) { win16::DispatchInput(event); }

    // Sends the key down and up with the same Alt state.
    void Press(uint16_t key, bool alt)
    {
        InputEvent event;
        event.kind = InputEvent::Kind::KeyDown;
        event.key = key;
        event.modifiers.alt = alt;
        Input(event);
        event.kind = InputEvent::Kind::KeyUp;
        Input(event);
    }

    // Takes screen coordinates. The pointer moves to the point before the button goes down, as a
    // real mouse would.
    void ClickAt(int x, int y)
    {
        InputEvent event;
        event.x = static_cast<int16_t>(x);
        event.y = static_cast<int16_t>(y);
        for (auto kind : {InputEvent::Kind::PointerMove, InputEvent::Kind::ButtonDown,
                          InputEvent::Kind::ButtonUp}) {
            event.kind = kind;
            Input(event);
        }
    }

    // Searches a new snapshot of the desktop, children included, and returns a copy of the view,
    // or nothing if the handle is not in it. The copy does not follow later changes, so each step
    // asks again.
    std::optional<win16::WindowView> ViewOf(HWND handle)
    {
        std::optional<win16::WindowView> found;
        // A lambda declared with auto cannot name itself in its own body, so it is handed itself
        // as an argument in order to recurse.
        auto visit = [&](auto &self, const win16::WindowView &view) -> void {
            if (view.handle == handle) {
                found = view;
            }
            for (const win16::WindowView &child : view.children) {
                self(self, child);
            }
        };
        for (const win16::WindowView &view : win16::TakeSnapshot().windows) {
            visit(visit, view);
        }
        return found;
    }

    // The origin is the screen position the rectangle is measured from: zero for one already in
    // screen coordinates, the client area's corner for one relative to it.
    void ClickMiddle(const RECT &rect, POINT origin)
    {
        ClickAt(origin.x + (rect.left + rect.right) / 2, origin.y + (rect.top + rect.bottom) / 2);
    }

    // Turns one step into input events. Clicks are aimed from the current snapshot rather than
    // from fixed positions, so the cases do not depend on where the toolbar places its controls.
    void Do(const Step &step)
    {
        switch (step.kind) {
        case Step::Kind::Key:
            Press(step.key, step.alt);
            break;
        case Step::Kind::Type:
            for (char c : step.text) {
                InputEvent event;
                event.kind = InputEvent::Kind::Character;
                event.character = c;
                Input(event);
            }
            break;
        case Step::Kind::ClickButton: {
            win16::WindowView button = *ViewOf(made->Button());
            ClickMiddle(button.rect, {0, 0});
            break;
        }
        case Step::Kind::ClickDropButton: {
            win16::WindowView box = *ViewOf(made->ZoomBox());
            ClickMiddle(box.comboButton, {box.client.left, box.client.top});
            break;
        }
        case Step::Kind::ClickEntry: {
            win16::WindowView box = *ViewOf(made->ZoomBox());
            // A fatal assertion leaves Do but not the test, so the case still runs its remaining
            // steps and its comparison. It must come before the list is looked up, since a closed
            // box has none to find.
            ASSERT_TRUE(box.dropped) << "entry " << step.entry << ": no list dropped";
            win16::WindowView list = *ViewOf(box.droppedList);
            // Rows are counted from the first one in view: with topIndex 0, entry 4 starts four
            // item heights below the top of the item area. Nothing here scrolls the list, so the
            // entry must be in view.
            const int top = list.client.top + list.itemArea.top +
                            (step.entry - list.topIndex) * list.itemHeight;
            ClickAt(list.client.left + (list.itemArea.left + list.itemArea.right) / 2,
                    top + list.itemHeight / 2);
            break;
        }
        }
    }

    // Reads the state from outside, through the snapshot and the focus, except for the zoom, which
    // comes from the sheet. A box that shows a new text without zooming is thus told apart from
    // one that zooms.
    Outcome Now()
    {
        win16::WindowView box = *ViewOf(made->ZoomBox());
        win16::WindowView field = *ViewOf(Field());
        const HWND focus = GetFocus();
        const Keys keys = focus == window    ? Keys::Sheet
                          : focus == Field() ? Keys::Box
                                             : Keys::Elsewhere;
        // An empty field has its selection at 0 to 0, which would pass the first two tests, so it
        // is ruled out by name.
        const bool all = field.selectionStart == 0 &&
                         field.selectionEnd == static_cast<int>(field.text.size()) &&
                         !field.text.empty();
        return {field.text, sheet.zoom, keys, all, win16::TakeSnapshot().beeps, box.dropped};
    }

    HWND window = 0;
    // Optional because the toolbar is built after the window exists and destroyed before the
    // fixture is.
    std::optional<HostToolbar> made;
};

// Outcomes are compared as these sentences, so a failure prints both states in words and one
// comparison covers all the members.
std::string Described(const Outcome &outcome)
{
    return "\"" + outcome.text + "\"" + (outcome.allSelected ? " all selected" : "") + ", zoom " +
           std::to_string(outcome.zoom) + ", the keys with " + NameOf(outcome.keys) + ", " +
           std::to_string(outcome.beeps) + " beeps" + (outcome.dropped ? ", dropped" : "");
}

struct Case {
    const char *name;
    int16_t zoom; // the window's, to start from
    std::vector<Step> steps;
    Outcome outcome;
};

TEST_F(Toolbar, EachKeyAndClickLeavesTheBoxTheZoomAndTheKeyboardAsAPersonExpects)
{
    // The list's order shows in the outcomes. From 100%, Up gives 200%, one Down 75%, two Downs
    // 50% and five Downs Selection; as Entry(4) is 50% and Entry(7) is Selection, 100% is entry 2.
    // The closed box does not step from there: Down gives 400%. Escape on a dropped list leaves
    // the 75% moved to in the field with the zoom still 100, and a second Escape puts 100% back.
    const std::vector<Case> cases = {
        {"nothing done: the window's zoom", 125, {}, {"125%", 125, Keys::Sheet, true, 0}},
        {"Tab gives the box the keys, all selected",
         100,
         {K(VK_TAB)},
         {"100%", 100, Keys::Box, true, 0}},
        {"Alt+Z does too", 100, {Alt('Z')}, {"100%", 100, Keys::Box, true, 0}},
        {"Alt+Z in the box selects it all again",
         100,
         {Alt('Z'), T("12"), Alt('Z')},
         {"100%", 100, Keys::Box, true, 0}},
        {"a typed zoom and Enter zoom, the keys back with the sheet",
         100,
         {K(VK_TAB), T("125%"), K(VK_RETURN)},
         {"125%", 125, Keys::Sheet, true, 0}},
        {"nothing zooms before Enter",
         100,
         {K(VK_TAB), T("125%")},
         {"125%", 100, Keys::Box, false, 0}},
        {"without its sign, corrected with Backspace",
         100,
         {Alt('Z'), T("600"), K(VK_BACK), K(VK_BACK), T("5"), K(VK_RETURN)},
         {"65%", 65, Keys::Sheet, true, 0}},
        {"spaces around it",
         100,
         {Alt('Z'), T(" 75 "), K(VK_RETURN)},
         {"75%", 75, Keys::Sheet, true, 0}},
        {"the text limit: six characters, the seventh refused",
         100,
         {Alt('Z'), T("1234567")},
         {"123456", 100, Keys::Box, false, 0}},
        {"below the host's range beeps and shows the zoom again",
         100,
         {Alt('Z'), T("5"), K(VK_RETURN)},
         {"100%", 100, Keys::Box, true, 1}},
        {"over it", 100, {Alt('Z'), T("401"), K(VK_RETURN)}, {"100%", 100, Keys::Box, true, 1}},
        {"no whole number",
         150,
         {Alt('Z'), T("12.5"), K(VK_RETURN)},
         {"150%", 150, Keys::Box, true, 1}},
        {"no number", 100, {Alt('Z'), T("abc"), K(VK_RETURN)}, {"100%", 100, Keys::Box, true, 1}},
        {"the sign alone",
         100,
         {Alt('Z'), T("%"), K(VK_RETURN)},
         {"100%", 100, Keys::Box, true, 1}},
        {"Escape gives the keys back and the zoom stays",
         100,
         {Alt('Z'), T("50"), K(VK_ESCAPE)},
         {"100%", 100, Keys::Sheet, true, 0}},
        {"Tab leaves the box too",
         100,
         {K(VK_TAB), T("50"), K(VK_TAB)},
         {"100%", 100, Keys::Sheet, true, 0}},
        {"F4 drops the list at the window's zoom",
         100,
         {Alt('Z'), K(VK_F4)},
         {"100%", 100, Keys::Box, true, 0, true}},
        {"Down twice on the dropped list and Enter",
         100,
         {Alt('Z'), K(VK_F4), K(VK_DOWN), K(VK_DOWN), K(VK_RETURN)},
         {"50%", 50, Keys::Box, true, 0}},
        {"Alt+Down drops it, Up and Enter",
         100,
         {Alt('Z'), Alt(VK_DOWN), K(VK_UP), K(VK_RETURN)},
         {"200%", 200, Keys::Box, true, 0}},
        {"Escape on the dropped list closes it alone",
         100,
         {Alt('Z'), K(VK_F4), K(VK_DOWN), K(VK_ESCAPE)},
         {"75%", 100, Keys::Box, true, 0}},
        {"and again gives the keys back",
         100,
         {Alt('Z'), K(VK_F4), K(VK_DOWN), K(VK_ESCAPE), K(VK_ESCAPE)},
         {"100%", 100, Keys::Sheet, true, 0}},
        {"Down on the closed box chooses the next entry at once",
         100,
         {Alt('Z'), K(VK_DOWN)},
         {"400%", 400, Keys::Box, true, 0}},
        {"Selection fits the selection and shows the zoom it fits at",
         100,
         {Alt('Z'), K(VK_F4), K(VK_DOWN), K(VK_DOWN), K(VK_DOWN), K(VK_DOWN), K(VK_DOWN),
          K(VK_RETURN)},
         {"37%", kFitZoom, Keys::Box, true, 0}},
        {"the drop-down button and an entry",
         100,
         {DropButton(), Entry(4)},
         {"50%", 50, Keys::Box, true, 0}},
        {"Selection with the mouse",
         100,
         {DropButton(), Entry(7)},
         {"37%", kFitZoom, Keys::Box, true, 0}},
        {"the drop-down button twice closes the list",
         100,
         {DropButton(), DropButton()},
         {"100%", 100, Keys::Box, true, 0}},
    };
    for (const Case &c : cases) {
        // The framework has already called SetUp once and will call TearDown after the loop, so
        // taking down first and setting up again keeps the calls paired and gives each case a new
        // window.
        TearDown();
        SetUp();
        // Must follow SetUp, which resets the sheet to 100; Show then brings the box up to the new
        // zoom.
        sheet.zoom = c.zoom;
        made->Show();
        const int beeps = win16::TakeSnapshot().beeps;
        for (const Step &step : c.steps) {
            Do(step);
        }
        Outcome now = Now();
        now.beeps -= beeps;
        EXPECT_EQ(Described(now), Described(c.outcome)) << c.name;
    }
}

TEST_F(Toolbar, TheBoxFollowsTheWindowsZoomUnlessSomeoneTypesInIt)
{
    sheet.zoom = 250;
    made->Show();
    EXPECT_EQ(Described(Now()), Described({"250%", 250, Keys::Sheet, true, 0}));
    Press('Z', true);
    Do(T("8"));
    sheet.zoom = 300;
    // With the 8 still being typed, Show must not overwrite the field.
    made->Show();
    EXPECT_EQ(Now().text, "8");
    // Leaving the box drops the typed text and shows the zoom as it is now, 300%, not the 250%
    // from when typing began.
    Press(VK_ESCAPE, false);
    EXPECT_EQ(Now().text, "300%");
}

TEST_F(Toolbar, TheButtonRunsTheCommandAndGivesTheKeysToTheSheet)
{
    // Puts the keyboard in the zoom box first, so that finding it on the sheet afterwards shows
    // the click moved it.
    Press(VK_TAB, false);
    Do(Button());
    EXPECT_EQ(sheet.ran, std::vector<std::string>{"KORVIVistelXLL"});
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(made->TipOf(made->Button()), "KORVIVistelXLL");
    EXPECT_EQ(made->TipOf(made->ZoomBox()), "Zoom box (Alt+Z)");
    // A window that is none of the toolbar's controls has an empty tip.
    EXPECT_EQ(made->TipOf(window), "");

    // With no command registered the button is greyed and runs nothing.
    sheet.command.reset();
    // Show is what makes the toolbar ask for the command again; clearing it in the sheet alone
    // tells the toolbar nothing.
    made->Show();
    EXPECT_FALSE(IsWindowEnabled(made->Button()));
    EXPECT_EQ(made->TipOf(made->Button()), "");
    Do(Button());
    // Still the one run from the first click.
    EXPECT_EQ(sheet.ran.size(), 1u);
}

TEST(ZoomBoxText, ReadsAWholePercentageWithOrWithoutItsSign)
{
    struct Case {
        const char *text;
        std::optional<int16_t> zoom;
    };
    // Reading does not apply the host's range: 5 is read as 5 and left for zoomWindow to refuse. A
    // value too large for int16_t is held at 32767, as 99999 is, but six digits are no zoom at
    // all. Spaces may stand around the whole text, not between the number and its sign.
    const Case cases[] = {
        {"125", 125},
        {"125%", 125},
        {" 125 % ", std::nullopt},
        {" 125% ", 125},
        {"10", 10},
        {"5", 5},
        {"99999", 32767},
        {"", std::nullopt},
        {"%", std::nullopt},
        {"12.5", std::nullopt},
        {"1e2", std::nullopt},
        {"-50", std::nullopt},
        {"100000", std::nullopt},
        {"125%%", std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ReadZoomBoxText(c.text), c.zoom) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace sheethost
