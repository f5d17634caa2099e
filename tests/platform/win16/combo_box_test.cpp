// The drop-down combo box: its keys and clicks from each state (the cases
// held against the platform's own box, combo_box_cases.h), the
// notifications in the order the platform sends them, its messages'
// answers, subclassing its edit field, walking the window table, and what
// the snapshot shows of it.
#include "combo_box_cases.h"
#include "control_parent.h"

#include <win16.h>
#include <win16/desktop.h>
#include <win16/windowsx.h>

#include <string>
#include <vector>

namespace {

using Notes = std::vector<std::string>;
using win16::InputEvent;

constexpr WORD kCombo = 301;
// The last test spells this id out in "EN_SETFOCUS 302", so the two must change together.
constexpr WORD kOther = 302;
constexpr int16_t kWidth = 80;
// The box's edit field, the dropped list's rows, and the button's width.
constexpr int kField = 21;
// The list has a pixel of border above and below its rows, so 7 rows stand 7 * 13 + 2 = 93 pixels
// tall.
constexpr int kItem = 13;
constexpr int kButton = 16;
// With 120 pixels, the list may drop 99 below the field: 7 whole rows.
constexpr int16_t kHeight = 120;
// combo_cases has a kDown and a kUp too, but those are virtual keys. Only single names are brought
// in from there below, since a using-declaration for either of these two would clash.
constexpr auto kDown = InputEvent::Kind::ButtonDown;
constexpr auto kUp = InputEvent::Kind::ButtonUp;
constexpr auto kMove = InputEvent::Kind::PointerMove;

using combo_cases::kRows;
using combo_cases::kZooms;
using combo_cases::Start;
// A point of the button at the box's right, in its client pixels.
constexpr int kButtonX = kWidth - kButton / 2;
constexpr int kMiddleY = kField / 2;

// What the combo box told its parent, by the notifications' names.
Notes notes;

// Gives each test a parent with an edit field and a filled, closed box with nothing chosen. The
// helpers go through `combo`, so a test that wants another style destroys the box and puts a new
// one there, and they follow it.
class ComboBox : public ControlParent {
protected:
    void SetUp() override
    {
        // The parent has to exist before its children, and the recorder is in place before the box
        // is made, so nothing the box tells can go unheard.
        ControlParent::SetUp();
        notes.clear();
        onCommand = [](WORD id, WORD code) {
            // The other edit field tells the same parent of its focus. Without this test its codes
            // would be named as if they were the combo box's.
            if (id == kCombo) {
                notes.push_back(combo_cases::NotificationName(code));
            }
        };
        // Made before the box, so that it comes first among the parent's children;
        // WalkingTheWindows counts on that order. It is also where the tests send the focus when
        // it leaves the box.
        other = Child("edit", WS_TABSTOP, 200, 10, 60, 16, kOther);
        combo = Box(CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP);
    }

    // The height covers the field and the dropped list together; the closed box stays kField tall
    // whatever is given here. With `fill` false the box has no entries.
    HWND Box(DWORD style, int16_t height = kHeight, bool fill = true)
    {
        HWND box = Child("ComboBox", style, 10, 10, kWidth, height, kCombo);
        for (const char *zoom : kZooms) {
            if (fill && box != 0) {
                SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(zoom));
            }
        }
        return box;
    }

    // The field is the box's one child. It is looked up at each call because some tests replace
    // the box.
    HWND Edit() { return GetWindow(combo, GW_CHILD); }

    std::string Text()
    {
        // Starts with a text no case expects, so a call that writes nothing fails the comparison
        // instead of passing for an empty text.
        char buffer[64] = "untouched";
        GetWindowText(combo, buffer, sizeof buffer);
        return buffer;
    }

    // The cast keeps 16 bits and their sign, so "nothing chosen" reads as -1 even if the answer
    // comes as 65535.
    int Selected() { return static_cast<int16_t>(SendMessage(combo, CB_GETCURSEL, 0, 0)); }
    bool Dropped() { return SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }
    std::pair<int, int> EditSelection()
    {
        // One answer holds both ends, the start in the low word and the end in the high one:
        // 0x00040000 is the selection from 0 to 4.
        auto selection = static_cast<DWORD>(SendMessage(combo, CB_GETEDITSEL, 0, 0));
        return {LOWORD(selection), HIWORD(selection)};
    }

    // Swapping empties the record as it is read, so each check covers only what was told since the
    // one before.
    Notes TakeNotes()
    {
        Notes taken;
        taken.swap(notes);
        return taken;
    }

    // The top-level window that shows the dropped list, from the snapshot.
    HWND List() { return View(combo).droppedList; }

    // A key as a person presses it, to the window with the focus.
    static void Press(WORD key, bool alt = false)
    {
        InputEvent event;
        event.kind = InputEvent::Kind::KeyDown;
        event.key = key;
        event.modifiers.alt = alt;
        win16::DispatchInput(event);
        // The same event goes out again as the release, with the key and Alt unchanged.
        event.kind = InputEvent::Kind::KeyUp;
        win16::DispatchInput(event);
    }

    // Sends the character alone, with no key going down or up, so a procedure that watches
    // WM_KEYDOWN sees nothing of it.
    static void Type(char character)
    {
        InputEvent event;
        event.kind = InputEvent::Kind::Character;
        event.character = character;
        win16::DispatchInput(event);
    }

    // The focus in the box, then the state a case starts from; the
    // notifications so far are forgotten.
    void Begin(Start start)
    {
        // The focus comes first because the keys that follow go to the window that has it.
        SetFocus(combo);
        switch (start) {
        // Nothing is chosen here: a new box has no selection, and setting the text to what no
        // entry says leaves it at -1.
        case Start::Unmatched:
            SetWindowText(combo, "125%");
            break;
        case Start::AtLast:
            SendMessage(combo, CB_SETCURSEL, 7, 0);
            break;
        // Closed, Open and Typed all start from index 2, "100%".
        default:
            SendMessage(combo, CB_SETCURSEL, 2, 0);
            break;
        }
        if (start == Start::Open) {
            Press(VK_F4);
        } else if (start == Start::Typed) {
            // The chosen entry's text is selected as a whole, so '1' replaces "100%" and '2' is
            // added after it, which leaves "12" and no selection in the list.
            Type('1');
            Type('2');
        }
        // Drops SETFOCUS, and with it the DROPDOWN of an open start or the two pairs of edit
        // notifications of a typed one. The cases list only what their own keys or clicks cause.
        TakeNotes();
    }

    // Compares the whole state after a case and empties the record. The name goes with each
    // expectation because many cases share one test, and a failure would not tell which it was.
    void Check(const char *name, const std::string &text, int selected, bool dropped,
               const Notes &expected)
    {
        EXPECT_EQ(Text(), text) << name;
        EXPECT_EQ(Selected(), selected) << name;
        EXPECT_EQ(Dropped(), dropped) << name;
        EXPECT_EQ(TakeNotes(), expected) << name;
        EXPECT_EQ(GetFocus(), Edit()) << name << ": the field keeps the focus";
    }

    HWND combo = 0;
    HWND other = 0;
};

TEST_F(ComboBox, KeysFromEachStateAsOnThePlatform)
{
    for (const combo_cases::KeyCase &test : combo_cases::kKeyCases) {
        // Each case gets its own parent and box, so no selection or text carries over. GoogleTest
        // also runs SetUp before the body and TearDown after it, so both must bear being called
        // again within one test.
        SetUp();
        Begin(test.start);
        for (const combo_cases::Key &key : test.keys) {
            // A zero character marks a virtual key; Typed() leaves the key at 0 instead.
            if (key.character != 0) {
                Type(key.character);
            } else {
                Press(static_cast<WORD>(key.key), key.alt);
            }
        }
        Check(test.name, test.text, test.selected, test.dropped, test.notes);
        TearDown();
    }
}

TEST_F(ComboBox, ClicksFromEachStateAsOnThePlatform)
{
    using combo_cases::Action;
    using combo_cases::Target;
    for (const combo_cases::MouseCase &test : combo_cases::kMouseCases) {
        SetUp();
        Begin(test.start);
        for (const combo_cases::Pointer &step : test.steps) {
            InputEvent::Kind kind = step.action == Action::Press     ? kDown
                                    : step.action == Action::Release ? kUp
                                                                     : kMove;
            switch (step.target) {
            case Target::Button:
                Input(kind, combo, kButtonX, kMiddleY);
                break;
            case Target::Field:
                // The field covers x from 0 to 63, so 10 is well clear of the button.
                Input(kind, combo, 10, kMiddleY);
                break;
            case Target::Row:
                // The list is asked for at each step, since an earlier step may have dropped it,
                // as the press does in a drag from the button. The assertion ends the test rather
                // than send input to window 0.
                ASSERT_NE(List(), 0) << test.name << ": no list is dropped";
                // The middle of a row, past the border: row 2 is at 1 + 26 + 6 = 33. Rows count
                // from the first one shown, so after "100%" is chosen row 2 is entry 3, "75%".
                Input(kind, List(), 10, 1 + step.row * kItem + kItem / 2);
                break;
            case Target::BelowList:
                // This is 21 + 91 + 20 = 132 from the box's top, while the list ends at 21 + 93 =
                // 114.
                Input(kind, combo, 10, kField + kRows * kItem + 20);
                break;
            }
        }
        Check(test.name, test.text, test.selected, test.dropped, test.notes);
        // Holds also for the drag, where the button is pressed on the box but released over the
        // list.
        EXPECT_FALSE(View(combo).comboButtonPressed) << test.name;
        TearDown();
    }
}

TEST_F(ComboBox, TheTextIsSetAfterTheSelectionChangeIsTold)
{
    SetFocus(combo);
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    std::vector<std::string> texts;
    // Takes the place of the fixture's recorder, and reads the text while the box is still inside
    // its notification.
    onCommand = [&](WORD, WORD code) {
        texts.push_back(combo_cases::NotificationName(code) + " " + Text());
    };
    Press(VK_DOWN);
    // Down moves from "100%" to "75%", yet the parent reads the old text in both notifications. A
    // handler that wants the new text must not take it from the field here.
    EXPECT_EQ(texts, (Notes{"SELENDOK 100%", "SELCHANGE 100%"}));
    EXPECT_EQ(EditSelection(), (std::pair{0, 3})) << "the entry's text is all selected";
    Press(VK_F4);
    texts.clear();
    // With "75%" chosen the list can scroll by one entry only, so its first row is entry 1 and row
    // 4 is entry 5, "25%".
    Input(kDown, List(), 10, 1 + 4 * kItem + kItem / 2);
    Input(kUp, List(), 10, 1 + 4 * kItem + kItem / 2);
    EXPECT_EQ(texts, (Notes{"SELENDOK 75%", "CLOSEUP 75%", "SELCHANGE 75%"}));
    EXPECT_EQ(Text(), "25%");
}

TEST_F(ComboBox, TheFocusComesAndGoesWithItsNotifications)
{
    SetFocus(combo);
    EXPECT_EQ(GetFocus(), Edit()) << "the box gives the focus to its field";
    SetWindowText(combo, "125%");
    SetFocus(other);
    SetFocus(combo);
    EXPECT_EQ(EditSelection(), (std::pair{0, 4})) << "the focus selects the whole text";
    // Leaving a closed box still tells SELENDCANCEL, but no CLOSEUP, as there was no list to
    // close. Setting the text tells nothing.
    EXPECT_EQ(TakeNotes(), (Notes{"SETFOCUS", "SELENDCANCEL", "KILLFOCUS", "SETFOCUS"}));
    Press(VK_F4);
    SetFocus(other);
    EXPECT_FALSE(Dropped());
    // With the list dropped, CLOSEUP comes between the cancel and KILLFOCUS: the list is gone
    // before the parent hears that the focus left.
    EXPECT_EQ(TakeNotes(), (Notes{"DROPDOWN", "SELENDCANCEL", "CLOSEUP", "KILLFOCUS"}));
    // A click on the button takes the focus to the field first.
    Input(kDown, combo, kButtonX, kMiddleY);
    Input(kUp, combo, kButtonX, kMiddleY);
    EXPECT_EQ(GetFocus(), Edit());
    EXPECT_EQ(TakeNotes(), (Notes{"SETFOCUS", "DROPDOWN"}));
}

TEST_F(ComboBox, DisablingClosesTheListAndDisablesTheField)
{
    SetFocus(combo);
    Press(VK_F4);
    TakeNotes();
    EnableWindow(combo, FALSE);
    EXPECT_FALSE(Dropped());
    // The same three, in the same order, as when the focus leaves an open box.
    EXPECT_EQ(TakeNotes(), (Notes{"SELENDCANCEL", "CLOSEUP", "KILLFOCUS"}));
    EXPECT_FALSE(IsWindowEnabled(Edit()));
    EXPECT_EQ(SetFocus(Edit()), 0);
    EXPECT_NE(GetFocus(), Edit()) << "a disabled field takes no focus";
    EnableWindow(combo, TRUE);
    EXPECT_TRUE(IsWindowEnabled(Edit()));
}

TEST_F(ComboBox, ADialogLeavesEnterAndEscapeToTheDroppedList)
{
    // A dialog sends WM_GETDLGCODE to learn which keys a control wants for itself. The answer
    // changes with the list, so it is asked anew each time.
    auto wantsAll = [&] {
        return (SendMessage(Edit(), WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS) != 0;
    };
    EXPECT_FALSE(wantsAll()) << "closed, Enter is the dialog's";
    EXPECT_NE(SendMessage(Edit(), WM_GETDLGCODE, 0, 0) & DLGC_WANTCHARS, 0)
        << "still an edit field";
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_TRUE(wantsAll()) << "dropped";
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_FALSE(wantsAll()) << "closed again";
}

// `start` is the entry before the first one searched, and -1 begins at the top. The search wraps:
// for "1", after 2 it finds "10%" at 6, and after 6 it comes round to "100%" at 2.
struct Find {
    UINT message;
    int start;
    const char *text;
    LRESULT answer;
};

TEST_F(ComboBox, FindingAnEntry)
{
    // CB_FINDSTRING matches the beginning of an entry and CB_FINDSTRINGEXACT the whole of it, so
    // "10" finds nothing exactly though "10%" is there. Neither minds capitals.
    const Find finds[] = {
        {CB_FINDSTRING, -1, "1", 2},
        {CB_FINDSTRING, 2, "1", 6},
        {CB_FINDSTRING, 6, "1", 2},
        {CB_FINDSTRING, -1, "s", 7},
        {CB_FINDSTRING, -1, "SEL", 7},
        {CB_FINDSTRING, -1, "3", CB_ERR},
        {CB_FINDSTRINGEXACT, -1, "10%", 6},
        {CB_FINDSTRINGEXACT, -1, "10", CB_ERR},
        {CB_FINDSTRINGEXACT, -1, "selection", 7},
    };
    for (const Find &find : finds) {
        EXPECT_EQ(SendMessage(combo, find.message, static_cast<WPARAM>(find.start),
                              reinterpret_cast<LPARAM>(find.text)),
                  find.answer)
            << (find.message == CB_FINDSTRING ? "CB_FINDSTRING " : "CB_FINDSTRINGEXACT ")
            << find.start << " \"" << find.text << "\"";
    }
    // Both "200%" and "25%" begin with "2"; the first in the list is taken, and its text goes into
    // the field.
    EXPECT_EQ(
        SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("2")),
        1);
    EXPECT_EQ(Text(), "200%");
    EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>("zz")),
              CB_ERR);
    EXPECT_EQ(Selected(), 1) << "a string not found leaves the selection";
    EXPECT_EQ(Text(), "200%");
    EXPECT_EQ(TakeNotes(), (Notes{})) << "messages tell nothing";
}

TEST_F(ComboBox, MessagesAnswerAndBadIndexesAnswerCbErr)
{
    char buffer[32] = "untouched";
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 8);
    // The length of "Selection" without its closing zero, so a buffer for CB_GETLBTEXT needs one
    // byte more.
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 7, 0), 9);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXTLEN, 8, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 3);
    EXPECT_STREQ(buffer, "75%");
    EXPECT_EQ(SendMessage(combo, CB_GETLBTEXT, 9, reinterpret_cast<LPARAM>(buffer)), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR) << "nothing chosen yet";
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 8, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 8, 0), CB_ERR);
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("1%")), CB_ERR);
    // "300%" goes in at 1 and makes nine entries. Deleting entry 0, "400%", then leaves eight,
    // with "300%" first.
    EXPECT_EQ(SendMessage(combo, CB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("300%")), 1);
    EXPECT_EQ(SendMessage(combo, CB_DELETESTRING, 0, 0), 8) << "answers the entries left";
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 0, 0), 0);
    EXPECT_EQ(Text(), "300%");
    // Taking the selection away answers CB_ERR although it succeeds, so this answer alone cannot
    // tell it from a bad index.
    EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0), CB_ERR);
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(Text(), "") << "no entry chosen, no text";
    SetWindowText(combo, "125%");
    EXPECT_EQ(Text(), "125%");
    EXPECT_EQ(SendMessage(combo, CB_SETEDITSEL, 0, MAKELPARAM(1, 3)), TRUE);
    EXPECT_EQ(EditSelection(), (std::pair{1, 3}));
    EXPECT_EQ(SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0), TRUE);
    EXPECT_TRUE(Dropped());
    EXPECT_EQ(SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0), TRUE);
    EXPECT_FALSE(Dropped());
    // Closing by message counts as a cancel, just as F4 on an open list does.
    EXPECT_EQ(TakeNotes(), (Notes{"DROPDOWN", "SELENDCANCEL", "CLOSEUP"}))
        << "only dropping and closing tell";
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(combo, CB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Text(), "") << "the text goes with the entries";
    EXPECT_EQ(TakeNotes(), (Notes{}));
}

TEST_F(ComboBox, TheTextLimitHoldsTyping)
{
    SetFocus(combo);
    EXPECT_EQ(SendMessage(combo, CB_LIMITTEXT, 6, 0), TRUE);
    // Forgets the SETFOCUS from above, so that only typing is compared.
    TakeNotes();
    for (char c : std::string("1234567")) {
        Type(c);
    }
    EXPECT_EQ(Text(), "123456");
    Notes typed;
    // Six characters are taken, each telling two notifications, which makes twelve; the seventh
    // adds none.
    for (int i = 0; i < 6; i++) {
        typed.insert(typed.end(), {"EDITUPDATE", "EDITCHANGE"});
    }
    EXPECT_EQ(TakeNotes(), typed) << "the refused character tells nothing";
    SetWindowText(combo, "12345678");
    EXPECT_EQ(Text(), "12345678") << "the limit holds typing, not the program";
}

TEST_F(ComboBox, ASortedBoxKeepsItsEntriesInOrder)
{
    // Sorting is asked for by a style at creation, so the fixture's unsorted box has to go first.
    DestroyWindow(combo);
    combo = Box(CBS_DROPDOWN | CBS_SORT);
    EXPECT_EQ(View(combo).kind, "combobox");
    // The entries are read from the list's own view, which can be reached only while the list is
    // dropped.
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    EXPECT_EQ(View(List()).entries,
              (Notes{"10%", "100%", "200%", "25%", "400%", "50%", "75%", "Selection"}));
}

// Without CBS_AUTOHSCROLL the field takes no more than it shows: ten
// characters of the dialog font in its 64 pixels.
TEST_F(ComboBox, WithoutAutoScrollTheFieldTakesWhatItShows)
{
    for (bool scrolls : {false, true}) {
        DestroyWindow(combo);
        combo = Box(CBS_DROPDOWN | (scrolls ? CBS_AUTOHSCROLL : 0));
        SetFocus(combo);
        for (int i = 0; i < 12; i++) {
            Type('8');
        }
        EXPECT_EQ(Text().size(), scrolls ? 12u : 10u) << (scrolls ? "CBS_AUTOHSCROLL" : "without");
    }
}

TEST_F(ComboBox, OnlyTheDropDownKindIsBuilt)
{
    // Both other kinds fail at creation with 0, so a program finds out at once instead of getting
    // a box that behaves as another kind.
    EXPECT_EQ(CreateWindow("ComboBox", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 80, 100, parent, 9, 0,
                           nullptr),
              0);
    EXPECT_EQ(
        CreateWindow("ComboBox", "", WS_CHILD | CBS_SIMPLE, 0, 0, 80, 100, parent, 9, 0, nullptr),
        0);
}

TEST_F(ComboBox, TheListDropsBelowTheBoxAsTallAsItsEntriesFit)
{
    RECT box;
    GetWindowRect(combo, &box);
    EXPECT_EQ(box.bottom - box.top, kField) << "the box keeps its field's height";
    RECT field;
    GetWindowRect(Edit(), &field);
    EXPECT_EQ(field.left, box.left);
    EXPECT_EQ(field.right, box.right - kButton) << "the button is right of the field";
    struct Drop {
        int entries;
        int16_t height;
        int rows;
        bool scrollBar;
    };
    // Of 120 pixels the field takes 21 and the border 2, and 97 / 13 gives 7 whole rows. An empty
    // list still shows one row, and so does a box of 30 pixels, where only 9 are left. Seven
    // entries just fit and need no bar; the eighth brings it.
    const Drop drops[] = {{8, kHeight, kRows, true},
                          {2, kHeight, 2, false},
                          {0, kHeight, 1, false},
                          {8, 30, 1, true},
                          {7, kHeight, 7, false}};
    for (const Drop &drop : drops) {
        DestroyWindow(combo);
        // Made at the same place with the same width each time, so the rectangle taken from the
        // first box still serves for comparing.
        combo = Box(CBS_DROPDOWN | WS_VSCROLL, drop.height, false);
        for (int i = 0; i < drop.entries; i++) {
            SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kZooms[i]));
        }
        SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
        win16::WindowView list = View(List());
        std::string name =
            std::to_string(drop.entries) + " entries in " + std::to_string(drop.height) + " pixels";
        EXPECT_EQ(list.rect.left, box.left) << name;
        EXPECT_EQ(list.rect.right, box.right) << name;
        EXPECT_EQ(list.rect.top, box.bottom) << name;
        EXPECT_EQ(list.rect.bottom - list.rect.top, drop.rows * kItem + 2) << name;
        EXPECT_EQ(list.visibleCount, drop.rows) << name;
        // An empty rectangle means no bar. WS_VSCROLL only allows one; it shows when there are
        // more entries than rows.
        EXPECT_EQ(list.scrollBar.right > list.scrollBar.left, drop.scrollBar) << name;
    }
}

TEST_F(ComboBox, TheWheelAndTheScrollBarScrollTheDroppedList)
{
    SetFocus(combo);
    // Choosing the first entry puts it at the top, which leaves the list room to scroll down.
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    Press(VK_F4);
    EXPECT_EQ(View(List()).topIndex, 0);
    InputEvent wheel;
    wheel.kind = InputEvent::Kind::Wheel;
    // One notch down. With 8 entries and 7 rows the first row can be at most entry 1, so the list
    // stops there.
    wheel.delta = -WHEEL_DELTA;
    win16::DispatchInput(wheel);
    EXPECT_EQ(View(List()).topIndex, 1) << "as far as the list goes";
    win16::WindowView list = View(List());
    Input(kDown, List(), list.scrollBar.left + 2, list.scrollBar.top + 2);
    Input(kUp, List(), list.scrollBar.left + 2, list.scrollBar.top + 2);
    EXPECT_EQ(View(List()).topIndex, 0) << "the bar's upper half scrolls up";
    EXPECT_TRUE(Dropped());
    EXPECT_EQ(Selected(), 0);
    // Scrolling moves only the view: the selection stays and the parent hears nothing of it.
    EXPECT_EQ(TakeNotes(), (Notes{"SETFOCUS", "DROPDOWN"}));
}

// A subclass of the box's field, as a host catches Enter, Escape and Tab:
// it records what reaches it and keeps Enter, passing on the rest.
std::vector<std::string> seen;
// CatchingProc passes messages on through this, so it must be set before the subclass is
// installed.
WNDPROC fieldProcedure = nullptr;

LRESULT CatchingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        // Asked before the key is passed on, so the record tells the state the key found and not
        // the one it caused. F4 on a closed box is therefore recorded without "dropped".
        bool dropped = SendMessage(GetParent(window), CB_GETDROPPEDSTATE, 0, 0) != 0;
        seen.push_back("key " + std::to_string(wParam) + (dropped ? " dropped" : ""));
        if (wParam == VK_RETURN) {
            // Returning here keeps Enter from the field's own procedure, and so an open list stays
            // open.
            return 0;
        }
    }
    return CallWindowProc(fieldProcedure, window, message, wParam, lParam);
}

TEST_F(ComboBox, ASubclassOfTheFieldSeesEnterBeforeTheField)
{
    seen.clear();
    HWND field = Edit();
    fieldProcedure = reinterpret_cast<WNDPROC>(GetWindowLong(field, GWL_WNDPROC));
    LPARAM old = SetWindowLong(field, GWL_WNDPROC, reinterpret_cast<LPARAM>(&CatchingProc));
    EXPECT_EQ(reinterpret_cast<WNDPROC>(old), fieldProcedure) << "answers the old procedure";
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLong(field, GWL_WNDPROC)), &CatchingProc);
    SetFocus(combo);
    TakeNotes();
    Press(VK_RETURN);
    Press(VK_ESCAPE);
    Press(VK_TAB);
    Press(VK_F4);
    Press(VK_RETURN);
    // Return is 13, Escape 27, Tab 9 and F4 115. Only the second Return comes after F4 has dropped
    // the list.
    EXPECT_EQ(seen, (Notes{"key 13", "key 27", "key 9", "key 115", "key 13 dropped"}));
    EXPECT_TRUE(Dropped()) << "the subclass kept Enter from the box";
    EXPECT_EQ(TakeNotes(), (Notes{"DROPDOWN"})) << "F4 was passed on";
    Type('7');
    EXPECT_EQ(Text(), "7") << "characters pass on to the field";
    // Puts the old procedure back and answers the one it replaces.
    EXPECT_EQ(SubclassWindow(field, reinterpret_cast<WNDPROC>(old)), &CatchingProc);
    Press(VK_RETURN);
    EXPECT_FALSE(Dropped()) << "the old procedure is back";
    EXPECT_EQ(seen, (Notes{"key 13", "key 27", "key 9", "key 115", "key 13 dropped"}));
}

TEST_F(ComboBox, WalkingTheWindows)
{
    HWND field = Edit();
    char name[32];
    EXPECT_EQ(GetClassName(combo, name, sizeof name), 8);
    EXPECT_STREQ(name, "ComboBox");
    // A buffer of 4 holds three letters and the closing zero, and the answer counts the letters
    // copied.
    EXPECT_EQ(GetClassName(combo, name, 4), 3);
    EXPECT_STREQ(name, "Com");
    EXPECT_EQ(GetWindowLong(field, GWL_ID), 1001);
    EXPECT_EQ(GetWindowLong(combo, GWL_ID), kCombo);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(combo, GWL_STYLE)) & CBS_TYPEMASK,
              static_cast<DWORD>(CBS_DROPDOWN));
    EXPECT_EQ(GetWindow(parent, GW_CHILD), other) << "the first child made";
    EXPECT_EQ(GetWindow(other, GW_HWNDNEXT), combo);
    EXPECT_EQ(GetWindow(combo, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetWindow(combo, GW_HWNDPREV), other);
    EXPECT_EQ(GetWindow(combo, GW_HWNDFIRST), other);
    EXPECT_EQ(GetWindow(other, GW_HWNDLAST), combo);
    EXPECT_EQ(GetWindow(field, GW_CHILD), 0);
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = List();
    EXPECT_EQ(GetClassName(list, name, sizeof name), 9);
    EXPECT_STREQ(name, "ComboLBox");
    // The list is a top-level window owned by the box's parent, not a child of the box, so walking
    // the box's children does not find it.
    EXPECT_EQ(GetWindow(list, GW_OWNER), parent);
    EXPECT_EQ(GetWindow(parent, GW_HWNDFIRST), list) << "the dropped list is on top";
    EXPECT_EQ(GetWindow(list, GW_HWNDNEXT), parent);
    // Only direct children are looked at: the point lies on the field too, but the answer is the
    // box.
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{15, 15}), combo);
    EXPECT_EQ(ChildWindowFromPoint(combo, POINT{5, 5}), field);
    // The button is no window of its own, so a point on it belongs to the box.
    EXPECT_EQ(ChildWindowFromPoint(combo, POINT{kButtonX, 5}), combo);
    // A point in the parent on no child answers the parent itself; one outside it answers 0.
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{5, 290}), parent);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{-1, 5}), 0);
    ShowWindow(other, 0);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{205, 15}), other) << "hidden ones too";
}

TEST_F(ComboBox, TheSnapshotShowsTheBoxItsButtonAndTheDroppedList)
{
    SetFocus(combo);
    SendMessage(combo, CB_SETCURSEL, 2, 0);
    win16::WindowView view = View(combo);
    EXPECT_EQ(view.kind, "combobox");
    EXPECT_EQ(view.text, "100%");
    EXPECT_EQ(view.comboButton.left, kWidth - kButton);
    EXPECT_EQ(view.comboButton.right, kWidth);
    EXPECT_EQ(view.comboButton.top, 0);
    EXPECT_EQ(view.comboButton.bottom, kField);
    EXPECT_FALSE(view.dropped);
    EXPECT_EQ(view.droppedList, 0);
    ASSERT_EQ(view.children.size(), 1u);
    EXPECT_EQ(view.children[0].kind, "edit");
    EXPECT_EQ(view.children[0].text, "100%");
    EXPECT_TRUE(view.children[0].focused);
    EXPECT_EQ(win16::TakeSnapshot().windows.size(), 1u) << "the closed list is not shown";

    // Taken before each step and compared after it, since a step that changes what is seen must
    // change the version.
    uint64_t before = win16::ScreenVersion();
    // The press alone drops the list, before any release.
    Input(kDown, combo, kButtonX, kMiddleY);
    EXPECT_NE(win16::ScreenVersion(), before);
    view = View(combo);
    EXPECT_TRUE(view.comboButtonPressed);
    EXPECT_TRUE(view.dropped);
    win16::Snapshot snapshot = win16::TakeSnapshot();
    ASSERT_EQ(snapshot.windows.size(), 2u);
    const win16::WindowView &list = snapshot.windows.back();
    EXPECT_EQ(list.handle, view.droppedList) << "the dropped list is above every other";
    EXPECT_EQ(list.kind, "combolist");
    EXPECT_EQ(list.entries.size(), 8u);
    EXPECT_EQ(list.selected, 2);
    // "100%" is entry 2 but cannot reach the top row: 8 entries in 7 rows scroll by one at most.
    EXPECT_EQ(list.topIndex, 1);

    before = win16::ScreenVersion();
    Input(kUp, combo, kButtonX, kMiddleY);
    EXPECT_NE(win16::ScreenVersion(), before) << "the button comes up";
    EXPECT_FALSE(View(combo).comboButtonPressed);
    before = win16::ScreenVersion();
    Press(VK_DOWN);
    EXPECT_NE(win16::ScreenVersion(), before) << "the selection moves";
    EXPECT_EQ(View(List()).selected, 3);
    before = win16::ScreenVersion();
    Press(VK_ESCAPE);
    EXPECT_NE(win16::ScreenVersion(), before) << "the list closes";
    EXPECT_EQ(win16::TakeSnapshot().windows.size(), 1u);
}

TEST_F(ComboBox, DestroyingTheWindowItIsInWhileTheListIsDropped)
{
    SetFocus(combo);
    Press(VK_F4);
    // Kept now, because the box cannot be asked for its list once it is destroyed.
    HWND list = List();
    TakeNotes();
    // The box asks its list from inside each of these.
    onCommand = [&](WORD id, WORD code) {
        if (id == kCombo) {
            notes.push_back(combo_cases::NotificationName(code));
            // The parent hears these while the windows are being destroyed, so the box must still
            // be able to answer from its list at that moment.
            SendMessage(combo, CB_GETCURSEL, 0, 0);
        }
    };
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(combo));
    EXPECT_FALSE(IsWindow(list));
    EXPECT_EQ(TakeNotes(), (Notes{"SELENDCANCEL", "CLOSEUP", "KILLFOCUS"}));
}

TEST_F(ComboBox, DestroyingTheBoxTakesItsListAlong)
{
    SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
    HWND list = List();
    // Both handles are taken while the box exists, to see afterwards that neither window outlives
    // it.
    HWND field = Edit();
    DestroyWindow(combo);
    EXPECT_FALSE(IsWindow(list));
    EXPECT_FALSE(IsWindow(field));
    // Clears what the parent has heard so far, leaving only the click's notification to compare.
    Heard();
    // A capture left behind would draw this press away from the other field, and it would not get
    // the focus.
    Input(kDown, other, 5, 5);
    EXPECT_EQ(Heard(), (Notes{"EN_SETFOCUS 302"})) << "the capture went with the box";
}

} // namespace
