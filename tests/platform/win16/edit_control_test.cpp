// The edit field's window: text messages, selection messages, typing,
// editing keys, clicks and the notifications its parent hears.
#include "control_parent.h"

#include <win16.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Notes = std::vector<std::string>;

constexpr WORD kField = 101;
constexpr WORD kOther = 102;
constexpr LPARAM kShift = 0x00010000;

// Fixture with two sibling fields: messages go to one, and the other serves to take the focus
// away. The parent collects notifications as "code id" lines. Heard hands over those since its
// last call and forgets them, so where it is called decides what a later check sees.
class EditControl : public ControlParent {
protected:
    void SetUp() override
    {
        ControlParent::SetUp();
        field = Child("edit", WS_BORDER | WS_TABSTOP, 10, 10, 60, 16, kField, "150%");
        other = Child("edit", WS_BORDER | WS_TABSTOP, 10, 40, 60, 16, kOther);
        // Throws away whatever the creation of the fields told the parent, so that each test
        // starts with nothing heard.
        Heard();
    }

    // Holds at most 63 characters; a longer text would come back cut.
    std::string Text(HWND window)
    {
        char buffer[64];
        GetWindowText(window, buffer, sizeof buffer);
        return buffer;
    }

    // The selection as EM_GETSEL answers it: "start,end".
    std::string Selection()
    {
        LRESULT selection = SendMessage(field, EM_GETSEL, 0, 0);
        return std::to_string(LOWORD(selection)) + "," + std::to_string(HIWORD(selection));
    }

    void Type(HWND window, const std::string &text)
    {
        for (char c : text) {
            // The cast keeps a byte above 0x7F from being sign-extended into a huge wParam where
            // char is signed. The message goes straight to the window, so the field needs no focus
            // to be typed into.
            SendMessage(window, WM_CHAR, static_cast<unsigned char>(c), 0);
        }
    }

    HWND field = 0;
    HWND other = 0;
};

TEST_F(EditControl, StartsWithTheTextItWasCreatedWith)
{
    EXPECT_EQ(Text(field), "150%");
    EXPECT_EQ(SendMessage(field, WM_GETTEXTLENGTH, 0, 0), 4);
    // The caret starts before the text, not after it, so a test that wants to append has to move
    // it first.
    EXPECT_EQ(Selection(), "0,0");
    EXPECT_EQ(SendMessage(field, WM_GETDLGCODE, 0, 0),
              DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL);
}

TEST_F(EditControl, GetTextCopiesAtMostOneByteLessThanTheBufferAndTerminates)
{
    // A buffer of n bytes gets at most n - 1 characters and a terminator: 4 bytes hold "150", and
    // 1 byte holds the terminator alone.
    struct Case {
        WPARAM size;
        LRESULT copied;
        std::string text;
    } cases[] = {{64, 4, "150%"}, {5, 4, "150%"}, {4, 3, "150"}, {2, 1, "1"}, {1, 0, ""}};
    for (const Case &c : cases) {
        char buffer[80];
        // The filler shows up a write past the end: buffer[size] must still be 'x' afterwards.
        // With sizes up to 64, the 80 bytes leave room for that look.
        std::fill(std::begin(buffer), std::end(buffer), 'x');
        EXPECT_EQ(SendMessage(field, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)),
                  c.copied)
            << "buffer of " << c.size;
        EXPECT_EQ(std::string(buffer), c.text) << "buffer of " << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << "written past a buffer of " << c.size;
    }
    char untouched = 'x';
    // With a size of 0 there is no room even for a terminator, so nothing may be written.
    EXPECT_EQ(SendMessage(field, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(&untouched)), 0);
    EXPECT_EQ(untouched, 'x');
}

TEST_F(EditControl, SetTextReplacesTheTextAndTellsOfAChangeOnly)
{
    // A selection away from the start, so that the 0,0 expected below proves a reset.
    SendMessage(field, EM_SETSEL, 0, MAKELPARAM(1, 3));
    SetWindowText(field, "75%");
    EXPECT_EQ(Text(field), "75%");
    EXPECT_EQ(Selection(), "0,0");
    EXPECT_EQ(Heard(), Notes{"EN_CHANGE 101"});

    SetWindowText(field, "75%");
    EXPECT_EQ(Heard(), Notes{}) << "the same text again changes nothing";
    EXPECT_EQ(View(field).text, "75%") << "the snapshot shows the field's own text";
}

TEST_F(EditControl, SetSelTakesTheStartAndEndFromLParam)
{
    // 0xFFFF stands for the end of the text at either place, and 200 is cut to the length, 4. The
    // pair 3, 1 reads back as 1,3: EM_GETSEL answers in order and does not tell at which end the
    // caret is.
    struct Case {
        WORD start, end;
        const char *selection;
    } cases[] = {
        {0, 0xFFFF, "0,4"},      {1, 3, "1,3"},   {3, 1, "1,3"},
        {0xFFFF, 0xFFFF, "4,4"}, {2, 200, "2,4"}, {0, 0, "0,0"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SendMessage(field, EM_SETSEL, 0, MAKELPARAM(c.start, c.end)), TRUE);
        EXPECT_EQ(Selection(), c.selection) << "EM_SETSEL " << c.start << ", " << c.end;
    }
    EXPECT_EQ(Heard(), Notes{}) << "selecting changes no text";
}

TEST_F(EditControl, TypingReplacesTheSelectionAndTellsOfEachChange)
{
    SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, -1));
    // The literal is split because a 0 straight after \x1B would be read as part of the hex
    // escape. The '2' replaces all of "150%", the two zeros follow it, and backspace and escape
    // are dropped: three changes, "200". Erasing is the work of the VK_BACK key, not of the
    // character.
    Type(field, "2\b0\x1B"
                "0");
    EXPECT_EQ(Text(field), "200");
    EXPECT_EQ(Heard(), (Notes{"EN_CHANGE 101", "EN_CHANGE 101", "EN_CHANGE 101"}))
        << "control characters are not typed and tell of nothing";
    EXPECT_EQ(Selection(), "3,3");
}

TEST_F(EditControl, EditingKeysChangeTheTextAndShiftExtendsTheSelection)
{
    SetWindowText(field, "1500%");
    // Forgets the EN_CHANGE of the new text, which the first step would otherwise be blamed for.
    Heard();
    // Each step starts from the state that the last one left, so the order matters. Two Shift+Left
    // from 3 select 1,3, which Delete removes to leave "1%". Up and Down act as Left and Right.
    // Delete at the end and Backspace at the start change nothing and must stay silent.
    struct Step {
        WPARAM key;
        LPARAM flags;
        const char *text;
        const char *selection;
        bool changed;
    } steps[] = {
        {VK_END, 0, "1500%", "5,5", false},      {VK_LEFT, 0, "1500%", "4,4", false},
        {VK_BACK, 0, "150%", "3,3", true},       {VK_LEFT, kShift, "150%", "2,3", false},
        {VK_LEFT, kShift, "150%", "1,3", false}, {VK_DELETE, 0, "1%", "1,1", true},
        {VK_HOME, kShift, "1%", "0,1", false},   {VK_RIGHT, 0, "1%", "1,1", false},
        {VK_END, kShift, "1%", "1,2", false},    {VK_UP, 0, "1%", "1,1", false},
        {VK_DOWN, 0, "1%", "2,2", false},        {VK_DELETE, 0, "1%", "2,2", false},
        {VK_HOME, 0, "1%", "0,0", false},        {VK_BACK, 0, "1%", "0,0", false},
    };
    int number = 0;
    for (const Step &s : steps) {
        Key(field, s.key, s.flags);
        SCOPED_TRACE("step " + std::to_string(number++) + ", key " + std::to_string(s.key) +
                     (s.flags != 0 ? " with Shift" : ""));
        EXPECT_EQ(Text(field), s.text);
        EXPECT_EQ(Selection(), s.selection);
        EXPECT_EQ(Heard(), s.changed ? Notes{"EN_CHANGE 101"} : Notes{});
    }
}

TEST_F(EditControl, TheParentHearsTheFocusComeAndGo)
{
    SetFocus(field);
    EXPECT_EQ(Heard(), Notes{"EN_SETFOCUS 101"});
    SetFocus(other);
    // The field losing the focus speaks before the one gaining it.
    EXPECT_EQ(Heard(), (Notes{"EN_KILLFOCUS 101", "EN_SETFOCUS 102"}));
}

TEST_F(EditControl, TheCaretShowsOnlyInTheFocusedFieldAndTheSelectionStays)
{
    SetFocus(field);
    SendMessage(field, EM_SETSEL, 0, MAKELPARAM(1, 3));
    win16::WindowView focused = View(field);
    // The caret is at the end given last, 3, and reads -1 once the focus is gone, while the
    // selection is kept for when it returns.
    EXPECT_EQ(focused.caret, 3);
    EXPECT_EQ(focused.selectionStart, 1);
    EXPECT_EQ(focused.selectionEnd, 3);

    SetFocus(other);
    win16::WindowView unfocused = View(field);
    EXPECT_EQ(unfocused.caret, -1);
    EXPECT_EQ(Selection(), "1,3");
    EXPECT_EQ(unfocused.selectionStart, 1);
    EXPECT_EQ(unfocused.selectionEnd, 3);
}

TEST_F(EditControl, AClickTakesTheFocusAndPutsTheCaretAtTheNearestBoundary)
{
    // The text starts 2 pixels in, 6 pixels a character: boundary k at 2 + 6k.
    struct Case {
        // Boundaries 0 and 1 lie at 2 and 8, so the turn is at 5: x 4 goes to 0 and x 5 to 1.
        // Likewise 16 goes to 2 and 17, midway between 14 and 20, to 3. Clicks past the last
        // boundary, at 26, stay at 4.
        int x;
        const char *selection;
    } cases[] = {{0, "0,0"},  {4, "0,0"},  {5, "1,1"},  {13, "2,2"},
                 {16, "2,2"}, {17, "3,3"}, {26, "4,4"}, {59, "4,4"}};
    for (const Case &c : cases) {
        // Each round starts with the focus elsewhere and everything selected, so that the click
        // has to change both. The notes of this preparation are dropped before the click.
        SetFocus(other);
        SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, -1));
        Heard();
        Click(field, c.x, 8);
        EXPECT_EQ(Selection(), c.selection) << "click at x " << c.x;
        EXPECT_EQ(GetFocus(), field);
        EXPECT_EQ(Heard(), (Notes{"EN_KILLFOCUS 102", "EN_SETFOCUS 101"})) << "click at x " << c.x;
    }
}

TEST_F(EditControl, AClickWhoseFocusTheParentSendsBackStillPlacesTheCaret)
{
    SetFocus(other);
    SendMessage(field, EM_SETSEL, 0, MAKELPARAM(0, -1));
    // As a dialog does that keeps the focus in a field that failed its check.
    onCommand = [&](WORD id, WORD code) {
        // The check on the id ends the recursion: the SetFocus below makes the parent hear
        // EN_KILLFOCUS 101 and EN_SETFOCUS 102, and neither matches.
        if (id == kField && code == EN_SETFOCUS) {
            SetFocus(other);
        }
    };
    Heard();
    // The focus goes to the field and back within this one press, before the caret is placed. The
    // press must carry on all the same, and x 17 is boundary 3.
    Click(field, 17, 8);
    EXPECT_EQ(GetFocus(), other);
    EXPECT_EQ(Selection(), "3,3") << "the press places the caret, as on the real platform";
    EXPECT_EQ(Heard(), (Notes{"EN_KILLFOCUS 102", "EN_SETFOCUS 101", "EN_KILLFOCUS 101",
                              "EN_SETFOCUS 102"}));
}

TEST_F(EditControl, AFieldThatDoesNotScrollTakesOnlyWhatItsWidthShows)
{
    // 60 pixels less the border and 2 pixels either side: 9 characters of 6.
    HWND narrow = Child("edit", WS_BORDER, 10, 70, 60, 16, 103);
    // Same size and same keys, with ES_AUTOHSCROLL as the difference. In the narrow field 60 - 2 -
    // 4 = 54 pixels hold nine characters, and the last three keys are refused.
    HWND scrolling = Child("edit", WS_BORDER | ES_AUTOHSCROLL, 10, 100, 60, 16, 104);
    Type(narrow, "123456789012");
    Type(scrolling, "123456789012");
    EXPECT_EQ(Text(narrow), "123456789");
    EXPECT_EQ(Text(scrolling), "123456789012");
    // A character that replaces a selection takes no more room.
    SendMessage(narrow, EM_SETSEL, 0, MAKELPARAM(8, 9));
    Type(narrow, "x");
    EXPECT_EQ(Text(narrow), "12345678x");
}

TEST_F(EditControl, TypingStopsAtTheLimit)
{
    // The message that sets the limit, with the greatest length typing may reach in wParam.
    constexpr UINT kLimitText = WM_USER + 21;
    SendMessage(field, kLimitText, 5, 0);
    // Puts the caret at the end, where the text of four has room for one more: the '1' is taken,
    // while '2' and '3' are refused and tell of nothing.
    SendMessage(field, EM_SETSEL, 0, MAKELPARAM(-1, -1));
    Type(field, "123");
    EXPECT_EQ(Text(field), "150%1");
    EXPECT_EQ(Heard(), Notes{"EN_CHANGE 101"});

    SendMessage(field, kLimitText, 0, 0);
    Type(field, "23");
    EXPECT_EQ(Text(field), "150%123") << "0 lifts the limit";
}

// A double-click selects the word under the pointer, the whole text of a
// zoom, so that typing replaces it.
TEST_F(EditControl, ADoubleClickSelectsTheWordUnderThePointer)
{
    SetWindowText(field, "10 200");
    using Kind = win16::InputEvent::Kind;
    // The text starts 2 pixels in, 6 pixels a character: character k at 2 + 6k.
    struct Case {
        // Here the character under the pointer counts, not the nearest boundary: x 15 is on
        // character 2, the blank, which is a run of its own. The text ends at 38, so x 40 falls
        // back on the last word.
        int x;
        const char *selection;
    } cases[] = {{3, "0,2"}, {9, "0,2"}, {15, "2,3"}, {21, "3,6"}, {40, "3,6"}};
    for (const Case &c : cases) {
        SetFocus(other);
        // The full sequence of a double-click: the first press takes the focus and places the
        // caret, and the DoubleClick then widens that to the word.
        for (Kind kind : {Kind::ButtonDown, Kind::ButtonUp, Kind::DoubleClick, Kind::ButtonUp}) {
            Input(kind, field, c.x, 8);
        }
        EXPECT_EQ(Selection(), c.selection) << "double-click at x " << c.x;
        EXPECT_EQ(GetFocus(), field);
    }
    Heard();
    // The last case left 3,6 selected, so the '5' takes the place of "200" in a single change.
    Type(field, "5");
    EXPECT_EQ(Text(field), "10 5");
    EXPECT_EQ(Heard(), Notes{"EN_CHANGE 101"});
}

} // namespace
